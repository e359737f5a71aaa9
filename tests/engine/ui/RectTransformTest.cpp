// Widget layout on screens of different shapes, and converting screen points to widget points.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "engine/core/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "support/Harness.h"

namespace {

using engine::Canvas;
using engine::CanvasMode;
using engine::Rect;
using engine::RectTransform;

void ExpectRect(const Rect& r, glm::vec2 min, glm::vec2 size, const std::string& what) {
  EXPECT_NEAR(r.min.x, min.x, 1e-3f) << what;
  EXPECT_NEAR(r.min.y, min.y, 1e-3f) << what;
  EXPECT_NEAR(r.size.x, size.x, 1e-3f) << what;
  EXPECT_NEAR(r.size.y, size.y, 1e-3f) << what;
}

void ExpectVec(glm::vec2 v, glm::vec2 expected, const std::string& what) {
  EXPECT_NEAR(v.x, expected.x, 1e-2f) << what;
  EXPECT_NEAR(v.y, expected.y, 1e-2f) << what;
}

TEST(RectTransformTest, LayoutFollowsAnchorsAndPivotOnEveryScreen) {
  // 16:9 is the reference itself; 19.5:9 gains canvas width, 4:3 gains canvas height.
  struct Screen {
    const char* name;
    glm::vec2 size;
    float scale;
    // The screen size divided by the scale, which is the smaller of the two ratios to 1280x720.
    // For 2340x1080 the ratios are about 1.83 and 1.5, so 1.5 gives a canvas of 1560x720.
    glm::vec2 canvas;
  };
  const Screen screens[] = {
      {"16:9", {1280, 720}, 1.0f, {1280, 720}},
      {"19.5:9", {2340, 1080}, 1.5f, {1560, 720}},
      {"4:3", {1024, 768}, 0.8f, {1280, 960}},
  };
  for (const Screen& sc : screens) {
    testing_support::Harness h;
    h.engine.setScreenSize(sc.size);
    RectTransform *corner = nullptr, *badge = nullptr, *panel = nullptr;
    h.Load([&](engine::Scene& s) {
      engine::Object& root = s.CreateObject("Canvas");
      root.AddComponent<Canvas>();
      // Bottom-right button, 20 units in from both edges.
      engine::Object& btn = s.CreateObject("Corner", &root);
      // Size, position, anchor, pivot. Anchor and pivot are both the bottom-right corner, so the
      // left edge lies 20 + 200 units in from the canvas's right: x = 1340 on the 1560-wide
      // canvas.
      corner = &btn.AddComponent<RectTransform>(glm::vec2(200, 100), glm::vec2(-20, 20), glm::vec2(1, 0), glm::vec2(1, 0));
      // A badge on the button's top edge, under a grouping object that is no widget.
      engine::Object& group = s.CreateObject("Group", &btn);
      // The group has no rectangle, so the badge is laid out against the button. Its anchor is
      // (100, 100) from the button's corner; 10 up and half its own width left gives the (75, 110)
      // expected below.
      badge = &s.CreateObject("Badge", &group).AddComponent<RectTransform>(glm::vec2(50, 50), glm::vec2(0, 10),
                                                                            glm::vec2(0.5f, 1), glm::vec2(0.5f, 0));
      // A panel filling the canvas with a 20-unit margin.
      panel = &s.CreateObject("Panel", &root).AddComponent<RectTransform>();
      panel->Stretch();
      // On a stretched widget this is added to the parent's size: 1280 - 40 = 1240, which leaves
      // 20 on either side.
      panel->sizeDelta = glm::vec2(-40, -40);
    });
    const std::string at = sc.name;
    const glm::vec2 cornerMin(sc.canvas.x - 220, 20);
    ExpectRect(corner->canvasRect(), cornerMin, {200, 100}, at + " corner");
    ExpectRect(corner->screenRect(), cornerMin * sc.scale, glm::vec2(200, 100) * sc.scale, at + " corner on screen");
    // rect() has the pivot as its origin, so a pivot on the right edge puts the width between -200
    // and 0.
    ExpectRect(corner->rect(), {-200, 0}, {200, 100}, at + " corner about its pivot");
    ExpectRect(badge->canvasRect(), cornerMin + glm::vec2(75, 110), {50, 50}, at + " badge");
    ExpectRect(panel->canvasRect(), {20, 20}, sc.canvas - glm::vec2(40), at + " panel");

    // SetSize takes the final size, not a difference from the parent, and the panel stays centred:
    // its corner is (490, 260) on 1280x720.
    panel->SetSize({300, 200});
    ExpectRect(panel->canvasRect(), sc.canvas * 0.5f - glm::vec2(150, 100), {300, 200}, at + " panel resized");
    // Added to the canvas size this would give -10 on both axes; the size must stop at zero.
    panel->sizeDelta = -sc.canvas - glm::vec2(10);  // margins wider than the canvas
    EXPECT_EQ(panel->size(), glm::vec2(0)) << at;
  }
}

TEST(RectTransformTest, OverlayPointsAreRelativeToThePivot) {
  for (glm::vec2 screen : {glm::vec2(1280, 720), glm::vec2(2340, 1080)}) {
    testing_support::Harness h;
    h.engine.setScreenSize(screen);
    RectTransform* w = nullptr;
    h.Load([&](engine::Scene& s) {
      engine::Object& root = s.CreateObject("Canvas");
      root.AddComponent<Canvas>();
      w = &s.CreateObject("Widget", &root).AddComponent<RectTransform>(glm::vec2(200, 100), glm::vec2(0, 0));
    });
    const float scale = Canvas::ScaleFor(screen, {1280, 720});
    const glm::vec2 centre = screen * 0.5f;
    // A value no check below expects, so a conversion that reports success without writing its
    // result is caught.
    glm::vec2 local(-1);
    // No camera is needed, and a point far off the widget still converts.
    ASSERT_TRUE(w->ScreenPointToLocalPoint(centre + glm::vec2(50, 20) * scale, nullptr, &local));
    ExpectVec(local, {50, 20}, "inside");
    ASSERT_TRUE(w->ScreenPointToLocalPoint({0, 0}, nullptr, &local));
    // Pixels from the pivot become canvas units: on 2340x1080 that is (-1170, -540) / 1.5 = (-780,
    // -360).
    ExpectVec(local, -centre / scale, "screen corner");
    ExpectVec(*w->LocalPointToScreenPoint({100, -50}), centre + glm::vec2(100, -50) * scale, "back to the screen");
    // Half the widget's size is exactly its top-right corner, and the edge counts as inside; one
    // unit further right does not.
    EXPECT_TRUE(w->ContainsScreenPoint(centre + glm::vec2(100, 50) * scale));
    EXPECT_FALSE(w->ContainsScreenPoint(centre + glm::vec2(101, 0) * scale));
  }
}

// The camera sits at the origin and casts a ray along its axis at the panel's plane. Either face
// of the panel will do, but a plane behind the camera or parallel to the ray gives no point.
TEST(RectTransformTest, WorldSpacePointsNeedARayThatMeetsThePanel) {
  struct Case {
    const char* name;
    float cameraYaw;
    glm::vec3 panelAt;
    float panelYaw;
    bool converts;
  };
  const Case cases[] = {
      {"in front", 0, {0, 0, 10}, 0, true},
      {"seen from its back", 0, {0, 0, 10}, 180, true},
      {"camera turned away", 180, {0, 0, 10}, 0, false},
      {"behind the camera", 0, {0, 0, -10}, 0, false},
      {"edge on", 0, {0, 0, 10}, 90, false},
  };
  for (const Case& c : cases) {
    testing_support::Harness h;
    RectTransform* w = nullptr;
    engine::Camera* cam = nullptr;
    h.Load([&](engine::Scene& s) {
      engine::Object& eye = s.CreateObject("Camera");
      eye.transform().setEulerAngles({0, c.cameraYaw, 0});
      cam = &eye.AddComponent<engine::Camera>();
      engine::Object& panel = s.CreateObject("Panel");
      panel.transform().setPosition(c.panelAt);
      panel.transform().setEulerAngles({0, c.panelYaw, 0});
      auto& canvas = panel.AddComponent<Canvas>(CanvasMode::WorldSpace);
      // The stretched bar takes this size, so it reaches 2 units sideways and 1 up and down from
      // its centre, and the (1.5, -0.5) used below lies on it.
      canvas.referenceSize = {4, 2};
      w = &s.CreateObject("Bar", &panel).AddComponent<RectTransform>();
      w->Stretch();
    });
    // A marker: a failed conversion must leave the caller's value as it was.
    glm::vec2 local(7, 7);
    // Through the screen's centre: the camera's own axis.
    EXPECT_EQ(w->ScreenPointToLocalPoint({640, 360}, cam, &local), c.converts) << c.name;
    if (!c.converts) {
      EXPECT_EQ(local, glm::vec2(7, 7)) << c.name << ": untouched on failure";
      continue;
    }
    ExpectVec(local, {0, 0}, c.name);
    // A point off the axis goes to the screen and comes back, with the canvas's own camera.
    const auto screen = w->LocalPointToScreenPoint({1.5f, -0.5f});
    ASSERT_TRUE(screen) << c.name;
    ASSERT_TRUE(w->ScreenPointToLocalPoint(*screen, nullptr, &local)) << c.name;
    ExpectVec(local, {1.5f, -0.5f}, c.name);
  }
}

TEST(RectTransformTest, WorldSpaceWithoutAnyCameraFails) {
  testing_support::Harness h;
  RectTransform* w = nullptr;
  h.Load([&](engine::Scene& s) {
    engine::Object& panel = s.CreateObject("Panel");
    panel.AddComponent<Canvas>(CanvasMode::WorldSpace);
    w = &s.CreateObject("Bar", &panel).AddComponent<RectTransform>();
  });
  // The call has to fail before it writes, so a null result pointer is acceptable here. The
  // rectangle query has no way to report failure and answers with a zero size.
  EXPECT_FALSE(w->ScreenPointToLocalPoint({640, 360}, nullptr, nullptr));
  EXPECT_FALSE(w->LocalPointToScreenPoint({0, 0}));
  EXPECT_EQ(w->screenRect().size, glm::vec2(0));
}

}  // namespace
