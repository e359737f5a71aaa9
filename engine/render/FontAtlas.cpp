#include "engine/render/FontAtlas.h"

#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>

#include <algorithm>

#include <cmath>
#include <glm/vec2.hpp>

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

FontAtlas::Range FontAtlas::RangeFor(std::string_view utf8) {
  // Every byte of a character beyond ASCII has its top bit set.
  for (const char c : utf8) {
    if (static_cast<unsigned char>(c) >= 0x80) return Range::Latin1;
  }
  return Range::Ascii;
}

std::unique_ptr<FontAtlas> FontAtlas::Bake(const FontFace& face, int pixelHeight, Range range) {
  if (pixelHeight < kMinPixelHeight || pixelHeight > kMaxPixelHeight) return nullptr;
  const int count = static_cast<int>((range == Range::Ascii ? kLastAscii : kLastCodepoint) - kFirstCodepoint + 1);
  const int oversample = pixelHeight < kOversampleBelow ? 2 : 1;
  const float drawnHeight = static_cast<float>(pixelHeight * oversample);

  // Every glyph drawn first; a glyph the face lacks or cannot draw stays blank and absent.
  std::vector<GlyphBitmap> drawn(count);
  std::unique_ptr<FontAtlas> atlas(new FontAtlas());
  for (int i = 0; i < count; ++i) {
    const uint32_t cp = kFirstCodepoint + static_cast<uint32_t>(i);
    atlas->present_[static_cast<size_t>(i)] = face.Render(cp, drawnHeight, &drawn[static_cast<size_t>(i)]);
  }
  if (!atlas->present_[kFallback - kFirstCodepoint]) return nullptr;

  std::vector<stbrp_rect> rects(count);
  long long area = 0;
  for (int i = 0; i < count; ++i) {
    rects[static_cast<size_t>(i)].id = i;
    rects[static_cast<size_t>(i)].w = drawn[static_cast<size_t>(i)].width + kPadding;
    rects[static_cast<size_t>(i)].h = drawn[static_cast<size_t>(i)].height + kPadding;
    area += static_cast<long long>(rects[static_cast<size_t>(i)].w) * rects[static_cast<size_t>(i)].h;
  }
  // As wide as a square that holds every glyph would be, and only as tall as the packed rows
  // reach: a little text costs a little texture. Wider when the glyphs do not fit the height.
  int width = 128;
  while (width < kMaxAtlasSide && static_cast<long long>(width) * width < area) width *= 2;
  std::vector<stbrp_node> nodes;
  for (; width <= kMaxAtlasSide; width *= 2) {
    nodes.assign(static_cast<size_t>(width), stbrp_node{});
    stbrp_context pc;
    stbrp_init_target(&pc, width, kMaxAtlasSide, nodes.data(), static_cast<int>(nodes.size()));
    if (stbrp_pack_rects(&pc, rects.data(), count)) break;
  }
  if (width > kMaxAtlasSide) return nullptr;
  int height = 1;
  for (const stbrp_rect& r : rects) height = std::max(height, r.y + r.h);

  atlas->pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  atlas->face_ = &face;
  atlas->pixelHeight_ = pixelHeight;
  atlas->width_ = width;
  atlas->height_ = height;
  atlas->scale_ = face.ScaleForLineHeight(static_cast<float>(pixelHeight));
  atlas->ascent_ = static_cast<float>(face.ascent()) * atlas->scale_;
  atlas->descent_ = -static_cast<float>(face.descent()) * atlas->scale_;
  atlas->lineAdvance_ = static_cast<float>(face.ascent() - face.descent() + face.lineGap()) * atlas->scale_;
  const float inv = 1.0f / static_cast<float>(oversample);
  const glm::vec2 texel(1.0f / static_cast<float>(width), 1.0f / static_cast<float>(height));
  for (int i = 0; i < count; ++i) {
    const GlyphBitmap& b = drawn[static_cast<size_t>(i)];
    const stbrp_rect& r = rects[static_cast<size_t>(i)];
    for (int y = 0; y < b.height; ++y) {
      std::copy_n(b.coverage.begin() + static_cast<ptrdiff_t>(y) * b.width, b.width,
                  atlas->pixels_.begin() + static_cast<ptrdiff_t>(r.y + y) * width + r.x);
    }
    Glyph& g = atlas->glyphs_[static_cast<size_t>(i)];
    g.advance = b.advance * inv;
    // A blank glyph (a space) draws nothing.
    if (b.width == 0 || b.height == 0) continue;
    // The bitmap hangs from its top row; the game's screens grow upwards from the baseline.
    g.min = {static_cast<float>(b.left) * inv, static_cast<float>(b.top - b.height) * inv};
    g.max = {static_cast<float>(b.left + b.width) * inv, static_cast<float>(b.top) * inv};
    g.uvMin = glm::vec2(static_cast<float>(r.x), static_cast<float>(r.y + b.height)) * texel;
    g.uvMax = glm::vec2(static_cast<float>(r.x + b.width), static_cast<float>(r.y)) * texel;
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
