#include "engine/render/FontLocator.h"


#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <system_error>

namespace engine {
namespace {
namespace fs = std::filesystem;

constexpr const char* kRegularName = "DejaVuSans.ttf";
constexpr const char* kBoldName = "DejaVuSans-Bold.ttf";
#ifdef __EMSCRIPTEN__
constexpr const char* kPageFontFolder = "/data";
#endif
// A broken font tree must not hold up start-up.
constexpr int kMaxFilesVisited = 20000;

bool IsReadableFile(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec) && !ec;
}

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// How much a file found in the search suits: the exact DejaVu file best, then any sans face of
// the right weight, then any TrueType file at all. 0: not a font.
int Suitability(const fs::path& p, bool bold) {
  const std::string name = p.filename().string();
  const std::string lower = Lower(name);
  if (lower.size() < 4 || lower.substr(lower.size() - 4) != ".ttf") return 0;
  if (name == (bold ? kBoldName : kRegularName)) return 4;
  const bool isBold = lower.find("bold") != std::string::npos;
  const bool isStyled = lower.find("italic") != std::string::npos || lower.find("oblique") != std::string::npos ||
                        lower.find("mono") != std::string::npos;
  int score = 1;
  if (lower.find("sans") != std::string::npos && !isStyled) score = 2;
  if (score == 2 && isBold == bold) score = 3;
  return score;
}

// Every font file in the folders that suits at all, the most suitable first; ties in name order so
// that the choice is the same every run.
std::vector<fs::path> Search(const std::vector<fs::path>& folders, bool bold) {
  std::vector<std::pair<int, fs::path>> found;
  int visited = 0;
  for (const fs::path& folder : folders) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) continue;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
    for (; !ec && it != end && visited < kMaxFilesVisited; it.increment(ec), ++visited) {
      const int score = Suitability(it->path(), bold);
      if (score > 0 && IsReadableFile(it->path())) found.emplace_back(-score, it->path());
    }
  }
  std::sort(found.begin(), found.end());
  std::vector<fs::path> paths;
  for (auto& f : found) paths.push_back(std::move(f.second));
  return paths;
}

#ifndef __EMSCRIPTEN__
// What fontconfig offers for a family at the weight: its best match first, then the other faces it
// would fall back on.
void AskFontconfig(FcConfig* config, const char* family, bool bold, size_t most, std::vector<fs::path>* out) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  if (FcFontSet* set = FcFontSort(config, pattern, FcTrue, nullptr, &result)) {
    for (int i = 0; i < set->nfont && out->size() < most; ++i) {
      FcChar8* file = nullptr;
      FcBool scalable = FcFalse;
      if (FcPatternGetBool(set->fonts[i], FC_SCALABLE, 0, &scalable) == FcResultMatch && !scalable) continue;
      if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) == FcResultMatch && file) {
        out->emplace_back(reinterpret_cast<const char*>(file));
      }
    }
    FcFontSetDestroy(set);
  }
  FcPatternDestroy(pattern);
}
#endif
}  // namespace

FontSearch FontSearch::FromEnvironment() {
  FontSearch s;
#ifdef __EMSCRIPTEN__
  // The page's data file is all there is; its fonts are the game's own, so they are the only ones
  // stb_truetype is given.
  s.usualFolder = kPageFontFolder;
#else
  if (const char* env = std::getenv("DOGWATCH_FONT")) s.overridePath = env;
  s.folders = {"/usr/share/fonts", "/usr/local/share/fonts"};
  if (const char* home = std::getenv("HOME")) s.folders.push_back(fs::path(home) / ".fonts");
  s.askFontconfig = true;
#endif
  return s;
}

std::string NoFontNote(bool bold) {
  const std::string weight = bold ? "bold" : "regular";
#ifdef __EMSCRIPTEN__
  return "no font found for " + weight + " text (the page's data file lacks " + kPageFontFolder + "/" +
         (bold ? kBoldName : kRegularName) + "); text will not be drawn";
#else
  return "no font found for " + weight + " text (install fonts-dejavu-core or set DOGWATCH_FONT); text will not be drawn";
#endif
}

std::vector<fs::path> FontCandidates(const FontSearch& search, bool bold, std::vector<std::string>* notes) {
  std::vector<fs::path> all;
  if (!search.overridePath.empty()) {
    // One override serves both weights: a player who picks a font wants it everywhere.
    if (IsReadableFile(search.overridePath)) {
      all.emplace_back(search.overridePath);
    } else if (notes) {
      notes->push_back("DOGWATCH_FONT names '" + search.overridePath + "', which is not a readable file; looking elsewhere");
    }
  }
#ifndef __EMSCRIPTEN__
  if (search.askFontconfig) {
    // A few of each are plenty: they are only tried while the ones before them fail.
    constexpr size_t kFromFontconfig = 8;
    if (FcConfig* config = FcInitLoadConfigAndFonts()) {
      AskFontconfig(config, "DejaVu Sans", bold, all.size() + 1, &all);
      AskFontconfig(config, "sans-serif", bold, all.size() + kFromFontconfig, &all);
      FcConfigDestroy(config);
    }
  }
#endif
  all.push_back(search.usualFolder / (bold ? kBoldName : kRegularName));
  for (auto& p : Search(search.folders, bold)) all.push_back(std::move(p));

  std::vector<fs::path> readable;
  for (auto& p : all) {
    if (!IsReadableFile(p)) continue;
    if (std::find(readable.begin(), readable.end(), p) == readable.end()) readable.push_back(std::move(p));
  }
  return readable;
}

std::optional<fs::path> FindFont(const FontSearch& search, bool bold, std::vector<std::string>* notes) {
  std::vector<fs::path> candidates = FontCandidates(search, bold, notes);
  if (candidates.empty()) {
    if (notes) notes->push_back(NoFontNote(bold));
    return std::nullopt;
  }
  const std::string wanted = bold ? kBoldName : kRegularName;
  if (notes && candidates.front() != fs::path(search.overridePath) && candidates.front().filename() != wanted) {
    notes->push_back("font " + wanted + " not found; using " + candidates.front().string());
  }
  return candidates.front();
}

bool ReadFontFile(const fs::path& path, std::vector<unsigned char>* bytes, std::string* error) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) {
    if (error) *error = "cannot read the font '" + path.string() + "'";
    return false;
  }
  const std::streamoff size = in.tellg();
  if (size <= 0 || size > static_cast<std::streamoff>(kMaxFontBytes)) {
    if (error) *error = "the font '" + path.string() + "' is empty or too large";
    return false;
  }
  bytes->resize(static_cast<size_t>(size));
  in.seekg(0);
  in.read(reinterpret_cast<char*>(bytes->data()), size);
  if (!in) {
    bytes->clear();
    if (error) *error = "cannot read the font '" + path.string() + "'";
    return false;
  }
  return true;
}

const char* FontBytesRefused(const std::vector<unsigned char>& bytes) {
  if (bytes.empty()) return "not a TrueType font (the file is empty)";
  if (bytes.size() > kMaxFontBytes) return "the font is too large";
  return nullptr;
}

}  // namespace engine
