// The view: turn buttons, the camera following the rig, and the shake after a burst.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "control/CameraFallowMove.h"
#include "control/CameraShake.h"
#include "control/LeftTurn.h"
#include "control/RightTurn.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "state/DataCenter.h"
#include "support/Harness.h"

namespace {

// Loads small hand-built scenes, runs them frame by frame through the harness and reads the
// outcome from object transforms and from DataCenter, the global state the tests share with the
// components. Turning is driven by pointer presses on objects with colliders, following by moving
// the rig, and shaking by writing ShakeTime. DataCenter outlives a scene, so the fixture resets it
// before and after each test. The tests load the scene first and write the fields that drive it
// afterwards.
class ViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SetLogToStderr(false);
    DataCenter = SharedState{};
  }
  void TearDown() override { DataCenter = SharedState{}; }

  testing_support::Harness h;
};

TEST_F(ViewTest, TurnButtonsStepTheYawOnPressAndEveryHeldFrame) {
  engine::Object *view = nullptr, *left = nullptr, *right = nullptr;
  h.Load([&](engine::Scene& s) {
    view = &s.CreateObject("Camera");
    view->transform().setEulerAngles({10, 77, 5});  // whatever the scene gave it
    left = &s.CreateObject("LeftTurnBtn");
    left->AddComponent<engine::BoxCollider>();
    left->AddComponent<LeftTurn>().CameraObject = view;
    right = &s.CreateObject("RightTurnBtn");
    right->AddComponent<engine::BoxCollider>();
    right->AddComponent<RightTurn>().CameraObject = view;
  });
  h.Frames(1);

  struct Case {
    const char* name;
    bool useLeft;
    float fromYaw;
    int heldFrames;  // drag frames between the press and the release
    float yaw;
  };
  // The expected yaws come from a press step of 0.3 degrees and 0.8 for each held frame. Right
  // from 0 with 40 held frames gives 0.3 + 40 x 0.8 = 32.3; left from 100 with ten gives 100 - 0.3
  // - 8 = 91.7. Left from 0.1 reaches -0.2, which is stored as 359.8.
  const Case cases[] = {
      {"a tap on the left turns by the press step alone", true, 0, 0, 359.7f},
      {"a press and 40 held frames on the right", false, 0, 40, 32.3f},
      {"left from 0.1 wraps below zero", true, 0.1f, 0, 359.8f},
      {"ten held frames on the left", true, 100, 10, 91.7f},
  };
  for (const Case& c : cases) {
    // One scene serves all the cases, so the starting yaw is set here and not left over from the
    // case before.
    DataCenter.MoveVector = {0, c.fromYaw, 0};
    h.engine.input().PointerDownOn(1, c.useLeft ? *left : *right);
    // The first of these frames handles the press and the rest are held frames, so a tap still
    // gets one.
    h.Frames(1 + c.heldFrames);
    h.engine.input().PointerUpOn(1);
    h.Frames(2);  // the release, and a frame after it: nothing more turns
    EXPECT_EQ(DataCenter.MoveVector.x, DataCenter.CameraAngle) << c.name;
    EXPECT_NEAR(DataCenter.MoveVector.y, c.yaw, 1e-3f) << c.name;
    EXPECT_EQ(DataCenter.MoveVector.z, 0.0f) << c.name;
    // The whole rotation is the game's pitch and the new yaw, with no roll.
    const glm::quat expected = engine::Transform::QuatFromEuler({DataCenter.CameraAngle, c.yaw, 0});
    // A quaternion and its negative are the same rotation, hence the absolute value of the dot
    // product.
    EXPECT_NEAR(std::abs(glm::dot(view->transform().rotation(), expected)), 1.0f, 1e-6f) << c.name;
  }
}

TEST_F(ViewTest, TheCameraTakesTheRigsGroundPositionAndKeepsItsHeight) {
  engine::Object *rig = nullptr, *camera = nullptr, *unwired = nullptr;
  h.Load([&](engine::Scene& s) {
    rig = &s.CreateObject("Rig");
    rig->transform().setPosition({12, 0.5f, -30});
    engine::Object& holder = s.CreateObject("Holder");
    holder.transform().setPosition({3, 2, 1});
    // Under the holder the camera starts at (3, 37, 1) in the world. Following replaces x and z
    // with the rig's and keeps the world height of 37, even when the rig rises from 0.5 to 9.
    camera = &s.CreateObject("CameraPo", &holder);
    camera->transform().setLocalPosition({0, 35, 0});
    camera->AddComponent<CameraFallowMove>().MyShip = rig;
    unwired = &s.CreateObject("Spare");
    unwired->transform().setPosition({7, 8, 9});
    // MyShip stays unset here: such a camera has to stay where it is.
    unwired->AddComponent<CameraFallowMove>();
  });
  h.Frames(1);
  EXPECT_EQ(camera->transform().position(), glm::vec3(12, 37, -30));
  rig->transform().setPosition({-5, 9, 40});
  h.Frames(1);
  EXPECT_EQ(camera->transform().position(), glm::vec3(-5, 37, 40));
  EXPECT_EQ(unwired->transform().position(), glm::vec3(7, 8, 9));
}

class ShakeTest : public ViewTest {
 protected:
  void Build() {
    h.Load([&](engine::Scene& s) {
      camera = &s.CreateObject("Camera");
      camera->transform().setLocalPosition({0, 35, 0});
      camera->AddComponent<CameraShake>();
    });
  }
  engine::Object* camera = nullptr;
};

TEST_F(ShakeTest, AShakeTimeOfOneShakesForOneAndAQuarterSecondsThenStops) {
  Build();
  DataCenter.ShakeTime = 1;
  const glm::vec3 start = camera->transform().localPosition();
  glm::vec3 last = start;
  int shaken = 0;
  for (int frame = 0; frame < 60; ++frame) {
    h.Frames(1);
    const glm::vec3 now = camera->transform().localPosition();
    if (now != last) {
      // The counter holds the moving frames so far, so it equals the frame index only if none
      // stood still. A pause at frame 10 and a move at 11 would compare 10 with 11.
      EXPECT_EQ(shaken, frame) << "the shake ran without a break";
      // This bounds one frame's step, not the total drift from the start.
      EXPECT_LE(glm::distance(now, last), 0.5f + 1e-6f) << "frame " << frame;
      ++shaken;
    }
    last = now;
  }
  // 1.25 s is 50 frames; in 32-bit floats 1 - 50 x 0.02 leaves a remnant of a few 1e-7,
  // which is worth one more frame.
  EXPECT_GE(shaken, 50);
  EXPECT_LE(shaken, 51);
  EXPECT_EQ(DataCenter.ShakeTime, 0.0f);
  EXPECT_NE(last, start) << "nothing moves the camera back";
}

TEST_F(ShakeTest, AShakeTimeOfZeroOrBelowMovesNothingAndIsClampedToZero) {
  Build();
  for (float shakeTime : {0.0f, -0.3f}) {
    DataCenter.ShakeTime = shakeTime;
    h.Frames(1);
    EXPECT_EQ(camera->transform().localPosition(), glm::vec3(0, 35, 0)) << shakeTime;
    EXPECT_EQ(DataCenter.ShakeTime, 0.0f) << shakeTime;
  }
}

}  // namespace
