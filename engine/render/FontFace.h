// One TrueType face (DejaVu Sans, or its bold) loaded with stb_truetype: the file's bytes and
// the metrics that text layout needs. Atlases of baked glyphs are made from it per pixel size.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct stbtt_fontinfo;

namespace engine {

class FontFace {
 public:
  // Nullptr and a one-line reason for a missing or broken file.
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

  const stbtt_fontinfo& info() const { return *info_; }
  const std::vector<unsigned char>& bytes() const { return bytes_; }

 private:
  FontFace() = default;
  std::vector<unsigned char> bytes_;
  std::unique_ptr<stbtt_fontinfo> info_;
  int ascent_ = 0, descent_ = 0, lineGap_ = 0;
};

}  // namespace engine
