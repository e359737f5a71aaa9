// Text layout with the game's font: kerning, alignment, line breaks and wrapping, and UTF-8.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/render/FontAtlas.h"
#include "engine/render/FontFace.h"
#include "engine/render/FontLocator.h"
#include "engine/render/TextLayout.h"

namespace {
using namespace engine;

// Lays out short texts with a real font and checks pen positions, ink and line widths. The font is
// loaded and its atlas baked at 32 once for the whole suite, then shared by the tests through the
// two static pointers. On a machine without a usable font the pointers stay null and SetUp skips
// each test of the fixture.
class TextLayoutTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    auto path = FindFont(FontSearch::FromEnvironment(), false, nullptr);
    if (!path) return;
    // The static pointers own what release() hands over, and TearDownTestSuite deletes it. If
    // loading fails, face_ is null, nothing is baked and atlas_ stays null too.
    face_ = FontFace::Load(*path, nullptr).release();
    if (face_) atlas_ = FontAtlas::Bake(*face_, 32).release();
  }
  static void TearDownTestSuite() {
    // Reverse order of creation: the atlas goes before the face it was baked from. Deleting a null
    // pointer does nothing, so a suite that found no font ends here without trouble.
    delete atlas_;
    delete face_;
  }
  void SetUp() override {
    // A skip in SetUp keeps the test body from running, which is why the tests and Lay can
    // dereference atlas_ without asking.
    if (!atlas_) GTEST_SKIP() << "no TrueType font on this machine (install fonts-dejavu-core)";
  }
  static TextLayout Lay(std::string_view text, Rect box, HorizontalAlign h = HorizontalAlign::Left,
                        VerticalAlign v = VerticalAlign::Top, bool wrap = false, float scale = 1.0f) {
    TextLayoutOptions o;
    o.box = box;
    o.horizontal = h;
    o.vertical = v;
    o.wrap = wrap;
    o.scale = scale;
    return LayOutText(*atlas_, text, o);
  }
  // The ink's horizontal extent.
  static std::pair<float, float> InkX(const TextLayout& t) {
    // The limits start inverted so that the first glyph replaces both. A layout without glyphs
    // comes back with lo greater than hi.
    float lo = 1e9f, hi = -1e9f;
    for (const auto& g : t.glyphs) lo = std::min(lo, g.min.x), hi = std::max(hi, g.max.x);
    return {lo, hi};
  }
  static inline FontFace* face_ = nullptr;
  static inline FontAtlas* atlas_ = nullptr;
};

TEST_F(TextLayoutTest, KerningPullsPairsTogether) {
  // The sum of the two advances is the width without kerning; the pair must be narrower by more
  // than half a unit, so a rounding difference cannot pass for kerning.
  EXPECT_LT(MeasureLine(*atlas_, "AV"), atlas_->Find('A').advance + atlas_->Find('V').advance - 0.5f);
  EXPECT_FLOAT_EQ(MeasureLine(*atlas_, ""), 0.0f);
}

TEST_F(TextLayoutTest, LinesSitWhereTheAlignmentPutsThem) {
  // The box spans x from 100 to 500. That gives the starts below: 100 on the left, 300 less half
  // the width in the middle, 500 less the whole width on the right.
  const Rect box{{100, 100}, {400, 200}};
  const float width = MeasureLine(*atlas_, "Hello");
  struct Case {
    HorizontalAlign h;
    float expectedStart;
  } cases[] = {
      {HorizontalAlign::Left, 100}, {HorizontalAlign::Centre, 300 - width / 2}, {HorizontalAlign::Right, 500 - width}};
  for (const Case& c : cases) {
    const TextLayout t = Lay("Hello", box, c.h);
    auto [lo, hi] = InkX(t);
    // The ink starts a bearing after the pen and ends within a bearing of the advance.
    EXPECT_NEAR(lo, c.expectedStart, 4.0f) << static_cast<int>(c.h);
    EXPECT_NEAR(hi, c.expectedStart + width, 4.0f) << static_cast<int>(c.h);
  }
}

// Two-line titles start their second line with a space ("Training \n Start"); every line still
// centres on its ink, and a right-aligned line ends its ink at the edge.
TEST_F(TextLayoutTest, CentredLinesGoByTheirInk) {
  // The box spans x from 100 to 700, so centred ink has its middle at 400 and right-aligned ink
  // ends at 700.
  const Rect box{{100, 100}, {600, 300}};
  const float a = atlas_->ascent();
  struct Case {
    const char* text;
    size_t lines;
  } cases[] = {{"Training \n Start", 2}, {"Training \n End!", 2}, {"  Go  ", 1}, {"Sucess", 1}};
  for (const Case& c : cases) {
    for (HorizontalAlign h : {HorizontalAlign::Centre, HorizontalAlign::Right}) {
      const TextLayout t = Lay(c.text, box, h, VerticalAlign::Middle);
      ASSERT_EQ(t.baselines.size(), c.lines) << c.text;
      for (size_t li = 0; li < c.lines; ++li) {
        float lo = 1e9f, hi = -1e9f;
        for (const auto& g : t.glyphs) {
          // A glyph belongs to the line whose baseline lies under the middle of its box.
          const float mid = (g.min.y + g.max.y) * 0.5f;
          if (mid > t.baselines[li] - a * 0.3f && mid < t.baselines[li] + a) lo = std::min(lo, g.min.x), hi = std::max(hi, g.max.x);
        }
        // A line that no glyph was matched to keeps the inverted limits and fails here, before
        // they are used as positions.
        ASSERT_LT(lo, hi) << c.text << " line " << li;
        if (h == HorizontalAlign::Centre) {
          EXPECT_NEAR((lo + hi) * 0.5f, 400.0f, 0.5f) << c.text << " line " << li;
        }
        if (h == HorizontalAlign::Right) {
          EXPECT_NEAR(hi, 700.0f, 0.5f) << c.text << " line " << li;
        }
      }
    }
  }
}

TEST_F(TextLayoutTest, BlocksSitWhereTheVerticalAlignmentPutsThem) {
  const Rect box{{0, 100}, {400, 300}};  // y from 100 to 400
  const float a = atlas_->ascent(), d = atlas_->descent(), step = atlas_->lineAdvance();
  const TextLayout top = Lay("one\ntwo", box, HorizontalAlign::Left, VerticalAlign::Top);
  ASSERT_EQ(top.baselines.size(), 2u);
  // y grows upwards: the first baseline hangs one ascent below the top edge at 400, and the next
  // line has the smaller y.
  EXPECT_FLOAT_EQ(top.baselines[0], 400 - a);
  EXPECT_FLOAT_EQ(top.baselines[0] - top.baselines[1], step);
  const TextLayout bottom = Lay("one\ntwo", box, HorizontalAlign::Left, VerticalAlign::Bottom);
  // The descent is a positive distance, so the last baseline stands that far above the bottom edge
  // at 100.
  EXPECT_FLOAT_EQ(bottom.baselines[1], 100 + d);
  const TextLayout middle = Lay("one\ntwo", box, HorizontalAlign::Left, VerticalAlign::Middle);
  // The block from the first line's ascent to the last line's descent is centred.
  EXPECT_NEAR((middle.baselines[0] + a + middle.baselines[1] - d) / 2, 250.0f, 1e-3f);
  // Two lines are one step apart, so the block is one step high plus the ascent above the first
  // baseline and the descent below the last.
  EXPECT_FLOAT_EQ(middle.size.y, step + a + d);
}

TEST_F(TextLayoutTest, LineBreaksCountEmptyLines) {
  // Two breaks in a row make three lines; the empty middle one has a baseline but no glyphs.
  EXPECT_EQ(Lay("a\n\nb", {{0, 0}, {100, 100}}).baselines.size(), 3u);
  EXPECT_EQ(Lay("", {{0, 0}, {100, 100}}).glyphs.size(), 0u);
  EXPECT_EQ(Lay("a b", {{0, 0}, {100, 100}}).glyphs.size(), 2u) << "spaces have no quad";
}

TEST_F(TextLayoutTest, WrappingKeepsLinesInsideTheBox) {
  const Rect box{{0, 0}, {200, 400}};
  const TextLayout t = Lay("Tap the citizen in the red cap before the time runs out", box, HorizontalAlign::Left,
                           VerticalAlign::Top, true);
  // Also keeps the loop below from passing on an empty list.
  EXPECT_GT(t.lineWidths.size(), 2u);
  for (float w : t.lineWidths) EXPECT_LE(w, 200.0f);
  // A word wider than the box keeps its own line whole rather than being cut.
  const TextLayout longWord =
      Lay("Supercalifragilistic word", {{0, 0}, {120, 400}}, HorizontalAlign::Left, VerticalAlign::Top, true);
  ASSERT_EQ(longWord.lineWidths.size(), 2u);
  // Each width equals that of the word measured alone, so the space at the break counts towards
  // neither line.
  EXPECT_FLOAT_EQ(longWord.lineWidths[0], MeasureLine(*atlas_, "Supercalifragilistic"));
  EXPECT_FLOAT_EQ(longWord.lineWidths[1], MeasureLine(*atlas_, "word"));
}

TEST_F(TextLayoutTest, ScaleAndSnapping) {
  const TextLayout one = Lay("Score 120", {{0, 0}, {1000, 100}});
  const TextLayout two =
      Lay("Score 120", {{0, 0}, {1000, 100}}, HorizontalAlign::Left, VerticalAlign::Top, false, 2.0f);
  EXPECT_NEAR(two.lineWidths[0], 2.0f * one.lineWidths[0], 1e-3f);
  TextLayoutOptions o;
  // The top edge is at 0.3 + 77.1 = 77.4, off the whole pixels, so that a whole baseline points to
  // the snapping.
  o.box = {{0.3f, 0.3f}, {301.7f, 77.1f}};
  o.snap = true;
  const TextLayout snapped = LayOutText(*atlas_, "Gold 40", o);
  EXPECT_EQ(snapped.baselines[0], std::round(snapped.baselines[0]));
}

TEST_F(TextLayoutTest, CharactersTheAtlasLacksShowAsQuestionMarks) {
  // Three bytes that decode to the single character U+2603, hence one glyph and not three.
  const TextLayout snowman = Lay("\xE2\x98\x83", {{0, 0}, {100, 100}});
  const TextLayout question = Lay("?", {{0, 0}, {100, 100}});
  ASSERT_EQ(snowman.glyphs.size(), 1u);
  EXPECT_EQ(snowman.glyphs[0].uvMin, question.glyphs[0].uvMin);
}

TEST(Utf8, DecodesWhatItCanAndMarksWhatItCannot) {
  struct Case {
    const char* text;
    std::vector<uint32_t> expected;
  } cases[] = {
      {"A", {'A'}},
      {"\xC3\xA9", {0xE9}},
      {"\xE2\x82\xAC", {0x20AC}},
      {"\xF0\x9F\x98\x80", {0x1F600}},
      {"\xC3", {0xFFFD}},                    // cut short at the end
      {"\x80", {0xFFFD}},                    // a stray continuation byte
      {"a\xC3(b", {'a', 0xFFFD, '(', 'b'}},  // a broken sequence costs one character
  };
  // In the second case 0xC3 gives its low bits 0x03, shifted by six to 0xC0, and 0xA9 adds 0x29,
  // which makes 0xE9. In the last case '(' is no continuation byte, so it is kept as a character
  // of its own after the mark.
  for (const Case& c : cases) EXPECT_EQ(DecodeUtf8(c.text), c.expected) << c.text;
}

TEST(FontFace, ABrokenFileIsRefusedWithAReason) {
  std::string error;
  EXPECT_EQ(FontFace::FromBytes({'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't', '!', '!', '!'}, &error), nullptr);
  EXPECT_NE(error.find("not a TrueType font"), std::string::npos);
  EXPECT_EQ(FontFace::FromBytes({}, &error), nullptr);
  // The error string is reused, but the earlier calls were never given this path, so finding it
  // below shows that Load wrote its own message.
  EXPECT_EQ(FontFace::Load("/nonexistent/font.ttf", &error), nullptr);
  EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos);
}

}  // namespace
