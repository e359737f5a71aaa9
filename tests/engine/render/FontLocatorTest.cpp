// Finding the font at run time, and a game that runs on without one.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "engine/log/Log.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/FontFace.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/FontLocator.h"

namespace {
namespace fs = std::filesystem;
using namespace engine;

class FontLocatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetLogToStderr(false);
    root_ = fs::temp_directory_path() /
            ("dogwatch-fonts-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override {
    fs::remove_all(root_);
    SetLogToStderr(true);
  }
  fs::path Touch(const fs::path& relative) {
    const fs::path p = root_ / relative;
    fs::create_directories(p.parent_path());
    std::ofstream(p) << "font";
    return p;
  }
  // A search that finds nothing unless the test puts it there.
  FontSearch Empty() {
    FontSearch s;
    s.usualFolder = root_ / "no-dejavu-here";
    s.folders = {root_ / "fonts"};
    return s;
  }
  fs::path root_;
};

TEST_F(FontLocatorTest, TheOverrideWinsForBothWeights) {
  FontSearch s = Empty();
  s.overridePath = Touch("mine/Comic.ttf").string();
  std::vector<std::string> notes;
  EXPECT_EQ(FindFont(s, false, &notes), s.overridePath);
  EXPECT_EQ(FindFont(s, true, &notes), s.overridePath);
  EXPECT_TRUE(notes.empty());
}

TEST_F(FontLocatorTest, AnOverrideThatIsNotThereIsToldAndPassedOver) {
  FontSearch s = Empty();
  s.overridePath = (root_ / "missing.ttf").string();
  const fs::path usual = Touch("no-dejavu-here/DejaVuSans.ttf");
  std::vector<std::string> notes;
  EXPECT_EQ(FindFont(s, false, &notes), usual);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_NE(notes[0].find("DOGWATCH_FONT"), std::string::npos);
}

TEST_F(FontLocatorTest, TheSearchPrefersDejaVuThenASansOfTheRightWeight) {
  FontSearch s = Empty();
  Touch("fonts/a/Zapf-Italic.ttf");
  Touch("fonts/b/FreeSans.ttf");
  const fs::path bold = Touch("fonts/b/FreeSans-Bold.ttf");
  Touch("fonts/readme.txt");
  std::vector<std::string> notes;
  EXPECT_EQ(FindFont(s, true, &notes), bold);
  EXPECT_EQ(FindFont(s, false, &notes), root_ / "fonts/b/FreeSans.ttf");
  const fs::path dejavu = Touch("fonts/c/deep/DejaVuSans.ttf");
  EXPECT_EQ(FindFont(s, false, &notes), dejavu);
}

TEST_F(FontLocatorTest, NoFontAtAllMeansNoTextButNoTrouble) {
  std::vector<std::string> notes;
  EXPECT_FALSE(FindFont(Empty(), false, &notes));
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_NE(notes[0].find("text will not be drawn"), std::string::npos);

  FontLibrary fonts(Empty());
  EXPECT_EQ(fonts.Atlas(32.0f, false), nullptr);
  EXPECT_EQ(fonts.Atlas(32.0f, true), nullptr);
  EXPECT_FALSE(fonts.available());
  EXPECT_FALSE(fonts.notes().empty());
}

// A real font's bytes, for tests that damage copies of it; empty where the machine has none.
std::vector<char> RealFontBytes() {
  const auto path = FindFont(FontSearch::FromEnvironment(), false, nullptr);
  if (!path) return {};
  std::ifstream in(*path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Truncated, empty and junk font files: refused with a reason, or opened and drawn from without
// reading past the file. Never a crash.
TEST_F(FontLocatorTest, DamagedFontFilesAreRefusedOrDrawnSafely) {
  const std::vector<char> real = RealFontBytes();
  if (real.empty()) GTEST_SKIP() << "no TrueType font on this machine (install fonts-dejavu-core)";
  auto truncated = [&](size_t n) { return std::vector<char>(real.begin(), real.begin() + static_cast<long>(n)); };
  auto corrupted = [&](size_t from, size_t step) {
    std::vector<char> bytes = real;
    uint32_t x = 12345;
    for (size_t i = from; i < bytes.size(); i += step) {
      x = x * 1664525u + 1013904223u;
      bytes[i] = static_cast<char>(x >> 24);
    }
    return bytes;
  };
  std::vector<char> junk(4096);
  for (size_t i = 0; i < junk.size(); ++i) junk[i] = static_cast<char>(i * 7919 % 251);
  std::vector<char> header = truncated(12);
  header.resize(20000, '\xff');  // a font's header in front of noise

  struct Case {
    const char* what;
    std::vector<char> bytes;
    bool mayLoad;  // whether a file this damaged may still be usable
  };
  const Case cases[] = {
      {"empty", {}, false},
      {"one byte", truncated(1), false},
      {"header only", truncated(12), false},
      {"the table directory cut", truncated(100), false},
      {"cut at 1 KiB", truncated(1024), false},
      {"cut at a tenth", truncated(real.size() / 10), true},
      {"cut at half", truncated(real.size() / 2), true},
      {"one byte short", truncated(real.size() - 1), true},
      {"junk", junk, false},
      {"header then noise", header, false},
      {"every 97th byte changed", corrupted(0, 97), true},
      {"glyph outlines scrambled", corrupted(real.size() / 3, 13), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path file = root_ / "damaged.ttf";
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(c.bytes.data(), static_cast<long>(c.bytes.size()));
    std::string error;
    std::unique_ptr<FontFace> face = FontFace::Load(file, &error);
    if (!face) {
      EXPECT_NE(error.find(file.string()), std::string::npos) << error;
      continue;
    }
    EXPECT_TRUE(c.mayLoad);
    // Whatever opened must draw, measure and kern without trouble.
    for (int pixels : {8, 31, 90}) {
      if (auto atlas = FontAtlas::Bake(*face, pixels)) {
        EXPECT_GE(atlas->pixelHeight(), pixels);
        for (uint32_t cp = FontAtlas::kFirstCodepoint; cp <= FontAtlas::kLastCodepoint; ++cp) {
          EXPECT_TRUE(std::isfinite(atlas->Find(cp).advance + atlas->Kerning(cp, 'V')));
        }
      }
    }
  }
}

// The game has text while any usable font exists: broken files in front of a good one are each
// told once and passed over.
TEST_F(FontLocatorTest, ABrokenFontIsSkippedForTheNextOne) {
  const std::vector<char> real = RealFontBytes();
  if (real.empty()) GTEST_SKIP() << "no TrueType font on this machine (install fonts-dejavu-core)";
  FontSearch s = Empty();
  s.overridePath = Touch("junk/Override.ttf").string();
  std::ofstream(root_ / "no-dejavu-here/DejaVuSans.ttf", std::ios::trunc);  // zero bytes
  fs::create_directories(root_ / "fonts");
  std::ofstream(root_ / "fonts/FreeSans.ttf", std::ios::binary).write(real.data(), static_cast<long>(real.size() / 2 + 1));
  std::ofstream(root_ / "fonts/Zzz.ttf", std::ios::binary).write(real.data(), static_cast<long>(real.size()));
  FontLibrary fonts(s);
  ASSERT_NE(fonts.Atlas(24.0f, false), nullptr);
  EXPECT_TRUE(fonts.available());
  size_t skipped = 0;
  for (const std::string& n : fonts.notes()) skipped += n.find("skipped") != std::string::npos;
  // The junk override and the empty file at least; the half file may pass as usable.
  EXPECT_GE(skipped, 2u);
  EXPECT_LE(skipped, 3u);
}

TEST_F(FontLocatorTest, AFileThatIsNoFontIsToldOnce) {
  FontSearch s = Empty();
  s.overridePath = Touch("broken.ttf").string();
  FontLibrary fonts(s);
  EXPECT_EQ(fonts.Atlas(20.0f, false), nullptr);
  EXPECT_EQ(fonts.Atlas(24.0f, false), nullptr);
  // One line for the regular face, one for the bold when it is asked for.
  EXPECT_EQ(fonts.notes().size(), 1u);
}

TEST(FontLibrary, SizesShareAtlasesWhenClose) {
  struct Case {
    float pixels;
    int baked;
  } cases[] = {{12.2f, 12}, {12.6f, 13}, {47.6f, 48}, {49.0f, 48},       {51.0f, 52},
               {0.0f, 6},   {-3.0f, 6},  {1e9f, 160}, {std::nanf(""), 6}};
  for (const Case& c : cases) EXPECT_EQ(FontLibrary::QuantisedSize(c.pixels), c.baked) << c.pixels;
}

}  // namespace
