// The joystick: pad points to stick deflection and knob placement, holding and letting go.
#include <gtest/gtest.h>

#include "control/CameraMoveControl.h"
#include "engine/core/Camera.h"
#include "engine/log/Log.h"
#include "state/DataCenter.h"
#include "support/Harness.h"
#include "StickPad.h"

namespace {

using control_testing::StickPad;

constexpr float kTolerance = 1e-4f;

class JoystickTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SetLogToStderr(false);
    DataCenter = SharedState{};
  }
  void TearDown() override { DataCenter = SharedState{}; }

  void Build() {
    h.Load([this](engine::Scene& s) { pad.Build(s); });
    h.Frames(1);
  }
  glm::vec2 stick() const { return {pad.control->GetHorizontalValue(), pad.control->GetVerticalValue()}; }

  testing_support::Harness h;
  StickPad pad;
};

void ExpectNear(glm::vec2 actual, glm::vec2 expected, const char* what, const char* name) {
  EXPECT_NEAR(actual.x, expected.x, kTolerance) << what << ": " << name;
  EXPECT_NEAR(actual.y, expected.y, kTolerance) << what << ": " << name;
}

TEST_F(JoystickTest, PadPointsGiveADeflectionOfAtMostOneAndPlaceTheKnob) {
  Build();
  const float w = StickPad::kSize.x, h3 = StickPad::kSize.y / 3;
  struct Case {
    const char* name;
    glm::vec2 point;  // fractions of the pad's size from its pivot
    glm::vec2 stick;
    glm::vec2 knob;
  };
  const Case cases[] = {
      {"half the width right is a full deflection", {0.5f, 0}, {1, 0}, {w / 3, 0}},
      {"half the height up is only three quarters", {0, 0.5f}, {0, 0.75f}, {0, StickPad::kSize.y / 4}},
      {"the top-right corner stops on the ellipse", {1, 1}, {0.8f, 0.6f}, {0.8f * w / 3, 0.6f * h3}},
      {"a pull just short of full keeps its length", {-0.35f, -0.4f}, {-0.7f, -0.6f}, {-0.7f * w / 3, -0.6f * h3}},
      {"far off the pad to the left", {-3, 0}, {-1, 0}, {-w / 3, 0}},
  };
  for (const Case& c : cases) {
    pad.Hold(h, c.point);
    EXPECT_TRUE(DataCenter.isPointOn) << c.name;
    ExpectNear(stick(), c.stick, "stick", c.name);
    EXPECT_EQ(pad.control->inputVector().z, 0.0f) << c.name;
    ExpectNear(pad.knob(), c.knob, "knob", c.name);
    pad.Up(h, c.point);
  }
}

TEST_F(JoystickTest, APressSteersAtOnceAndAReleaseAnywhereCentresEverything) {
  Build();
  pad.Down(h, {0.25f, 0});  // no movement after the press
  EXPECT_TRUE(DataCenter.isPointOn);
  ExpectNear(stick(), {0.5f, 0}, "stick", "press");
  ExpectNear(pad.knob(), {StickPad::kSize.x / 6, 0}, "knob", "press");

  pad.Move(h, {2, 4});   // dragged far off the pad ...
  pad.Up(h, {2, 4});     // ... and let go there
  EXPECT_FALSE(DataCenter.isPointOn);
  EXPECT_EQ(pad.control->inputVector(), glm::vec3(0.0f));
  EXPECT_EQ(pad.knob(), glm::vec2(0.0f));
  EXPECT_EQ(CameraMoveControl::CMC.get(), pad.control);
}

// A pad on a world-space panel: a point whose ray from the event's camera misses the panel's
// plane cannot be converted, and the stick and knob stay as they were.
TEST(JoystickOnAPanelTest, AFailedConversionLeavesStickAndKnobAsTheyWere) {
  engine::SetLogToStderr(false);
  DataCenter = SharedState{};
  testing_support::Harness h;
  CameraMoveControl* control = nullptr;
  engine::RectTransform* knob = nullptr;
  engine::Camera *front = nullptr, *away = nullptr;
  h.Load([&](engine::Scene& s) {
    engine::Object& panel = s.CreateObject("Panel");
    panel.AddComponent<engine::Canvas>(engine::CanvasMode::WorldSpace).referenceSize = {4, 4};
    engine::Object& stick = s.CreateObject("Joystick", &panel);
    stick.AddComponent<engine::RectTransform>(glm::vec2(2, 2), glm::vec2(0, 0));
    stick.AddComponent<engine::Image>("pad");
    control = &stick.AddComponent<CameraMoveControl>();
    engine::Object& k = s.CreateObject("Knob", &stick);
    knob = &k.AddComponent<engine::RectTransform>(glm::vec2(1, 1), glm::vec2(0, 0));
    k.AddComponent<engine::Image>("knob");
    engine::Object& f = s.CreateObject("Front");
    f.transform().setPosition({0, 0, -10});  // looks along +z at the panel
    front = &f.AddComponent<engine::Camera>();
    engine::Object& a = s.CreateObject("Away");
    a.transform().setPosition({0, 0, -10});
    a.transform().setEulerAngles({0, 180, 0});  // looks away from it
    away = &a.AddComponent<engine::Camera>();
  });
  h.Frames(1);

  const auto screen = front->WorldToScreenPoint({0.5f, 0, 0}, h.engine.screenSize());
  ASSERT_TRUE(screen.has_value());
  engine::PointerEvent e;
  e.position = *screen;
  e.camera = front;
  control->OnPointerDown(e);
  ASSERT_NEAR(control->GetHorizontalValue(), 0.5f, kTolerance);  // 0.5 of 2 units, times 2
  const glm::vec2 knobBefore = knob->anchoredPosition;

  e.camera = away;
  control->OnPointerDrag(e);
  EXPECT_NEAR(control->GetHorizontalValue(), 0.5f, kTolerance);
  EXPECT_EQ(knob->anchoredPosition, knobBefore);

  // A press that fails to convert still holds the stick.
  DataCenter.isPointOn = false;
  control->OnPointerDown(e);
  EXPECT_TRUE(DataCenter.isPointOn);
  EXPECT_NEAR(control->GetHorizontalValue(), 0.5f, kTolerance);
  DataCenter = SharedState{};
}

}  // namespace
