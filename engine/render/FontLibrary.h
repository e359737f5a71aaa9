// The game's two faces (regular and bold) and their atlases, one per pixel size, baked the first
// time a size is asked for. Without any font the library says so once and text is skipped; the
// game runs on.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/render/FontAtlas.h"
#include "engine/render/FontFace.h"
#include "engine/render/FontLocator.h"

namespace engine {

class FontLibrary {
 public:
  // Sizes are rounded to whole pixels, and above this to steps of kLargeStep, so that text
  // scaled a little differently shares an atlas.
  static constexpr int kLargeFrom = 48;
  static constexpr int kLargeStep = 4;
  static constexpr int kMinPixels = 6;
  static constexpr int kMaxPixels = 160;

  explicit FontLibrary(FontSearch search = FontSearch::FromEnvironment());

  // The atlas for text about `pixels` tall, or nullptr when there is no font. Its pixel height
  // may differ a little from what was asked for; scale the layout by pixels / pixelHeight().
  // An ASCII atlas and a Latin-1 one of the same size are separate (FontAtlas::RangeFor tells
  // which a text needs).
  const FontAtlas* Atlas(float pixels, bool bold, FontAtlas::Range range = FontAtlas::Range::Latin1);
  // Frees the CPU copy of an atlas of this library once the GPU holds it (others are left alone).
  void ReleasePixels(const FontAtlas* atlas);
  // Drops an atlas of this library; the next ask for its size bakes it again.
  void Forget(const FontAtlas* atlas);
  // The whole-pixel size an atlas for `pixels` is baked at.
  static int QuantisedSize(float pixels);

  bool available() const;
  // How many atlases are baked and kept.
  size_t atlasCount() const { return atlases_.size(); }
  // What the search found worth telling (each line once).
  const std::vector<std::string>& notes() const { return notes_; }

 private:
  const FontFace* Face(bool bold);
  FontSearch search_;
  bool searched_[2] = {false, false};
  std::unique_ptr<FontFace> faces_[2];
  std::map<std::tuple<bool, int, FontAtlas::Range>, std::unique_ptr<FontAtlas>> atlases_;
  std::vector<std::string> notes_;
};

}  // namespace engine
