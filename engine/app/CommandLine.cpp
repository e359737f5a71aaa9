/*
 * Turns the program's arguments into an Options value and decides where the profile is kept.
 * Arguments are read once from left to right, each split from a value attached with an equals
 * sign; flags refuse a value, and the other options use the attached one or the next argument. The
 * first bad argument stops the parse with a message in `error` and an empty result, so a caller
 * doesn't get half-read options. When an option is repeated, the last value wins.
 */
#include "engine/app/CommandLine.h"

#include <charconv>
#include <cstdlib>
#include <string_view>

#include "engine/store/ProfileStore.h"

namespace engine {

std::string UsageText() {
  return "usage: dogwatch [--headless] [--profile FILE] [--settings FILE] [--seed N]\n"
         "                [--script FILE|-] [--platform android|desktop] [--window WxH] [--fullscreen]\n"
         "\n"
         "  --headless          run with no window, GPU or sound device, at exactly 1/40 s a frame\n"
         "  --profile FILE      the profile store (default: $XDG_DATA_HOME/dogwatch/profile.db)\n"
         "  --settings FILE     the settings file (ad service identifiers)\n"
         "  --seed N            seed of the game's random source\n"
         "  --script FILE|-     run console commands from FILE (or standard input), then exit\n"
         "  --platform P        android (the phone edition: Escape is the back key) or desktop\n"
         "  --window WxH        window size in pixels (default 1280x720)\n"
         "  --fullscreen        full-screen window\n"
         "  --version           show the version\n"
         "  --help              show this text\n"
         "\n"
         "Every option that takes a value also takes it as --option=value.\n";
}

std::string VersionText() { return std::string("dogwatch ") + DOGWATCH_VERSION + "\n"; }

std::optional<Options> ParseCommandLine(int argc, const char* const* argv, std::string* error) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    // --option=value is the same as --option value.
    std::optional<std::string_view> attached;
    // Only the first equals sign splits, so `--profile=a=b.db` gives the name `--profile` and the
    // value `a=b.db`. Arguments without the two leading dashes are left whole.
    if (const size_t eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
      attached = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
    }
    // An attached value wins; otherwise this consumes the next argument by advancing the loop's
    // `i`, so an option must call it only once. The next argument is taken whatever it looks like,
    // which lets `--script -` through.
    auto value = [&](const char* what) -> std::optional<std::string_view> {
      if (attached) return attached;
      if (i + 1 >= argc) {
        *error = std::string(arg) + " needs " + what;
        return std::nullopt;
      }
      return std::string_view(argv[++i]);
    };
    const bool flag = arg == "--headless" || arg == "--fullscreen" || arg == "--help" || arg == "-h" ||
                      arg == "--version";
    // Without this, `--headless=0` would switch headless on, since the name has already been cut
    // from its value.
    if (flag && attached) {
      *error = std::string(arg) + " takes no value";
      return std::nullopt;
    }
    if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--fullscreen") {
      o.fullscreen = true;
    } else if (arg == "--help" || arg == "-h") {
      o.help = true;
    } else if (arg == "--version") {
      o.version = true;
    } else if (arg == "--profile" || arg == "--settings" || arg == "--script") {
      auto v = value("a file");
      if (!v) return std::nullopt;
      // `--profile=` yields a value that is present but empty, so the check for a missing one
      // above does not catch it.
      if (v->empty()) {
        *error = std::string(arg) + " needs a file";
        return std::nullopt;
      }
      (arg == "--profile" ? o.profile : arg == "--settings" ? o.settings : o.script) = std::string(*v);
    } else if (arg == "--seed") {
      auto v = value("a number");
      if (!v) return std::nullopt;
      uint32_t seed = 0;
      auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), seed);
      // The whole text must be digits that fit 32 bits: `12x` leaves `end` short of the end, `-1`
      // does not parse as unsigned, and 4294967296 gives a range error.
      if (v->empty() || ec != std::errc() || end != v->data() + v->size()) {
        *error = "--seed needs a whole number from 0 to 4294967295, not '" + std::string(*v) + "'";
        return std::nullopt;
      }
      o.seed = seed;
    } else if (arg == "--platform") {
      auto v = value("android or desktop");
      if (!v) return std::nullopt;
      if (*v == "android") o.platform = Platform::Android;
      else if (*v == "desktop") o.platform = Platform::Desktop;
      else {
        *error = "--platform takes android or desktop, not '" + std::string(*v) + "'";
        return std::nullopt;
      }
    } else if (arg == "--window") {
      auto v = value("a size such as 1280x720");
      if (!v) return std::nullopt;
      const size_t x = v->find('x');
      int w = 0, h = 0;
      bool ok = x != std::string_view::npos;
      if (ok) {
        // Each half must be read right up to its edge. `1280x720` splits at index 4 into 1280 and
        // 720; `1280x` has an empty second half, which is a parse error, and `1280x720x2` stops at
        // the second x and fails. A negative size parses as an int but falls under the lower
        // limits.
        auto r1 = std::from_chars(v->data(), v->data() + x, w);
        auto r2 = std::from_chars(v->data() + x + 1, v->data() + v->size(), h);
        ok = r1.ec == std::errc() && r1.ptr == v->data() + x && r2.ec == std::errc() &&
             r2.ptr == v->data() + v->size() && w >= 160 && h >= 120 && w <= 16384 && h <= 16384;
      }
      if (!ok) {
        *error = "--window takes WIDTHxHEIGHT (at least 160x120), not '" + std::string(*v) + "'";
        return std::nullopt;
      }
      o.width = w;
      o.height = h;
    } else {
      *error = "unknown option '" + std::string(arg) + "'";
      return std::nullopt;
    }
  }
  return o;
}

// A path given with --profile is used as it stands, relative or not, and the environment is then
// not looked at.
std::optional<std::filesystem::path> ProfilePath(const Options& options, std::string* error) {
  if (options.profile) return std::filesystem::path(*options.profile);
  // An empty or relative value counts as not set, so the profile's place cannot depend on the
  // folder the program was started from.
  auto absolute = [](const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && std::filesystem::path(value).is_absolute();
  };
  // One absolute variable is enough. Testing here, before the default path is asked for, lets the
  // run stop with a message that names the way out.
  if (absolute("XDG_DATA_HOME") || absolute("HOME")) return DefaultProfilePath();
  *error = "no home folder to keep the profile in (HOME and XDG_DATA_HOME are not set); give one with --profile FILE";
  return std::nullopt;
}

}  // namespace engine
