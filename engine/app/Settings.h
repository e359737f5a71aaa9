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

// Where the program looks when no --settings is given, in order: $DOGWATCH_SETTINGS, then
// settings/dogwatch.ini beside the executable's folder (a build tree inside the source tree, an
// installed layout), then in the executable's folder.
std::vector<std::filesystem::path> SettingsCandidates();
// The first candidate that exists; an empty path (the defaults) when none does.
std::filesystem::path DefaultSettingsPath(const std::vector<std::filesystem::path>& candidates);
std::filesystem::path DefaultSettingsPath();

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
