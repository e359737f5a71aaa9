/*
 * Finds a face for each weight on first use and bakes atlases from it on demand. Atlas gets the
 * face, rounds the size, then looks in the map under weight, size and range before baking. The map
 * owns the atlases, so a pointer from Atlas stays good until Forget drops that entry.
 */
#include "engine/render/FontLibrary.h"

#include <algorithm>
#include <cmath>

#include "engine/log/Log.h"

namespace engine {

FontLibrary::FontLibrary(FontSearch search) : search_(std::move(search)) {}

int FontLibrary::QuantisedSize(float pixels) {
  // NaN would pass through the clamp unchanged; infinity also ends up at the minimum here.
  if (!std::isfinite(pixels)) pixels = static_cast<float>(kMinPixels);
  int size =
      static_cast<int>(std::lround(std::clamp(pixels, static_cast<float>(kMinPixels), static_cast<float>(kMaxPixels))));
  // Rounds to the nearest step, halves up: 49 gives 48, 50 gives 52.
  if (size > kLargeFrom) size = (size + kLargeStep / 2) / kLargeStep * kLargeStep;
  return std::min(size, kMaxPixels);
}

const FontFace* FontLibrary::Face(bool bold) {
  const int i = bold ? 1 : 0;
  if (!searched_[i]) {
    // Set before the search, so a failed one is not repeated on every call.
    searched_[i] = true;
    std::vector<std::string> notes;
    const std::vector<std::filesystem::path> candidates = FontCandidates(search_, bold, &notes);
    if (candidates.empty()) notes.push_back(NoFontNote(bold));
    // A file that cannot be used costs one line, and the next one is tried.
    for (const auto& path : candidates) {
      std::string error;
      faces_[i] = FontFace::Load(path, &error);
      if (faces_[i]) break;
      notes.push_back(error + "; skipped");
    }
    // Every candidate failed, so the last note is the last file's error.
    if (!faces_[i] && !candidates.empty()) notes.back() += ", and no other font is usable: text will not be drawn";
    for (auto& n : notes) {
      DebugLog("render: " + n);
      notes_.push_back(std::move(n));
    }
  }
  // A missing bold face falls back on the regular one.
  if (!faces_[i] && bold) return Face(false);
  return faces_[i].get();
}

// True until the regular face has been searched for.
bool FontLibrary::available() const { return faces_[0] || faces_[1] || !searched_[0]; }

const FontAtlas* FontLibrary::Atlas(float pixels, bool bold, FontAtlas::Range range) {
  const FontFace* face = Face(bold);
  if (!face) return nullptr;
  // After a fallback, bold text shares the regular atlas instead of baking a duplicate.
  if (bold && face == faces_[0].get()) bold = false;
  const int size = QuantisedSize(pixels);
  auto key = std::make_tuple(bold, size, range);
  auto it = atlases_.find(key);
  if (it == atlases_.end()) it = atlases_.emplace(key, FontAtlas::Bake(*face, size, range)).first;
  return it->second.get();
}

void FontLibrary::ReleasePixels(const FontAtlas* atlas) {
  for (auto& entry : atlases_) {
    if (entry.second.get() == atlas) entry.second->ReleasePixels();
  }
}

void FontLibrary::Forget(const FontAtlas* atlas) {
  std::erase_if(atlases_, [atlas](const auto& entry) { return entry.second.get() == atlas; });
}

}  // namespace engine
