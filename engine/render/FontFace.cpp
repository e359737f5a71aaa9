#include "engine/render/FontFace.h"

#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>

namespace engine {
namespace {
// A font file larger than this is not a font the game ships or expects.
constexpr std::streamoff kMaxFontBytes = 64 << 20;
}  // namespace

std::unique_ptr<FontFace> FontFace::Load(const std::filesystem::path& path, std::string* error) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) {
    if (error) *error = "cannot read the font '" + path.string() + "'";
    return nullptr;
  }
  const std::streamoff size = in.tellg();
  if (size <= 0 || size > kMaxFontBytes) {
    if (error) *error = "the font '" + path.string() + "' is empty or too large";
    return nullptr;
  }
  std::vector<unsigned char> bytes(static_cast<size_t>(size));
  in.seekg(0);
  in.read(reinterpret_cast<char*>(bytes.data()), size);
  if (!in) {
    if (error) *error = "cannot read the font '" + path.string() + "'";
    return nullptr;
  }
  auto face = FromBytes(std::move(bytes), error);
  if (!face && error) *error = "'" + path.string() + "': " + *error;
  return face;
}

std::unique_ptr<FontFace> FontFace::FromBytes(std::vector<unsigned char> bytes, std::string* error) {
  std::unique_ptr<FontFace> face(new FontFace());
  face->bytes_ = std::move(bytes);
  face->info_ = std::make_unique<stbtt_fontinfo>();
  // stb_truetype trusts its input; check the header first so that a text file or a truncated
  // download fails here rather than deep inside the rasteriser.
  const unsigned char* data = face->bytes_.data();
  const int offset = face->bytes_.size() >= 12 ? stbtt_GetFontOffsetForIndex(data, 0) : -1;
  if (offset < 0 || !stbtt_InitFont(face->info_.get(), data, offset)) {
    if (error) *error = "not a TrueType font";
    return nullptr;
  }
  stbtt_GetFontVMetrics(face->info_.get(), &face->ascent_, &face->descent_, &face->lineGap_);
  if (face->ascent_ - face->descent_ <= 0) {
    if (error) *error = "the font has no usable line height";
    return nullptr;
  }
  return face;
}

FontFace::~FontFace() = default;

float FontFace::ScaleForLineHeight(float pixels) const { return stbtt_ScaleForPixelHeight(info_.get(), pixels); }

int FontFace::Kerning(uint32_t left, uint32_t right) const {
  return stbtt_GetCodepointKernAdvance(info_.get(), static_cast<int>(left), static_cast<int>(right));
}

bool FontFace::HasGlyph(uint32_t codepoint) const {
  return stbtt_FindGlyphIndex(info_.get(), static_cast<int>(codepoint)) != 0;
}

}  // namespace engine
