/*
 * Finds the settings file and parses its 'key = value' lines. SettingsPlacesOf collects the
 * candidate paths, ChooseSettings picks one by precedence, and LoadSettings reads a path into a
 * Settings, checking each value through Apply. An empty path stands for the built-in defaults all
 * the way through. SettingsOf gives other code the values held by the engine's service, or
 * defaults when there is none.
 */
#include "engine/app/Settings.h"

#ifndef __EMSCRIPTEN__
#include <SDL.h>
#endif

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string_view>

namespace engine {
namespace {
constexpr size_t kTestDeviceIdLength = 16;
constexpr std::string_view kSettingsFile = "dogwatch.ini";

// Returns a view into the same text. '\r' counts as space because getline leaves it at the end of
// lines with Windows endings.
std::string_view Trim(std::string_view s) {
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

// all_of is true for an empty range, hence the separate empty test. The cast matters because
// isdigit is undefined for negative char values.
bool Digits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

bool HexDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

bool NoSpaces(std::string_view s) {
  return !s.empty() && std::none_of(s.begin(), s.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
}

// Applies one setting; returns what is wrong with it, or an empty string.
std::string Apply(std::string_view key, std::string_view value, Settings& s) {
  const std::string v(value);
  if (key == "game_id") {
    if (!Digits(value)) return "game_id must be decimal digits, not '" + v + "'";
    s.gameId = v;
  } else if (key == "banner_unit_id" || key == "interstitial_unit_id") {
    if (!NoSpaces(value)) return std::string(key) + " must be an ad unit identifier without spaces, not '" + v + "'";
    (key == "banner_unit_id" ? s.bannerUnitId : s.interstitialUnitId) = v;
  } else if (key == "test_device_id") {
    // Length and alphabet are both checked: 16 characters with one 'g' among them fail just as 15
    // hex digits do.
    if (value.size() != kTestDeviceIdLength || !HexDigits(value)) {
      return "test_device_id must be 16 hexadecimal characters, not '" + v + "'";
    }
    s.testDeviceId = v;
  } else {
    return "unknown setting '" + std::string(key) + "'";
  }
  return {};
}
}  // namespace

bool LoadSettings(const std::filesystem::path& path, Settings* settings, std::string* error) {
  std::error_code ec;
  // A missing file is no error here: the defaults are stored and the load succeeds. ChooseSettings
  // is what insists that an explicitly named file exists.
  if (path.empty() || !std::filesystem::exists(path, ec)) {
    *settings = Settings{};
    return true;
  }
  std::ifstream in(path);
  // Some platforms open a directory as a stream without complaint, so it is ruled out explicitly.
  if (!in || std::filesystem::is_directory(path, ec)) {
    *error = path.string() + ": cannot read the settings file";
    return false;
  }
  // Lines are applied to a local copy, so a bad line leaves the caller's settings untouched. When
  // a key is repeated, the last value wins.
  Settings loaded;
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    std::string_view text = line;
    if (n == 1 && text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // a byte-order mark
    // Everything from the first '#' is dropped, so a value cannot contain one: "game_id = 12 #
    // test" ends up as key "game_id" and value "12".
    if (const size_t hash = text.find('#'); hash != std::string_view::npos) text = text.substr(0, hash);
    text = Trim(text);
    if (text.empty()) continue;
    // Only the first '=' separates; later ones stay in the value.
    const size_t eq = text.find('=');
    const std::string where = path.string() + ":" + std::to_string(n) + ": ";
    if (eq == std::string_view::npos) {
      *error = where + "expected 'key = value', got '" + std::string(text) + "'";
      return false;
    }
    const std::string_view key = Trim(text.substr(0, eq));
    if (key.empty()) {
      *error = where + "a setting needs a key before '='";
      return false;
    }
    if (std::string wrong = Apply(key, Trim(text.substr(eq + 1)), loaded); !wrong.empty()) {
      *error = where + wrong;
      return false;
    }
  }
  *settings = std::move(loaded);
  return true;
}

SettingsPlaces SettingsPlacesOf(const std::optional<std::string>& option) {
  namespace fs = std::filesystem;
  SettingsPlaces places;
  if (option) places.named = fs::path(*option);
  // A variable that is set but empty counts as unset, here and for the two folders below.
  if (const char* env = std::getenv("DOGWATCH_SETTINGS"); env && *env) places.environment = fs::path(env);
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config) {
    places.user = fs::path(config) / "dogwatch" / kSettingsFile;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    places.user = fs::path(home) / ".config" / "dogwatch" / kSettingsFile;
  }
#ifdef __EMSCRIPTEN__
  // The page's data file holds the default settings beside the font.
  places.installed = fs::path("/data") / kSettingsFile;
  return places;
#else
  // SDL knows the executable's folder on every platform it runs on.
  std::unique_ptr<char, void (*)(void*)> base(SDL_GetBasePath(), SDL_free);
  // SDL_GetBasePath can return null; installed and sourceTree then stay empty and ChooseSettings
  // passes over them.
  if (base) {
    const fs::path bin(base.get());
    places.installed = bin / DOGWATCH_BIN_TO_DATA / "dogwatch" / kSettingsFile;
    std::error_code ec;
    // Compares the folders themselves, not their spelling, so symbolic links do not matter. With
    // the error code, a build folder that does not exist gives false instead of throwing.
    if (fs::equivalent(bin, fs::path(DOGWATCH_BUILD_DIR), ec)) {
      places.sourceTree = fs::path(DOGWATCH_SOURCE_DIR) / "settings" / kSettingsFile;
    }
  }
  return places;
#endif
}

std::optional<SettingsChoice> ChooseSettings(const SettingsPlaces& places, std::string* error) {
  std::error_code ec;
  // An explicitly named file never falls through to the next place: if it is missing the choice
  // fails, so a mistyped name is not silently replaced by other settings.
  const auto named = [&](const std::filesystem::path& p, const char* source) -> std::optional<SettingsChoice> {
    if (std::filesystem::exists(p, ec)) return SettingsChoice{p, source};
    *error = std::string(source) + " names '" + p.string() + "', which does not exist";
    return std::nullopt;
  };
  if (places.named) return named(*places.named, "--settings");
  if (places.environment) return named(*places.environment, "$DOGWATCH_SETTINGS");
  // The array order is the precedence, and SettingsOrderText describes it to the user, so change
  // both together. Unlike named files, places without a regular file are skipped silently.
  const std::pair<const std::filesystem::path*, const char*> found[] = {
      {&places.user, "user"}, {&places.installed, "installed"}, {&places.sourceTree, "source tree"}};
  for (const auto& [path, source] : found) {
    if (!path->empty() && std::filesystem::is_regular_file(*path, ec)) return SettingsChoice{*path, source};
  }
  // The empty path makes LoadSettings return the defaults.
  return SettingsChoice{{}, "built-in defaults"};
}

std::string SettingsOrderText() {
  return "Settings (the ad service identifiers) come from the first of: --settings FILE, $DOGWATCH_SETTINGS\n"
         "(either must name a file that exists), $XDG_CONFIG_HOME/dogwatch/dogwatch.ini (~/.config when\n"
         "XDG_CONFIG_HOME is unset), the installed share/dogwatch/dogwatch.ini, the source tree's\n"
         "settings/dogwatch.ini for a run from the build folder; else the built-in defaults.\n";
}

const Settings& SettingsOf(const Engine& engine) {
  // Static, so the returned reference stays valid after the call.
  static const Settings defaults;
  const SettingsService* s = engine.Find<SettingsService>();
  return s ? s->settings() : defaults;
}

}  // namespace engine
