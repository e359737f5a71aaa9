// Baked atlases: every glyph lands on its own inked patch of the texture, the texture is not much
// larger than the glyphs it holds, and the glyphs stay usable once the coverage is freed.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <unistd.h>
#include <vector>

#include "engine/render/FontAtlas.h"
#include "engine/render/FontFace.h"
#include "engine/render/FontLocator.h"

namespace {
using namespace engine;

struct Patch {
  int x0, y0, x1, y1;  // texels, top row first, end exclusive
};

Patch PatchOf(const FontAtlas& atlas, const Glyph& g) {
  const auto w = static_cast<float>(atlas.width()), h = static_cast<float>(atlas.height());
  return {static_cast<int>(std::lround(g.uvMin.x * w)), static_cast<int>(std::lround(g.uvMax.y * h)),
          static_cast<int>(std::lround(g.uvMax.x * w)), static_cast<int>(std::lround(g.uvMin.y * h))};
}

TEST(FontAtlas, GlyphsSitOnTheirOwnInkInATightTexture) {
  auto path = FindFont(FontSearch::FromEnvironment(), false, nullptr);
  std::unique_ptr<FontFace> face = path ? FontFace::Load(*path, nullptr) : nullptr;
  if (!face) GTEST_SKIP() << "no TrueType font on this machine (install fonts-dejavu-core)";
  // The smallest size, sizes on either side of the oversampling step, and the largest.
  for (int pixels : {6, 13, 63, 64, 160}) {
    SCOPED_TRACE(pixels);
    std::unique_ptr<FontAtlas> atlas = FontAtlas::Bake(*face, pixels);
    ASSERT_NE(atlas, nullptr);
    ASSERT_EQ(atlas->pixels().size(), static_cast<size_t>(atlas->width()) * static_cast<size_t>(atlas->height()));
    std::vector<Patch> patches;
    long long inkArea = 0;
    for (uint32_t cp = FontAtlas::kFirstCodepoint; cp <= FontAtlas::kLastCodepoint; ++cp) {
      if (!atlas->Has(cp) || atlas->Find(cp).max.x <= atlas->Find(cp).min.x) continue;
      const Patch p = PatchOf(*atlas, atlas->Find(cp));
      ASSERT_TRUE(p.x0 >= 0 && p.y0 >= 0 && p.x1 <= atlas->width() && p.y1 <= atlas->height() && p.x0 < p.x1 &&
                  p.y0 < p.y1)
          << "glyph " << cp << " reaches out of the texture";
      bool inked = false;
      for (int y = p.y0; y < p.y1 && !inked; ++y) {
        for (int x = p.x0; x < p.x1 && !inked; ++x) {
          inked = atlas->pixels()[static_cast<size_t>(y) * static_cast<size_t>(atlas->width()) + static_cast<size_t>(x)] > 0;
        }
      }
      EXPECT_TRUE(inked) << "glyph " << cp << " points at blank texture";
      for (const Patch& q : patches) {
        EXPECT_FALSE(p.x0 < q.x1 && q.x0 < p.x1 && p.y0 < q.y1 && q.y0 < p.y1) << "glyph " << cp << " overlaps another";
      }
      patches.push_back(p);
      inkArea += static_cast<long long>(p.x1 - p.x0 + 1) * (p.y1 - p.y0 + 1);
    }
    EXPECT_GT(patches.size(), 150u);
    // Packing leaves gaps, but a texture twice the size it needs is memory thrown away.
    EXPECT_LE(static_cast<long long>(atlas->width()) * atlas->height(), 2 * inkArea)
        << atlas->width() << "x" << atlas->height();

    const Glyph before = atlas->Find('g');
    atlas->ReleasePixels();
    EXPECT_TRUE(atlas->pixels().empty());
    EXPECT_EQ(atlas->Find('g').uvMin, before.uvMin);
    EXPECT_FLOAT_EQ(atlas->Find('g').advance, before.advance);
  }
}

TEST(FontAtlas, TextOfPlainAsciiTakesAnAtlasOfAsciiAlone) {
  struct Case {
    const char* text;
    FontAtlas::Range range;
  } cases[] = {
      {"", FontAtlas::Range::Ascii},
      {"Sucess 3/3 ~", FontAtlas::Range::Ascii},
      {"Caf\xC3\xA9", FontAtlas::Range::Latin1},   // a two-byte character
      {"\xE2\x82\xAC 5", FontAtlas::Range::Latin1},  // beyond Latin-1: drawn as the fallback
  };
  for (const Case& c : cases) EXPECT_EQ(FontAtlas::RangeFor(c.text), c.range) << c.text;

  auto path = FindFont(FontSearch::FromEnvironment(), false, nullptr);
  std::unique_ptr<FontFace> face = path ? FontFace::Load(*path, nullptr) : nullptr;
  if (!face) GTEST_SKIP() << "no TrueType font on this machine (install fonts-dejavu-core)";
  for (int pixels : {13, 64}) {
    SCOPED_TRACE(pixels);
    const auto ascii = FontAtlas::Bake(*face, pixels, FontAtlas::Range::Ascii);
    const auto full = FontAtlas::Bake(*face, pixels, FontAtlas::Range::Latin1);
    ASSERT_TRUE(ascii && full);
    for (uint32_t cp = FontAtlas::kFirstCodepoint; cp <= FontAtlas::kLastAscii; ++cp) EXPECT_TRUE(ascii->Has(cp)) << cp;
    EXPECT_FALSE(ascii->Has(0xE9));
    EXPECT_TRUE(full->Has(0xE9));
    EXPECT_EQ(ascii->Find('g').advance, full->Find('g').advance);
    EXPECT_LT(static_cast<long long>(ascii->width()) * ascii->height(),
              static_cast<long long>(full->width()) * full->height() * 3 / 4);
  }
}

// A face loaded from its file reads what it needs from the file as it goes; it draws, measures and
// kerns exactly as one made from the whole file's bytes, also once the file's name is gone.
TEST(FontAtlas, AFaceReadFromItsFileBakesAsOneFromItsBytes) {
  auto path = FindFont(FontSearch::FromEnvironment(), true, nullptr);
  std::vector<unsigned char> bytes;
  if (!path || !ReadFontFile(*path, &bytes, nullptr)) GTEST_SKIP() << "no TrueType font on this machine";
  const std::filesystem::path copy =
      std::filesystem::temp_directory_path() / ("dogwatch-font-" + std::to_string(getpid()) + ".ttf");
  std::filesystem::copy_file(*path, copy, std::filesystem::copy_options::overwrite_existing);
  std::unique_ptr<FontFace> fromFile = FontFace::Load(copy, nullptr);
  std::filesystem::remove(copy);
  std::unique_ptr<FontFace> fromBytes = FontFace::FromBytes(std::move(bytes), nullptr);
  ASSERT_TRUE(fromFile && fromBytes);
  EXPECT_TRUE(fromFile->bytes().empty());
  EXPECT_EQ(fromFile->ascent(), fromBytes->ascent());
  EXPECT_EQ(fromFile->descent(), fromBytes->descent());
  EXPECT_EQ(fromFile->lineGap(), fromBytes->lineGap());
  for (int pixels : {6, 31, 64, 160}) {
    SCOPED_TRACE(pixels);
    const auto a = FontAtlas::Bake(*fromFile, pixels), b = FontAtlas::Bake(*fromBytes, pixels);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->width(), b->width());
    EXPECT_EQ(a->height(), b->height());
    EXPECT_TRUE(a->pixels() == b->pixels());
    for (uint32_t cp = FontAtlas::kFirstCodepoint; cp <= FontAtlas::kLastCodepoint; ++cp) {
      const Glyph &ga = a->Find(cp), &gb = b->Find(cp);
      EXPECT_TRUE(ga.min == gb.min && ga.max == gb.max && ga.uvMin == gb.uvMin && ga.uvMax == gb.uvMax &&
                  ga.advance == gb.advance)
          << cp;
      EXPECT_EQ(a->Kerning(cp, 'V'), b->Kerning(cp, 'V')) << cp;
    }
  }
}

}  // namespace
