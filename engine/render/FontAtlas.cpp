#include "engine/render/FontAtlas.h"

#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>

#include <cmath>

#include "engine/render/FontFace.h"

namespace engine {
namespace {
constexpr int kMinPixelHeight = 4;
constexpr int kMaxPixelHeight = 256;
constexpr int kMaxAtlasSide = 4096;
// Small text is baked at twice the resolution across and down, so that glyphs placed at
// fractional pixel positions and world text seen at an angle stay sharp.
constexpr int kOversampleBelow = 64;
constexpr int kPadding = 1;
}  // namespace

std::unique_ptr<FontAtlas> FontAtlas::Bake(const FontFace& face, int pixelHeight) {
  if (pixelHeight < kMinPixelHeight || pixelHeight > kMaxPixelHeight) return nullptr;
  constexpr int kCount = static_cast<int>(kLastCodepoint - kFirstCodepoint + 1);
  const int oversample = pixelHeight < kOversampleBelow ? 2 : 1;
  std::vector<stbtt_packedchar> chars(kCount);

  // Start from a side that usually fits and double it until every glyph does.
  int side = 128;
  while (side < kMaxAtlasSide &&
         side * side < kCount * (pixelHeight * oversample + 2) * (pixelHeight * oversample + 2) / 2) {
    side *= 2;
  }
  std::unique_ptr<FontAtlas> atlas(new FontAtlas());
  for (; side <= kMaxAtlasSide; side *= 2) {
    atlas->pixels_.assign(static_cast<size_t>(side) * static_cast<size_t>(side), 0);
    stbtt_pack_context pc;
    if (!stbtt_PackBegin(&pc, atlas->pixels_.data(), side, side, 0, kPadding, nullptr)) return nullptr;
    stbtt_PackSetOversampling(&pc, static_cast<unsigned>(oversample), static_cast<unsigned>(oversample));
    const int ok = stbtt_PackFontRange(&pc, face.bytes().data(), 0, static_cast<float>(pixelHeight),
                                       static_cast<int>(kFirstCodepoint), kCount, chars.data());
    stbtt_PackEnd(&pc);
    if (ok) break;
  }
  if (side > kMaxAtlasSide) return nullptr;

  atlas->face_ = &face;
  atlas->pixelHeight_ = pixelHeight;
  atlas->width_ = atlas->height_ = side;
  atlas->scale_ = face.ScaleForLineHeight(static_cast<float>(pixelHeight));
  atlas->ascent_ = static_cast<float>(face.ascent()) * atlas->scale_;
  atlas->descent_ = -static_cast<float>(face.descent()) * atlas->scale_;
  atlas->lineAdvance_ = static_cast<float>(face.ascent() - face.descent() + face.lineGap()) * atlas->scale_;
  for (int i = 0; i < kCount; ++i) {
    const uint32_t cp = kFirstCodepoint + static_cast<uint32_t>(i);
    float x = 0.0f, y = 0.0f;
    stbtt_aligned_quad q;
    stbtt_GetPackedQuad(chars.data(), side, side, i, &x, &y, &q, 0);
    Glyph& g = atlas->glyphs_[static_cast<size_t>(i)];
    // stb works with y growing downwards from the baseline; the game's screens grow upwards.
    g.min = {q.x0, -q.y1};
    g.max = {q.x1, -q.y0};
    g.uvMin = {q.s0, q.t1};
    g.uvMax = {q.s1, q.t0};
    g.advance = chars[static_cast<size_t>(i)].xadvance;
    const int glyph = stbtt_FindGlyphIndex(&face.info(), static_cast<int>(cp));
    atlas->present_[static_cast<size_t>(i)] = cp == ' ' || glyph != 0;
    // A blank glyph (a space) still gets a pixel of padding from the packer; it draws nothing.
    if (glyph == 0 || stbtt_IsGlyphEmpty(&face.info(), glyph)) g.min = g.max = glm::vec2(0.0f);
  }
  return atlas;
}

bool FontAtlas::Has(uint32_t cp) const {
  return cp >= kFirstCodepoint && cp <= kLastCodepoint && present_[cp - kFirstCodepoint];
}

const Glyph& FontAtlas::Find(uint32_t cp) const {
  if (!Has(cp)) cp = kFallback;
  return glyphs_[cp - kFirstCodepoint];
}

float FontAtlas::Kerning(uint32_t left, uint32_t right) const {
  if (!Has(left) || !Has(right)) return 0.0f;
  return static_cast<float>(face_->Kerning(left, right)) * scale_;
}

}  // namespace engine
