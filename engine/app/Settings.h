// The program's settings: the identifiers of the ad services. A settings file holds
// `key = value` lines; `#` starts a comment, blank lines are fine:
//
//   game_id = 1234567                                    rewarded-video game id, decimal digits
//   banner_unit_id = ca-app-pub-.../...                  banner ad unit
//   interstitial_unit_id = ca-app-pub-.../...            full-screen ad unit
//   test_device_id = 0123456789ABCDEF                    16 hexadecimal characters
//
// A key left out keeps its default; a later line for a key wins over an earlier one.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {

struct Settings {
  std::string gameId = "1234567";
  std::string bannerUnitId = "ca-app-pub-3940256099942544/6300978111";
  std::string interstitialUnitId = "ca-app-pub-3940256099942544/1033173712";
  std::string testDeviceId = "0123456789ABCDEF";
};

// A missing file gives the defaults. A malformed line fails with "FILE:LINE: what is wrong" in
// *error and leaves *settings as it was.
bool LoadSettings(const std::filesystem::path& path, Settings* settings, std::string* error);

// Where the settings can come from, most specific first.
struct SettingsPlaces {
  std::optional<std::filesystem::path> named;        // --settings FILE: must exist
  std::optional<std::filesystem::path> environment;  // $DOGWATCH_SETTINGS: must exist
  std::filesystem::path user;        // $XDG_CONFIG_HOME/dogwatch/dogwatch.ini (~/.config when unset)
  std::filesystem::path installed;   // share/dogwatch/dogwatch.ini of the prefix the game runs from
  std::filesystem::path sourceTree;  // the source tree's settings/, for a run from its build folder
};

// The places of this process: the option, the environment, the executable's folder.
SettingsPlaces SettingsPlacesOf(const std::optional<std::string>& option);

// The file to read and where it came from ("--settings", "$DOGWATCH_SETTINGS", "user",
// "installed", "source tree"), or an empty path and "built-in defaults" when no place has one.
// A named file (option or environment) that does not exist is an error, never a silent default.
struct SettingsChoice {
  std::filesystem::path path;
  std::string source;
};
std::optional<SettingsChoice> ChooseSettings(const SettingsPlaces& places, std::string* error);

// The lookup order, for --help.
std::string SettingsOrderText();

// The loaded settings, for the game's behaviours to read.
class SettingsService : public EngineService {
 public:
  explicit SettingsService(Settings settings) : settings_(std::move(settings)) {}
  const Settings& settings() const { return settings_; }

 private:
  Settings settings_;
};

// The provided settings, or the defaults when the program provided none (tests).
const Settings& SettingsOf(const Engine& engine);

}  // namespace engine
