// Finds the fonts the game's text may be drawn with, at run time, best first: $DOGWATCH_FONT when
// set, then fontconfig's choice for DejaVu Sans and for any sans-serif face, then DejaVu Sans where
// Debian puts it, then a search of the usual font folders. The font library tries them in turn.
// The browser edition has no fontconfig and no font folders: only the two DejaVu files in the
// page's data file, under /data.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// A font file larger than this is not a font the game ships or expects.
inline constexpr size_t kMaxFontBytes = 64 << 20;

struct FontSearch {
  // The override ($DOGWATCH_FONT); empty for none.
  std::string overridePath;
  // Where the DejaVu files normally are (fonts-dejavu-core).
  std::filesystem::path usualFolder = "/usr/share/fonts/truetype/dejavu";
  // Folders searched (recursively) when neither the override nor the usual file is there.
  std::vector<std::filesystem::path> folders;
  // Whether fontconfig is asked (the game always does; tests that build their own font tree
  // do not).
  bool askFontconfig = false;

  // The environment's override, fontconfig, and the usual folders (/usr/share/fonts,
  // /usr/local/share/fonts, ~/.fonts). In the browser: the page's data folder alone.
  static FontSearch FromEnvironment();
};

// The line told when no font at all is found for a weight: text will not be drawn.
std::string NoFontNote(bool bold);

// Every readable file that may hold the regular (or bold) face, best first, each once. `notes` gets
// a line for an override that cannot be read.
std::vector<std::filesystem::path> FontCandidates(const FontSearch& search, bool bold, std::vector<std::string>* notes);

// The first of the candidates, or nullopt. `notes` gets one line per thing worth
// telling the player (an override that cannot be read, a fallback taken, no font at all).
std::optional<std::filesystem::path> FindFont(const FontSearch& search, bool bold, std::vector<std::string>* notes);

// The whole of a font file. False and a one-line reason for one that cannot be read, is empty or
// is too large.
bool ReadFontFile(const std::filesystem::path& path, std::vector<unsigned char>* bytes, std::string* error);
// The checks every face makes of a whole font in memory before its library reads it: nullptr
// when it may be read, else the reason (empty, too large).
const char* FontBytesRefused(const std::vector<unsigned char>& bytes);

}  // namespace engine
