// Finds the TrueType font the game's text is drawn with, at run time: $DOGWATCH_FONT when set,
// else DejaVu Sans where Debian puts it, else a search of the usual font folders.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct FontSearch {
  // The override ($DOGWATCH_FONT); empty for none.
  std::string overridePath;
  // Where the DejaVu files normally are (fonts-dejavu-core).
  std::filesystem::path usualFolder = "/usr/share/fonts/truetype/dejavu";
  // Folders searched (recursively) when neither the override nor the usual file is there.
  std::vector<std::filesystem::path> folders;

  // The environment's override and the usual folders (/usr/share/fonts, /usr/local/share/fonts,
  // ~/.fonts).
  static FontSearch FromEnvironment();
};

// The path of the regular (or bold) face, or nullopt. `notes` gets one line per thing worth
// telling the player (an override that cannot be read, a fallback taken, no font at all).
std::optional<std::filesystem::path> FindFont(const FontSearch& search, bool bold, std::vector<std::string>* notes);

}  // namespace engine
