// One scalable font face (DejaVu Sans, or its bold) opened with FreeType, which is built to read
// files it cannot trust: the metrics that text layout needs, and glyphs drawn on request. A face
// loaded from a file keeps the file open and FreeType reads from it what it needs, the tables it
// keeps and each glyph's outline when that is drawn, rather than the whole file being held in
// memory. Atlases of baked glyphs are made from it per pixel size.
//
// The browser edition draws with stb_truetype instead (FontFaceStb.cpp): its one font ships inside
// the page's own data file, and the same metrics and glyph placement come out of it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#ifdef __EMSCRIPTEN__
struct stbtt_fontinfo;
#else
struct FT_LibraryRec_;
struct FT_FaceRec_;
struct FT_StreamRec_;
struct FT_Open_Args_;
#endif

namespace engine {

// One glyph drawn as coverage, top row first.
struct GlyphBitmap {
  int width = 0, height = 0;
  int left = 0;  // pixels from the pen to the bitmap's left edge
  int top = 0;   // pixels from the baseline up to the bitmap's top row
  float advance = 0.0f;  // how far the pen moves, pixels
  std::vector<uint8_t> coverage;
};

class FontFace {
 public:
  // Nullptr and a one-line reason for a missing, broken or unusable file.
  static std::unique_ptr<FontFace> Load(const std::filesystem::path& path, std::string* error);
  // From bytes in memory (the whole file).
  static std::unique_ptr<FontFace> FromBytes(std::vector<unsigned char> bytes, std::string* error);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  // The scale from font units to pixels for lines `pixels` tall (ascent to descent).
  float ScaleForLineHeight(float pixels) const;
  // Font units: ascent above the baseline (positive), descent below it (negative), extra gap.
  int ascent() const { return ascent_; }
  int descent() const { return descent_; }
  int lineGap() const { return lineGap_; }
  // Kerning between two characters in font units (usually zero or negative).
  int Kerning(uint32_t left, uint32_t right) const;
  bool HasGlyph(uint32_t codepoint) const;
  // Draws a character for lines `lineHeight` pixels tall. False when the face lacks it or its
  // outline cannot be read; `out` is then left empty.
  bool Render(uint32_t codepoint, float lineHeight, GlyphBitmap* out) const;

  // The whole file, for a face made from bytes; empty for a face that reads its file.
  const std::vector<unsigned char>& bytes() const { return bytes_; }

 private:
  FontFace() = default;
  std::vector<unsigned char> bytes_;
#ifdef __EMSCRIPTEN__
  std::unique_ptr<stbtt_fontinfo> info_;
  int glyphCount_ = 0;
  size_t glyf_ = 0, glyfLength_ = 0;  // where the outlines are, to check each glyph against
#else
  // Opens the face FreeType is pointed at and checks it is worth using: nullptr, or why not.
  const char* Open(const FT_Open_Args_& args);
  FT_LibraryRec_* library_ = nullptr;
  FT_FaceRec_* face_ = nullptr;
  std::unique_ptr<FT_StreamRec_> stream_;  // the open file a loaded face reads, or none
#endif
  int ascent_ = 0, descent_ = 0, lineGap_ = 0;
};

}  // namespace engine
