// FontFace for the browser edition, drawn with stb_truetype. The numbers match the desktop's
// FreeType face: the same font units from the same tables, the em size rounded as FreeType rounds
// it, glyphs unhinted and placed on the same whole pixels, kerning from the 'kern' table alone.
//
// stb_truetype believes every offset in the file. The page's fonts are the game's own, but a
// download cut short is still possible, so every table, character map entry and glyph outline it
// will read is measured against the file first; what does not fit is refused, never read.
#ifdef __EMSCRIPTEN__

#include "engine/render/FontFace.h"

// Its own asserts guard the rasteriser's arithmetic, which a damaged outline that passed the checks
// below can still upset: such a glyph draws wrong (its writes stay inside the bitmap) rather than
// stopping the game.
#define STBTT_assert(x) ((void)0)
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/core/CompilerQuirks.h"
#include "engine/render/FontLocator.h"

namespace engine {
namespace {
// As in the FreeType face.
constexpr unsigned kMaxGlyphSide = 2048;
constexpr uint32_t kProbeCharacters[] = {'?', 'A'};
constexpr float kProbeLineHeight = 32.0f;
// Composite glyphs made of composite glyphs: real fonts nest two or three deep; a damaged file may
// loop forever or fan out without end.
constexpr int kMaxCompositeDepth = 8;
constexpr int kMaxComponents = 256;

uint16_t U16(const unsigned char* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }
int16_t S16(const unsigned char* p) { return static_cast<int16_t>(U16(p)); }
uint32_t U32(const unsigned char* p) { return static_cast<uint32_t>(U16(p)) << 16 | U16(p + 2); }

struct Table {
  size_t offset = 0, length = 0;
  bool present() const { return length > 0; }
};

// The first table with the tag, as stb_truetype finds it; absent when there is none.
Table FindTable(const std::vector<unsigned char>& bytes, const char* tag) {
  const unsigned count = U16(bytes.data() + 4);
  for (unsigned i = 0; i < count; ++i) {
    const unsigned char* entry = bytes.data() + 12 + 16 * i;
    if (std::memcmp(entry, tag, 4) == 0) return {U32(entry + 8), U32(entry + 12)};
  }
  return {};
}

// The table directory fits the file, and so does every table it lists.
bool DirectoryFits(const std::vector<unsigned char>& bytes) {
  if (bytes.size() < 12) return false;
  const uint32_t version = U32(bytes.data());
  if (version != 0x00010000u && version != 0x74727565u /* 'true' */) return false;
  const size_t count = U16(bytes.data() + 4);
  if (12 + 16 * count > bytes.size()) return false;
  for (size_t i = 0; i < count; ++i) {
    const unsigned char* entry = bytes.data() + 12 + 16 * i;
    if (static_cast<uint64_t>(U32(entry + 8)) + U32(entry + 12) > bytes.size()) return false;
  }
  return true;
}

// The character map stb_truetype chose reads only inside the 'cmap' table for any character.
bool CharacterMapFits(const unsigned char* cmap, size_t length, size_t at) {
  if (at > length || length - at < 4) return false;
  const unsigned char* m = cmap + at;
  const size_t room = length - at;
  switch (U16(m)) {
    case 0:
      return room >= 6 && U16(m + 2) <= room;
    case 6:
      return room >= 10 && 10 + 2 * static_cast<size_t>(U16(m + 8)) <= room;
    case 4: {
      if (room < 14) return false;
      const size_t segments = U16(m + 6) / 2;
      if (segments == 0 || 16 + 8 * segments > room) return false;
      // The binary search trusts these three; they follow from the segment count.
      size_t range = 2;
      unsigned selector = 0;
      while (range * 2 <= segments * 2) range *= 2, ++selector;
      if (U16(m + 8) != range || U16(m + 10) != selector || U16(m + 12) != 2 * segments - range) return false;
      for (size_t i = 0; i < segments; ++i) {
        const unsigned end = U16(m + 14 + 2 * i), start = U16(m + 16 + 2 * segments + 2 * i);
        const size_t rangeOffsetAt = 16 + 6 * segments + 2 * i;
        const unsigned rangeOffset = U16(m + rangeOffsetAt);
        if (rangeOffset == 0 || start > end) continue;
        if (rangeOffsetAt + rangeOffset + 2 * static_cast<size_t>(end - start) + 2 > room) return false;
      }
      return true;
    }
    case 12:
    case 13:
      return room >= 16 && 16 + 12 * static_cast<uint64_t>(U32(m + 12)) <= room;
    default:
      return false;  // format 2 and the rest: stb_truetype does not read them
  }
}
}  // namespace

std::unique_ptr<FontFace> FontFace::FromBytes(std::vector<unsigned char> bytes, std::string* error) {
  auto fail = [&](const char* why) -> std::unique_ptr<FontFace> {
    if (error) *error = why;
    return nullptr;
  };
  if (const char* why = FontBytesRefused(bytes)) return fail(why);
  if (!DirectoryFits(bytes)) return fail("not a TrueType font");
  const Table cmap = FindTable(bytes, "cmap"), head = FindTable(bytes, "head"), hhea = FindTable(bytes, "hhea"),
              hmtx = FindTable(bytes, "hmtx"), maxp = FindTable(bytes, "maxp"), loca = FindTable(bytes, "loca"),
              glyf = FindTable(bytes, "glyf"), kern = FindTable(bytes, "kern");
  if (!glyf.present() || !loca.present()) return fail("the font has no outlines to scale");
  if (head.length < 54 || hhea.length < 36 || maxp.length < 6 || cmap.length < 4 || !hmtx.present()) {
    return fail("not a TrueType font");
  }
  const unsigned char* data = bytes.data();
  if (4 + 8 * static_cast<size_t>(U16(data + cmap.offset + 2)) > cmap.length) return fail("not a TrueType font");

  std::unique_ptr<FontFace> face(new FontFace());
  face->bytes_ = std::move(bytes);
  data = face->bytes_.data();
  face->info_ = std::make_unique<stbtt_fontinfo>();
  stbtt_fontinfo& info = *face->info_;
  if (!stbtt_InitFont(&info, data, 0)) return fail("not a TrueType font");
  if (!CharacterMapFits(data + cmap.offset, cmap.length, static_cast<size_t>(info.index_map) - cmap.offset)) {
    return fail("the font's character map cannot be read");
  }
  const unsigned unitsPerEm = U16(data + head.offset + 18);
  if (unitsPerEm == 0) return fail("the font has no outlines to scale");
  face->glyphCount_ = U16(data + maxp.offset + 4);
  const size_t locaEntry = info.indexToLocFormat == 0 ? 2 : 4;
  if (info.indexToLocFormat > 1 || face->glyphCount_ == 0 ||
      (static_cast<size_t>(face->glyphCount_) + 1) * locaEntry > loca.length) {
    return fail("the font's glyphs cannot be read");
  }
  const size_t longMetrics = U16(data + hhea.offset + 34);
  if (longMetrics == 0 || 4 * longMetrics > hmtx.length) return fail("the font's glyph widths cannot be read");
  face->glyf_ = glyf.offset;
  face->glyfLength_ = glyf.length;
  // FreeType kerns from the 'kern' table alone; so does this face, and only from one that fits.
  info.gpos = 0;
  if (kern.present() && (kern.length < 18 || 18 + 6 * static_cast<size_t>(U16(data + kern.offset + 10)) > kern.length)) {
    info.kern = 0;
  }
  // The same units FreeType gives: hhea's ascender and descender, its gap as the extra height.
  stbtt_GetFontVMetrics(&info, &face->ascent_, &face->descent_, &face->lineGap_);
  face->lineGap_ = std::max(0, face->lineGap_);
  if (face->ascent_ - face->descent_ <= 0) return fail("the font has no usable line height");
  GlyphBitmap probe;
  for (uint32_t cp : kProbeCharacters) {
    if (!face->Render(cp, kProbeLineHeight, &probe)) return fail("the font's glyphs cannot be read");
  }
  return face;
}

// The page's font files are small and come with the page: the file is read whole and the face
// made from its bytes.
std::unique_ptr<FontFace> FontFace::Load(const std::filesystem::path& path, std::string* error) {
  std::vector<unsigned char> bytes;
  if (!ReadFontFile(path, &bytes, error)) return nullptr;
  auto face = FromBytes(std::move(bytes), error);
  DOGWATCH_STRING_PREPEND_BEGIN
  if (!face && error) *error = "'" + path.string() + "': " + *error;
  DOGWATCH_STRING_PREPEND_END
  return face;
}

FontFace::~FontFace() = default;

float FontFace::ScaleForLineHeight(float pixels) const {
  return pixels / static_cast<float>(ascent_ - descent_);
}

int FontFace::Kerning(uint32_t left, uint32_t right) const {
  if (!HasGlyph(left) || !HasGlyph(right)) return 0;
  return stbtt_GetCodepointKernAdvance(info_.get(), static_cast<int>(left), static_cast<int>(right));
}

bool FontFace::HasGlyph(uint32_t codepoint) const {
  if (codepoint > 0x10FFFF) return false;
  const int index = stbtt_FindGlyphIndex(info_.get(), static_cast<int>(codepoint));
  return index > 0 && index < glyphCount_;
}

namespace {
// Whether glyph `index`'s outline, and those of the glyphs it is made of, lie inside the outline
// table and describe no more points than they hold: exactly what stb_truetype will read.
class OutlineCheck {
 public:
  OutlineCheck(const stbtt_fontinfo& info, int glyphCount, size_t glyf, size_t glyfLength)
      : info_(info), glyphCount_(glyphCount), glyf_(glyf), glyfLength_(glyfLength) {}

  bool Sound(int index, int depth = 0) {
    if (index < 0 || index >= glyphCount_) return false;
    const unsigned char* loca = info_.data + info_.loca;
    const size_t from = info_.indexToLocFormat == 0 ? 2 * static_cast<size_t>(U16(loca + 2 * index))
                                                    : U32(loca + 4 * index);
    const size_t to = info_.indexToLocFormat == 0 ? 2 * static_cast<size_t>(U16(loca + 2 * index + 2))
                                                  : U32(loca + 4 * index + 4);
    if (from > to || to > glyfLength_) return false;
    if (from == to) return true;  // no outline: a space
    const unsigned char* g = info_.data + glyf_ + from;
    const unsigned char* end = info_.data + glyf_ + to;
    if (end - g < 10) return false;
    const int contours = S16(g);
    if (contours > 0) return SimpleSound(g + 10, end, contours);
    if (contours < 0) return CompositeSound(g + 10, end, depth);
    return true;
  }

 private:
  static bool SimpleSound(const unsigned char* p, const unsigned char* end, int contours) {
    if (end - p < 2 * contours + 2) return false;
    int last = -1, lastStart = 0;
    for (int c = 0; c < contours; ++c) {
      const int endPoint = U16(p + 2 * c);
      if (endPoint <= last) return false;
      lastStart = last + 1;
      last = endPoint;
    }
    const int points = last + 1;
    p += 2 * contours;
    const size_t instructions = U16(p);
    p += 2;
    if (static_cast<size_t>(end - p) < instructions) return false;
    p += instructions;
    size_t coordinateBytes = 0;
    for (int i = 0; i < points;) {
      if (p >= end) return false;
      const unsigned flags = *p++;
      int count = 1;
      if (flags & 8) {
        if (p >= end) return false;
        count += *p++;
      }
      const size_t taken = static_cast<size_t>(std::min(count, points - i));
      // A last contour of one point off the curve: stb_truetype looks past the end for the next.
      if (lastStart == points - 1 && i + static_cast<int>(taken) == points && !(flags & 1)) return false;
      const size_t x = (flags & 2) ? 1 : (flags & 16) ? 0 : 2;
      const size_t y = (flags & 4) ? 1 : (flags & 32) ? 0 : 2;
      coordinateBytes += (x + y) * taken;
      i += static_cast<int>(taken);
    }
    return coordinateBytes <= static_cast<size_t>(end - p);
  }

  bool CompositeSound(const unsigned char* p, const unsigned char* end, int depth) {
    if (depth >= kMaxCompositeDepth) return false;
    for (bool more = true; more;) {
      if (end - p < 4 || ++components_ > kMaxComponents) return false;
      const unsigned flags = U16(p);
      const int part = U16(p + 2);
      p += 4;
      if (!(flags & 2)) return false;  // parts placed by matching points, which stb_truetype cannot do
      ptrdiff_t arguments = (flags & 1) ? 4 : 2;
      if (flags & 8) arguments += 2;
      else if (flags & 64) arguments += 4;
      else if (flags & 128) arguments += 8;
      if (end - p < arguments) return false;
      p += arguments;
      if (!Sound(part, depth + 1)) return false;
      more = (flags & 32) != 0;
    }
    return true;
  }

  const stbtt_fontinfo& info_;
  int glyphCount_;
  size_t glyf_, glyfLength_;
  int components_ = 0;
};
}  // namespace

bool FontFace::Render(uint32_t codepoint, float lineHeight, GlyphBitmap* out) const {
  *out = GlyphBitmap{};
  if (!HasGlyph(codepoint) || !std::isfinite(lineHeight) || lineHeight < 1.0f || lineHeight > 4096.0f) return false;
  const int index = stbtt_FindGlyphIndex(info_.get(), static_cast<int>(codepoint));
  if (!OutlineCheck(*info_, glyphCount_, glyf_, glyfLength_).Sound(index)) return false;
  // The em size in 26.6 fixed point, as FreeType is given it on the desktop, and FreeType's
  // scale from it (16.16 fixed point, 26.6 pixels per font unit).
  const int64_t unitsPerEm = U16(info_->data + info_->head + 18);
  const int64_t em64 = std::llround(static_cast<double>(lineHeight) * static_cast<double>(unitsPerEm) /
                                    (ascent_ - descent_) * 64.0);
  if (em64 <= 0) return false;
  const int64_t fixedScale = (em64 * 65536 + unitsPerEm / 2) / unitsPerEm;
  const float scale = static_cast<float>(static_cast<double>(fixedScale) / 65536.0 / 64.0);
  // The bitmap's box as FreeType finds it: the control box of the outline's points, each rounded
  // to 1/64 pixel, widened to whole pixels. stb_truetype would floor the unrounded box from the
  // glyph's header, and an edge close to a pixel line would then fall a pixel away from where the
  // desktop puts it (or anywhere at all, in a damaged file).
  stbtt_vertex* vertices = nullptr;
  const int count = std::max(0, stbtt_GetGlyphShape(info_.get(), index, &vertices));
  std::unique_ptr<stbtt_vertex, void (*)(stbtt_vertex*)> shape(vertices, [](stbtt_vertex* v) { STBTT_free(v, nullptr); });
  auto to64 = [&](int units) {
    const int64_t magnitude = (std::abs(static_cast<int64_t>(units)) * fixedScale + 0x8000) >> 16;
    return units < 0 ? -magnitude : magnitude;
  };
  auto floor64 = [](int64_t v) { return static_cast<int>((v >= 0 ? v : v - 63) / 64); };
  auto ceil64 = [&](int64_t v) { return floor64(v + 63); };
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // pixels, y up
  if (count > 0) {
    int ux0 = vertices[0].x, uy0 = vertices[0].y, ux1 = ux0, uy1 = uy0;
    auto take = [&](int x, int y) {
      ux0 = std::min(ux0, x), uy0 = std::min(uy0, y), ux1 = std::max(ux1, x), uy1 = std::max(uy1, y);
    };
    for (int i = 0; i < count; ++i) {
      take(vertices[i].x, vertices[i].y);
      if (vertices[i].type == STBTT_vcurve || vertices[i].type == STBTT_vcubic) take(vertices[i].cx, vertices[i].cy);
      if (vertices[i].type == STBTT_vcubic) take(vertices[i].cx1, vertices[i].cy1);
    }
    x0 = floor64(to64(ux0));
    y0 = floor64(to64(uy0));
    x1 = ceil64(to64(ux1));
    y1 = ceil64(to64(uy1));
  }
  if (x1 - x0 > static_cast<int>(kMaxGlyphSide) || y1 - y0 > static_cast<int>(kMaxGlyphSide)) return false;
  int advance = 0;
  stbtt_GetGlyphHMetrics(info_.get(), index, &advance, nullptr);
  out->width = x1 - x0;
  out->height = y1 - y0;
  out->left = x0;
  out->top = y1;
  out->advance = static_cast<float>(advance) * scale;
  out->coverage.assign(static_cast<size_t>(out->width) * static_cast<size_t>(out->height), 0);
  if (out->coverage.empty()) return true;
  // The unrounded points may lie up to 1/128 pixel outside that box, where stb_truetype's
  // rasteriser must not meet them: it draws into a pixel wider margin, and the margin is dropped.
  const int paddedWidth = out->width + 2, paddedHeight = out->height + 2;
  std::vector<unsigned char> padded(static_cast<size_t>(paddedWidth) * static_cast<size_t>(paddedHeight), 0);
  stbtt__bitmap bitmap{paddedWidth, paddedHeight, paddedWidth, padded.data()};
  // Curves flattened to within a tenth of a pixel: stb_truetype's own 0.35 thins the bowls of
  // small round letters by a tenth against FreeType's exact curves; at 0.1 the ink is within 2%.
  stbtt_Rasterize(&bitmap, 0.1f, vertices, count, scale, scale, 0.0f, 0.0f, x0 - 1, -y1 - 1, 1, nullptr);
  for (int y = 0; y < out->height; ++y) {
    std::copy_n(padded.begin() + static_cast<ptrdiff_t>(y + 1) * paddedWidth + 1, out->width,
                out->coverage.begin() + static_cast<ptrdiff_t>(y) * out->width);
  }
  return true;
}

}  // namespace engine

#endif  // __EMSCRIPTEN__
