// Finding the font at run time, and a game that runs on without one.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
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
