#include "engine/render/FontLocator.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

namespace engine {
namespace {
namespace fs = std::filesystem;

constexpr const char* kRegularName = "DejaVuSans.ttf";
constexpr const char* kBoldName = "DejaVuSans-Bold.ttf";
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

std::optional<fs::path> Search(const std::vector<fs::path>& folders, bool bold) {
  std::optional<fs::path> best;
  int bestScore = 0;
  int visited = 0;
  for (const fs::path& folder : folders) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) continue;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
    for (; !ec && it != end && visited < kMaxFilesVisited; it.increment(ec), ++visited) {
      const int score = Suitability(it->path(), bold);
      // Ties go to the first in name order, so the choice is the same every run.
      if (score > bestScore || (score == bestScore && score > 0 && it->path() < *best)) {
        if (IsReadableFile(it->path())) {
          best = it->path();
          bestScore = score;
        }
      }
    }
    if (bestScore == 4) break;
  }
  return best;
}
}  // namespace

FontSearch FontSearch::FromEnvironment() {
  FontSearch s;
  if (const char* env = std::getenv("DOGWATCH_FONT")) s.overridePath = env;
  s.folders = {"/usr/share/fonts", "/usr/local/share/fonts"};
  if (const char* home = std::getenv("HOME")) s.folders.push_back(fs::path(home) / ".fonts");
  return s;
}

std::optional<fs::path> FindFont(const FontSearch& search, bool bold, std::vector<std::string>* notes) {
  auto note = [&](std::string line) {
    if (notes) notes->push_back(std::move(line));
  };
  if (!search.overridePath.empty()) {
    // One override serves both weights: a player who picks a font wants it everywhere.
    if (IsReadableFile(search.overridePath)) return fs::path(search.overridePath);
    note("DOGWATCH_FONT names '" + search.overridePath + "', which is not a readable file; looking elsewhere");
  }
  const fs::path usual = search.usualFolder / (bold ? kBoldName : kRegularName);
  if (IsReadableFile(usual)) return usual;
  if (auto found = Search(search.folders, bold)) {
    note(std::string("font ") + (bold ? kBoldName : kRegularName) + " not found; using " + found->string());
    return found;
  }
  note(std::string("no TrueType font found for ") + (bold ? "bold" : "regular") +
       " text (install fonts-dejavu-core or set DOGWATCH_FONT); text will not be drawn");
  return std::nullopt;
}

}  // namespace engine
