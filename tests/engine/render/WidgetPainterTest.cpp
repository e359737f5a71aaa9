// What the widgets turn into: quads where the layout puts them, at the screen's scale.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Camera.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/PictureLibrary.h"
#include "engine/render/WidgetPainter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextMesh.h"
#include "support/Harness.h"

namespace {
using namespace engine;

// The screen rectangle covered by quads [first, first + count).
Rect Bounds(const QuadList& q, size_t first, size_t count) {
  // Inverted limits, replaced by the first vertex. The range must hold at least one quad, or the
  // size comes out negative.
  glm::vec2 lo(1e9f), hi(-1e9f);
  // Each quad is four vertices in a row: Bounds(q, 1, 1) reads vertices 4 to 7. Only x and y
  // count, so quads in the world are measured as seen along z.
  for (size_t i = first * 4; i < (first + count) * 4; ++i) {
    lo = glm::min(lo, glm::vec2(q.vertices()[i].position));
    hi = glm::max(hi, glm::vec2(q.vertices()[i].position));
  }
  return Rect{lo, hi - lo};
}

size_t CountKind(const QuadList& q, QuadTexture::Kind kind) {
  size_t n = 0;
  // The kind is stored in the vertices as a float, and the first corner speaks for its quad. The
  // comparison adds one or zero.
  for (size_t i = 0; i < q.vertices().size(); i += 4) n += q.vertices()[i].kind == static_cast<float>(kind);
  return n;
}

// Builds widgets in the harness's scene, paints them into a list of quads and reads the vertices
// back. Tests call h_.Load first and then add objects to the scene it gives, or let the load
// function create them.
class WidgetPainterTest : public ::testing::Test {
 protected:
  Object& Canvas() {
    Object& c = h_.scene().CreateObject("Canvas");
    // Inside this class the plain name Canvas means the method, so the component needs its
    // namespace.
    c.AddComponent<engine::Canvas>();
    return c;
  }
  Object& Widget(Object& parent, const char* name, glm::vec2 size, glm::vec2 centre) {
    Object& o = h_.scene().CreateObject(name, &parent);
    // With these last two arguments the centre is measured from the screen's lower left corner:
    // size {200, 40} at {200, 120} covers (100, 100) to (300, 140).
    o.AddComponent<RectTransform>(size, centre, glm::vec2(0.0f), glm::vec2(0.5f));
    return o;
  }
  // Starts from an empty list each time, so quad numbers count from zero and a test can compare
  // two paints.
  QuadList Paint() {
    QuadList q;
    painter_.PaintOverlays(h_.scene(), q);
    return q;
  }
  // Asks the same library the painter draws from, so a test that goes on will have glyphs to look
  // at.
  bool HaveFont() { return fonts_.Atlas(32.0f, false) != nullptr; }

  testing_support::Harness h_;
  FontLibrary fonts_;
  // Must stay below fonts_: members are initialised in the order they are declared, and the
  // painter is given the library.
  WidgetPainter painter_{fonts_};
};

TEST_F(WidgetPainterTest, SliderFillsFromTheStartEdgeOfItsDirection) {
  struct Case {
    SliderDirection direction;
    Rect fill;  // for a bar from (100, 100) to (300, 140) at a quarter
  } cases[] = {
      {SliderDirection::LeftToRight, {{100, 100}, {50, 40}}},
      {SliderDirection::RightToLeft, {{250, 100}, {50, 40}}},
      {SliderDirection::BottomToTop, {{100, 100}, {200, 10}}},
      {SliderDirection::TopToBottom, {{100, 130}, {200, 10}}},
  };
  h_.Load([](Scene&) {});
  Object& bar = Widget(Canvas(), "Bar", {200, 40}, {200, 120});
  // 2 on a range from 0 to 8 is a quarter, so the fill is 50 of the 200 across or 10 of the 40 up.
  // From the right it starts at 300 - 50 = 250, from the top at 140 - 10 = 130.
  auto& slider = bar.AddComponent<Slider>(0.0f, 8.0f, 2.0f);
  for (const Case& c : cases) {
    slider.direction = c.direction;
    const QuadList q = Paint();
    // The track is painted first and the fill over it; stopping here on a wrong count keeps Bounds
    // from reading past the list.
    ASSERT_EQ(q.quadCount(), 2u);
    const Rect track = Bounds(q, 0, 1), fill = Bounds(q, 1, 1);
    EXPECT_EQ(track.min, glm::vec2(100, 100));
    EXPECT_EQ(fill.min, c.fill.min) << static_cast<int>(c.direction);
    EXPECT_EQ(fill.size, c.fill.size) << static_cast<int>(c.direction);
  }
  slider.SetValue(0.0f);
  EXPECT_EQ(Paint().quadCount(), 1u) << "an empty bar has no fill";
}

TEST_F(WidgetPainterTest, ImagesShowTheirPictureOrTheirColour) {
  h_.Load([](Scene&) {});
  Object& canvas = Canvas();
  Widget(canvas, "Icon", {200, 100}, {200, 200}).AddComponent<Image>("Circle").preserveAspect = true;
  Widget(canvas, "Unknown", {50, 50}, {500, 500}).AddComponent<Image>("NoSuchPicture", glm::vec4(0, 1, 0, 1));
  Object& hidden = Widget(canvas, "Hidden", {50, 50}, {600, 600});
  hidden.AddComponent<Image>(glm::vec4(1, 0, 0, 1));
  // An inactive object must add no quad, which the count of two checks.
  hidden.SetActive(false);
  const QuadList q = Paint();
  ASSERT_EQ(q.quadCount(), 2u);
  // The round picture keeps its shape inside the wide rectangle, in the middle of it.
  EXPECT_EQ(Bounds(q, 0, 1).min, glm::vec2(150, 150));
  // The rectangle runs from (100, 150) to (300, 250). Its height limits the round picture to 100
  // across, which leaves 50 free on either side.
  EXPECT_EQ(Bounds(q, 0, 1).size, glm::vec2(100, 100));
  EXPECT_EQ(q.vertices()[0].kind, static_cast<float>(QuadTexture::Kind::Picture));
  EXPECT_EQ(q.vertices()[4].kind, static_cast<float>(QuadTexture::Kind::Solid)) << "an unknown name shows the colour";
  EXPECT_EQ(q.vertices()[4].colour, glm::vec4(0, 1, 0, 1));
}

TEST_F(WidgetPainterTest, AButtonIsARoundedPanelWithALipAndItsCaption) {
  if (!HaveFont()) GTEST_SKIP() << "no font";
  h_.Load([](Scene&) {});
  Object& o = Widget(Canvas(), "StartBtn", {220, 80}, {640, 100});
  o.AddComponent<Image>(glm::vec4(0.2f, 0.7f, 0.3f, 1.0f));
  auto& button = o.AddComponent<Button>();
  o.AddComponent<Label>("Start", 40.0f, glm::vec4(1.0f));
  QuadList q = Paint();
  // Two quads for lip and panel and more than four for the caption, so the fixed vertex numbers
  // below exist.
  ASSERT_GT(q.quadCount(), 2u + 4u);
  EXPECT_GT(q.vertices()[0].radius, 0.0f);
  EXPECT_LT(q.vertices()[0].colour.g, q.vertices()[4].colour.g) << "the lip under the panel is darker";
  // Quad 1 is the panel itself, filling the widget's rectangle: 640 - 110 = 530 and 100 - 40 = 60.
  EXPECT_EQ(Bounds(q, 1, 1).min, glm::vec2(530, 60));
  EXPECT_EQ(CountKind(q, QuadTexture::Kind::Glyphs), 5u);
  // The caption is centred on the button, inside it.
  const Rect text = Bounds(q, 2, q.quadCount() - 2);
  EXPECT_NEAR(text.centre().x, 640.0f, 2.0f);
  EXPECT_NEAR(text.centre().y, 100.0f, 4.0f);

  button.interactable = false;
  // The list is a snapshot, so the change shows only after painting again.
  q = Paint();
  // Image and label both have an alpha of 1, so the tint's own alpha is expected on each.
  EXPECT_FLOAT_EQ(q.vertices()[4].colour.a, button.disabledTint.a);
  EXPECT_FLOAT_EQ(q.vertices().back().colour.a, button.disabledTint.a) << "the caption fades with it";
}

TEST_F(WidgetPainterTest, TextScalesWithTheScreenAndIsBakedForIt) {
  if (!HaveFont()) GTEST_SKIP() << "no font";
  h_.Load([](Scene&) {});
  auto& label =
      Widget(Canvas(), "Title", {600, 100}, {640, 600}).AddComponent<Label>("Dogwatch", 50.0f, glm::vec4(1.0f));
  label.outline = true;
  const QuadList small = Paint();
  // The checks below expect this screen to double both the size and the position of the text.
  h_.engine.setScreenSize({2560, 1440});
  const QuadList large = Paint();
  // 72 quads in all: 64 for the rim and then the 8 letters, which is why the bounds below start at
  // quad 64.
  ASSERT_EQ(small.quadCount(), 8u * 9u) << "eight letters, each with eight rim copies under it";
  ASSERT_EQ(large.quadCount(), small.quadCount());
  // The letters themselves come last, over their rim.
  const Rect a = Bounds(small, 64, 8), b = Bounds(large, 64, 8);
  // The large text comes from another atlas, so its width is only nearly double.
  EXPECT_NEAR(b.width(), 2.0f * a.width(), 3.0f);
  EXPECT_NEAR(b.centre().x, 2.0f * a.centre().x, 2.0f);
  EXPECT_NE(small.runs()[0].texture, large.runs()[0].texture) << "a bigger atlas for bigger text";
}

TEST_F(WidgetPainterTest, TextIsDrawnFromAnAtlasThatHoldsItsCharacters) {
  if (!HaveFont()) GTEST_SKIP() << "no font";
  h_.Load([](Scene&) {});
  Object& canvas = Canvas();
  Widget(canvas, "Plain", {600, 100}, {640, 600}).AddComponent<Label>("Cafe", 40.0f, glm::vec4(1.0f));
  Widget(canvas, "Accented", {600, 100}, {640, 300}).AddComponent<Label>("Caf\xC3\xA9", 40.0f, glm::vec4(1.0f));
  const QuadList q = Paint();
  // Four letters in each text: the two bytes at the end of the second make one character.
  ASSERT_EQ(q.quadCount(), 8u);
  ASSERT_EQ(q.runs().size(), 2u) << "one atlas for each text";
  // The cast relies on this run being text, whose texture source is the atlas it was drawn from.
  const auto* accented = static_cast<const FontAtlas*>(q.runs()[1].texture.source);
  EXPECT_TRUE(accented->Has(0xE9));
  // The last quad is the accented letter, from a glyph of its own, not the fallback's (its last
  // corner is the glyph's top left).
  const Glyph& e = accented->Find(0xE9);
  EXPECT_EQ(q.vertices().back().uv, glm::vec2(e.uvMin.x, e.uvMax.y));
  // Without this the check above would also hold if Find had answered with the fallback glyph.
  EXPECT_NE(e.uvMin, accented->Find(FontAtlas::kFallback).uvMin);
  // Both atlases have the same height, so it is the characters that set them apart and not the
  // size.
  EXPECT_EQ(static_cast<const FontAtlas*>(q.runs()[0].texture.source)->pixelHeight(), accented->pixelHeight());
}

TEST_F(WidgetPainterTest, TextMeshStandsOnItsObjectFacingAlongPlusZ) {
  if (!HaveFont()) GTEST_SKIP() << "no font";
  h_.Load([](Scene& s) {
    Object& cam = s.CreateObject("Camera");
    cam.AddComponent<Camera>();
    cam.transform().setPosition({0, 0, -10});
    Object& counter = s.CreateObject("Counter");
    counter.transform().setPosition({3, 2, 0});
    counter.AddComponent<TextMesh>("12", 64.0f, glm::vec4(1, 0, 0, 1)).characterSize = 1.0f;
  });
  QuadList q;
  // Main is dereferenced unchecked; the camera created in the load function is what makes that
  // valid.
  painter_.PaintWorld(h_.scene(), *Camera::Main(h_.scene()), {1280, 720}, q);
  ASSERT_EQ(q.quadCount(), 2u);
  const Rect r = Bounds(q, 0, 2);
  EXPECT_NEAR(r.centre().x, 3.0f, 0.1f);
  EXPECT_NEAR(r.centre().y, 2.0f, 0.15f);
  EXPECT_NEAR(r.height(), 0.64f, 0.08f) << "digits stand about two thirds of a line tall";
  // Read left to right by a camera looking along +z: the '1' lies left of the '2'.
  EXPECT_LT(Bounds(q, 0, 1).centre().x, Bounds(q, 1, 1).centre().x);
  // The text lies flat in its object's own plane, here z = 0.
  EXPECT_EQ(q.vertices()[0].position.z, 0.0f);
}

// A count that spins is never read mirrored: turned away from the camera, it is drawn from its
// other face, so the first digit still shows on the left as the camera sees it.
TEST_F(WidgetPainterTest, TextMeshTurnedAwayFromTheCameraReadsTheRightWayRound) {
  if (!HaveFont()) GTEST_SKIP() << "no font";
  h_.Load([](Scene& s) {
    Object& cam = s.CreateObject("Camera");
    cam.AddComponent<Camera>();
    cam.transform().setPosition({0, 0, -10});
    s.CreateObject("Counter").AddComponent<TextMesh>("12", 64.0f, glm::vec4(1, 0, 0, 1)).characterSize = 1.0f;
  });
  Object& counter = *h_.scene().Find("Counter");
  const Transform& eye = Camera::Main(h_.scene())->object().transform();
  // At 120, 180 and 240 degrees the text faces away, at the others towards the camera. 90 and 270
  // are left out: edge on, both digits fall on the same spot along the camera's right and neither
  // is left of the other.
  for (const float turn : {0.0f, 60.0f, 120.0f, 180.0f, 240.0f, 300.0f}) {
    SCOPED_TRACE(turn);
    counter.transform().setEulerAngles({0, turn, 0});
    QuadList q;
    painter_.PaintWorld(h_.scene(), *Camera::Main(h_.scene()), {1280, 720}, q);
    ASSERT_EQ(q.quadCount(), 2u);
    // Where the digits' middles lie along the camera's right.
    const glm::vec3 a = (q.vertices()[0].position + q.vertices()[2].position) * 0.5f;
    // Corners 0 and 2 of a quad lie opposite each other, so their midpoint is its middle; the
    // second digit's corners start at vertex 4.
    const glm::vec3 b = (q.vertices()[4].position + q.vertices()[6].position) * 0.5f;
    // The camera's position need not be subtracted, as it would shift both products by the same
    // amount.
    EXPECT_LT(glm::dot(a, eye.right()), glm::dot(b, eye.right())) << "the '1' left of the '2'";
  }
}

}  // namespace
