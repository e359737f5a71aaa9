#include "engine/render/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SYSTEM_H

#include <cmath>
#include <cstdio>

#include "engine/render/FontLocator.h"

namespace engine {
namespace {
// Glyphs larger than this (pixels a side) are refused rather than drawn: a damaged outline can
// claim any size.
constexpr unsigned kMaxGlyphSide = 2048;
// A face must draw these to be worth using: the fallback shown for missing characters, and a
// letter.
constexpr uint32_t kProbeCharacters[] = {'?', 'A'};
constexpr float kProbeLineHeight = 32.0f;

// FreeType asks for `count` bytes at `offset`, or with a count of zero only to seek there (then
// zero is success).
unsigned long ReadFontBytes(FT_Stream stream, unsigned long offset, unsigned char* buffer, unsigned long count) {
  auto* file = static_cast<std::FILE*>(stream->descriptor.pointer);
  if (offset > stream->size || std::fseek(file, static_cast<long>(offset), SEEK_SET) != 0) return count == 0 ? 1 : 0;
  return count == 0 ? 0 : std::fread(buffer, 1, count, file);
}

}  // namespace

const char* FontFace::Open(const FT_Open_Args& args) {
  if (FT_Init_FreeType(&library_) != 0) return "the font library could not start";
  if (FT_Open_Face(library_, &args, 0, &face_) != 0) {
    face_ = nullptr;
    return "not a TrueType font";
  }
  FT_Face f = face_;
  if (!FT_IS_SCALABLE(f) || f->units_per_EM == 0) return "the font has no outlines to scale";
  ascent_ = f->ascender;
  descent_ = f->descender;
  lineGap_ = std::max(0, f->height - (f->ascender - f->descender));
  if (ascent_ - descent_ <= 0) return "the font has no usable line height";
  // A file cut short can open and still hold no drawable glyph; find out now, so that the next
  // font is tried instead of a game without text.
  GlyphBitmap probe;
  for (uint32_t cp : kProbeCharacters) {
    if (!Render(cp, kProbeLineHeight, &probe)) return "the font's glyphs cannot be read";
  }
  return nullptr;
}

std::unique_ptr<FontFace> FontFace::FromBytes(std::vector<unsigned char> bytes, std::string* error) {
  auto fail = [&](const char* why) -> std::unique_ptr<FontFace> {
    if (error) *error = why;
    return nullptr;
  };
  if (const char* why = FontBytesRefused(bytes)) return fail(why);
  std::unique_ptr<FontFace> face(new FontFace());
  face->bytes_ = std::move(bytes);
  FT_Open_Args args{};
  args.flags = FT_OPEN_MEMORY;
  args.memory_base = face->bytes_.data();
  args.memory_size = static_cast<FT_Long>(face->bytes_.size());
  if (const char* why = face->Open(args)) return fail(why);
  return face;
}

std::unique_ptr<FontFace> FontFace::Load(const std::filesystem::path& path, std::string* error) {
  const std::string name = path.string();
  std::FILE* file = std::fopen(name.c_str(), "rb");
  long size = -1;
  if (file && std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
  if (!file || size < 0) {
    if (file) std::fclose(file);
    if (error) *error = "cannot read the font '" + name + "'";
    return nullptr;
  }
  std::unique_ptr<FontFace> face(new FontFace());
  face->stream_ = std::make_unique<FT_StreamRec>();
  FT_StreamRec& stream = *face->stream_;
  stream.descriptor.pointer = file;  // closed with the face
  stream.size = static_cast<unsigned long>(size);
  stream.read = ReadFontBytes;
  if (size == 0 || static_cast<unsigned long>(size) > kMaxFontBytes) {
    if (error) *error = "the font '" + name + "' is empty or too large";
    return nullptr;
  }
  FT_Open_Args args{};
  args.flags = FT_OPEN_STREAM;
  args.stream = face->stream_.get();
  if (const char* why = face->Open(args)) {
    if (error) *error = "'" + name + "': " + why;
    return nullptr;
  }
  return face;
}

FontFace::~FontFace() {
  if (face_) FT_Done_Face(face_);
  if (library_) FT_Done_FreeType(library_);
  if (stream_ && stream_->descriptor.pointer) std::fclose(static_cast<std::FILE*>(stream_->descriptor.pointer));
}

float FontFace::ScaleForLineHeight(float pixels) const {
  return pixels / static_cast<float>(ascent_ - descent_);
}

int FontFace::Kerning(uint32_t left, uint32_t right) const {
  if (!FT_HAS_KERNING(face_)) return 0;
  const FT_UInt a = FT_Get_Char_Index(face_, left), b = FT_Get_Char_Index(face_, right);
  if (a == 0 || b == 0) return 0;
  FT_Vector k{0, 0};
  if (FT_Get_Kerning(face_, a, b, FT_KERNING_UNSCALED, &k) != 0) return 0;
  return static_cast<int>(k.x);
}

bool FontFace::HasGlyph(uint32_t codepoint) const { return FT_Get_Char_Index(face_, codepoint) != 0; }

bool FontFace::Render(uint32_t codepoint, float lineHeight, GlyphBitmap* out) const {
  *out = GlyphBitmap{};
  const FT_UInt index = FT_Get_Char_Index(face_, codepoint);
  if (index == 0 || !std::isfinite(lineHeight) || lineHeight < 1.0f || lineHeight > 4096.0f) return false;
  // The em size that makes ascent to descent `lineHeight` pixels, in 26.6 fixed point.
  const double em = static_cast<double>(lineHeight) * face_->units_per_EM / (ascent_ - descent_);
  const auto em64 = static_cast<FT_F26Dot6>(std::lround(em * 64.0));
  if (em64 <= 0 || FT_Set_Char_Size(face_, 0, em64, 72, 72) != 0) return false;
  // Unhinted, so that advances scale linearly and text keeps its width at every size.
  if (FT_Load_Glyph(face_, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return false;
  FT_GlyphSlot slot = face_->glyph;
  if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return false;
  FT_BBox box;
  FT_Outline_Get_CBox(&slot->outline, &box);
  if ((box.xMax - box.xMin) / 64 > kMaxGlyphSide || (box.yMax - box.yMin) / 64 > kMaxGlyphSide) return false;
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return false;
  const FT_Bitmap& bm = slot->bitmap;
  if (bm.width > kMaxGlyphSide || bm.rows > kMaxGlyphSide) return false;
  out->width = static_cast<int>(bm.width);
  out->height = static_cast<int>(bm.rows);
  out->left = slot->bitmap_left;
  out->top = slot->bitmap_top;
  out->advance = static_cast<float>(slot->linearHoriAdvance) / 65536.0f;
  out->coverage.resize(static_cast<size_t>(out->width) * static_cast<size_t>(out->height));
  for (int y = 0; y < out->height; ++y) {
    const int pitch = bm.pitch;
    const unsigned char* row = pitch >= 0 ? bm.buffer + static_cast<ptrdiff_t>(y) * pitch
                                          : bm.buffer + static_cast<ptrdiff_t>(out->height - 1 - y) * -pitch;
    std::copy(row, row + out->width, out->coverage.begin() + static_cast<ptrdiff_t>(y) * out->width);
  }
  return true;
}

}  // namespace engine
