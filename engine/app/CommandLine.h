// The program's options.
#pragma once

#include <cstdint>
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

}  // namespace engine
