// The program's options.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/Engine.h"

namespace engine {

struct Options {
  bool headless = false;
  std::optional<std::string> profile;   // profile store file
  std::optional<std::string> settings;  // settings file (ad identifiers)
  std::optional<uint32_t> seed;         // random seed; a fresh one when absent
  std::optional<std::string> script;    // console script, "-" for standard input
  Platform platform = Platform::Android;
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool help = false;
  bool version = false;
};

// Nullopt with one clear sentence in *error for a bad option.
std::optional<Options> ParseCommandLine(int argc, const char* const* argv, std::string* error);
std::string UsageText();
// One line: the program's name and version.
std::string VersionText();

// Where the profile is kept: --profile, else $XDG_DATA_HOME/dogwatch/profile.db, else
// $HOME/.local/share/dogwatch/profile.db. Nullopt with a sentence naming --profile when neither
// variable gives an absolute folder (the profile would land wherever the game was started).
std::optional<std::filesystem::path> ProfilePath(const Options& options, std::string* error);

}  // namespace engine
