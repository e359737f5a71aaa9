// Pictures painted in code: every name gives a whole picture, painted once.
#include <gtest/gtest.h>

#include "engine/render/PictureLibrary.h"

namespace {
using engine::Picture;
using engine::PictureLibrary;

TEST(PictureLibrary, EveryBuiltInNamePaintsAWholePicture) {
  const auto names = PictureLibrary::Names();
  // A sample of names that must stay in the list; the loop below then checks every name that
  // Names() returns, these included.
  for (const char* expected : {"SoundOn", "SoundOff", "Loading1", "Loading2", "Loading3", "Circle", "Knob"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
  }
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const Picture* p = PictureLibrary::Find(name);
    ASSERT_NE(p, nullptr);
    ASSERT_GT(p->width, 0);
    ASSERT_EQ(p->rgba.size(), static_cast<size_t>(p->width * p->height * 4));
    int opaque = 0, clear = 0;
    // Pixels are four bytes each with alpha last, so the walk starts at byte 3 and steps by 4;
    // half-transparent edge pixels count as neither opaque nor clear.
    for (size_t i = 3; i < p->rgba.size(); i += 4) {
      opaque += p->rgba[i] == 255;
      clear += p->rgba[i] == 0;
    }
    // More than a fiftieth must be solid: a 100 by 100 picture needs at least 201 opaque pixels.
    EXPECT_GT(opaque, p->width * p->height / 50) << "hardly anything painted";
    // rfind with position 0 can match only at the start, so this is a prefix test.
    if (name.rfind("Loading", 0) == 0) {
      EXPECT_EQ(clear, 0) << "a loading picture fills its frame";
    } else {
      EXPECT_GT(clear, 0) << "an icon leaves its background see-through";
    }
    EXPECT_EQ(PictureLibrary::Find(name), p) << "painted once";
  }
}

TEST(PictureLibrary, UnknownAndBrokenPicturesAreNone) {
  EXPECT_EQ(PictureLibrary::Find("NoSuchPicture"), nullptr);
  EXPECT_EQ(PictureLibrary::Find(""), nullptr);
  // A 4 by 4 picture needs 64 bytes and this painter gives 3, so Find must answer null rather than
  // hand out a short buffer.
  PictureLibrary::Register("TestBroken", [] { return Picture{4, 4, std::vector<uint8_t>(3)}; });
  EXPECT_EQ(PictureLibrary::Find("TestBroken"), nullptr);
}

TEST(PictureLibrary, ARegisteredPainterReplacesTheOldPicture) {
  PictureLibrary::Register("TestDot", [] { return Picture{1, 1, {255, 0, 0, 255}}; });
  // Found before the second Register, so that a pointer to the first painting is held while its
  // name gets a new painter.
  const Picture* red = PictureLibrary::Find("TestDot");
  ASSERT_NE(red, nullptr);
  PictureLibrary::Register("TestDot", [] { return Picture{1, 1, {0, 0, 255, 255}}; });
  const Picture* blue = PictureLibrary::Find("TestDot");
  ASSERT_NE(blue, nullptr);
  EXPECT_EQ(blue->rgba[2], 255);
  EXPECT_EQ(red->rgba[0], 255) << "the old picture stays valid for whoever still draws it";
}

TEST(PictureLibrary, LetGoPixelsArePaintedAgainTheSame) {
  const Picture* coin = PictureLibrary::Find("Coin");
  ASSERT_NE(coin, nullptr);
  // A copy, not a reference: ReleasePixels empties the vector behind this same pointer, and the
  // repainted bytes need something to be compared with.
  const std::vector<uint8_t> painted = coin->rgba;
  PictureLibrary::ReleasePixels(coin);
  EXPECT_TRUE(coin->rgba.empty());
  EXPECT_GT(coin->width, 0) << "its size stays";
  EXPECT_EQ(PictureLibrary::Find("Coin"), coin) << "and so does the picture";
  ASSERT_TRUE(PictureLibrary::Repaint(coin));
  EXPECT_TRUE(coin->rgba == painted);

  // A replaced picture, and one made elsewhere, keep their pixels; without any there is nothing
  // to paint them from.
  PictureLibrary::Register("TestSpot", [] { return Picture{1, 1, {255, 0, 0, 255}}; });
  const Picture* old = PictureLibrary::Find("TestSpot");
  PictureLibrary::Register("TestSpot", [] { return Picture{1, 1, {0, 255, 0, 255}}; });
  // The name now paints green, so letting go of the red pixels would lose them for good; the call
  // must leave all four bytes in place.
  PictureLibrary::ReleasePixels(old);
  EXPECT_EQ(old->rgba.size(), 4u);
  const Picture mine{1, 1, {1, 2, 3, 4}};
  PictureLibrary::ReleasePixels(&mine);
  EXPECT_EQ(mine.rgba.size(), 4u);
  // Its size is valid but no painter stands behind it, so Repaint reports false, as it does for
  // null.
  const Picture empty{2, 2, {}};
  EXPECT_FALSE(PictureLibrary::Repaint(&empty));
  EXPECT_FALSE(PictureLibrary::Repaint(nullptr));
}

}  // namespace
