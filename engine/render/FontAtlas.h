// The glyphs of one face baked at one pixel size into a single-channel texture (drawn by the
// face, packed with stb_rect_pack, oversampled so that glyphs placed at fractional positions stay
// sharp).
#pragma once

#include <array>
#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class FontFace;

struct Glyph {
  glm::vec2 min{0.0f};  // quad corners relative to the pen on the baseline, pixels, y up
  glm::vec2 max{0.0f};
  glm::vec2 uvMin{0.0f};  // texture coordinates of min and max (v counts rows from the top row)
  glm::vec2 uvMax{0.0f};
  float advance = 0.0f;  // how far the pen moves, pixels
};

class FontAtlas {
 public:
  // Printable ASCII and Latin-1; anything else shows as '?'.
  static constexpr uint32_t kFirstCodepoint = 32;
  static constexpr uint32_t kLastAscii = 126;
  static constexpr uint32_t kLastCodepoint = 255;
  static constexpr uint32_t kFallback = '?';
  // What an atlas holds: the game's own texts are plain ASCII, which takes about half the texture
  // of ASCII and Latin-1 together.
  enum class Range { Ascii, Latin1 };
  // The smallest range that draws every character of a UTF-8 text.
  static Range RangeFor(std::string_view utf8);

  // Nullptr when the size is out of range or the glyphs do not fit the largest texture.
  static std::unique_ptr<FontAtlas> Bake(const FontFace& face, int pixelHeight, Range range = Range::Latin1);

  const FontFace& face() const { return *face_; }
  int pixelHeight() const { return pixelHeight_; }
  float ascent() const { return ascent_; }    // pixels above the baseline
  float descent() const { return descent_; }  // pixels below it (positive)
  float lineAdvance() const { return lineAdvance_; }
  // The glyph for a character, or the fallback's for one the atlas lacks.
  const Glyph& Find(uint32_t codepoint) const;
  bool Has(uint32_t codepoint) const;
  // Extra pen movement between two characters, pixels.
  float Kerning(uint32_t left, uint32_t right) const;

  int width() const { return width_; }
  int height() const { return height_; }
  // Coverage, top row first; empty once released.
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  // Frees the coverage once a texture holds it; the glyphs stay usable for layout.
  void ReleasePixels() { std::vector<uint8_t>().swap(pixels_); }

 private:
  FontAtlas() = default;
  const FontFace* face_ = nullptr;
  int pixelHeight_ = 0;
  float scale_ = 1.0f;
  float ascent_ = 0, descent_ = 0, lineAdvance_ = 0;
  std::array<Glyph, kLastCodepoint - kFirstCodepoint + 1> glyphs_{};
  std::array<bool, kLastCodepoint - kFirstCodepoint + 1> present_{};
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> pixels_;
};

}  // namespace engine
