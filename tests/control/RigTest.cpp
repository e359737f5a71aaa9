// The player rig: where it starts, the city's bounds, the drive along the view and the glide.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include <glm/geometric.hpp>

#include "control/CameraMove.h"
#include "control/CameraMoveTraining.h"
#include "engine/core/Random.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "state/DataCenter.h"
#include "support/Harness.h"
#include "StickPad.h"

namespace {

using control_testing::StickPad;

// Puts a player rig and a joystick pad into a small scene, steps frames, and compares the rig's
// position or velocity with values worked out in the test. Build makes a new harness and scene and
// runs one frame, so the rig has taken its start position when it returns. Input travels from the
// pad through the joystick and DataCenter's flag, view angles and speed to the mover, which pushes
// the body in physics steps. Build does not reset DataCenter, so a test that builds several times
// must set what it needs for each case.
constexpr glm::vec3 kRigStart{12.0f, 3.0f, -50.0f};
constexpr float kStep = 0.02f;
// The share of its ground velocity the rig keeps per physics step. With kStep it fixes the
// expected speeds, so both must match what the rig and the physics really use.
constexpr float kGlide = 0.85f;

// Counts the physics steps of its scene.
class StepCounter : public engine::BehaviourOf<StepCounter> {
 public:
  // Frames and physics steps need not run one to one, so the glide test counts the steps instead
  // of deriving them from frames.
  void FixedUpdate() override { ++steps; }
  int steps = 0;
};

class RigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SetLogToStderr(false);
    DataCenter = SharedState{};
  }
  void TearDown() override { DataCenter = SharedState{}; }

  // The joystick and a rig with a 1 kg body; the mission's rig unless `training`.
  void Build(bool training, bool gravity, uint32_t seed = 7) {
    // Replacing the harness destroys the old scene; rig, body, mover and counter are stale until
    // the load below sets them again.
    h = std::make_unique<testing_support::Harness>(seed);
    h->Load([&](engine::Scene& s) {
      pad.Build(s);
      engine::Object& rig = s.CreateObject("Rig");
      rig.transform().setPosition(kRigStart);
      rig.AddComponent<engine::BoxCollider>();
      body = &rig.AddComponent<engine::RigidBody>();
      body->useGravity = gravity;
      if (training) {
        mover = &rig.AddComponent<CameraMoveTraining>();
      } else {
        mover = &rig.AddComponent<CameraMove>();
      }
      // Needs pad.Build to have run first, since that is what creates the control.
      mover->joystick = pad.control;
      counter = &rig.AddComponent<StepCounter>();
      this->rig = &rig;
    });
    h->Frames(1);
  }
  glm::vec3 position() const { return rig->transform().position(); }

  std::unique_ptr<testing_support::Harness> h;
  StickPad pad;
  engine::Object* rig = nullptr;
  engine::RigidBody* body = nullptr;
  CameraMoveBase* mover = nullptr;
  StepCounter* counter = nullptr;
};

TEST_F(RigTest, TheMissionRigStartsAtARandomSpotDrawnXFirstAndKeepsItsHeight) {
  for (uint32_t seed : {7u, 2024u}) {
    Build(false, false, seed);
    engine::Random draws(seed);
    // Drawn in two statements because C++ leaves the order of function arguments open, and
    // swapping x and z would break the match. The twin generator also relies on nothing else in
    // the scene drawing before the rig.
    const float x = draws.Real(-40, 40);
    const float z = draws.Real(-40, 40);
    EXPECT_EQ(position(), glm::vec3(x, kRigStart.y, z)) << "seed " << seed;
    EXPECT_EQ(mover->moveVector(), glm::vec3(0.0f));
    EXPECT_EQ(mover->rb(), body);
    EXPECT_EQ(CameraMove::CM.get(), mover);
  }
}

TEST_F(RigTest, TheTrainingRigStartsWhereTheRoomPutsItAndDrawsNothing) {
  Build(true, false);
  // The z of -50 lies outside the mission's range of -40 to 40, so a random start could not pass
  // for this one.
  EXPECT_EQ(position(), kRigStart);
  EXPECT_EQ(mover->rb(), body);
  EXPECT_EQ(CameraMoveTraining::CMT.get(), mover);
  // Seed 7 is Build's default. Had the rig drawn even once, the engine's next number would be the
  // second of the sequence and not the first.
  engine::Random fresh(7);
  EXPECT_EQ(h->engine.random().Real(-40, 40), fresh.Real(-40, 40));
}

TEST_F(RigTest, TheBoundsPutAStrayRigOneUnitInsideTheLimitItCrossed) {
  Build(false, false);
  struct Case {
    const char* name;
    glm::vec3 at;
    glm::vec3 after;
  };
  // A reset fires only past a limit: x = 101 stays, 101.5 becomes 100, and 100.5 stays although it
  // lies beyond the reset line. The axes are handled separately, so (120, 3, 200) ends at (100, 3,
  // 150).
  const Case cases[] = {
      {"on the east limit stays", {101, 3, 0}, {101, 3, 0}},
      {"past the east limit", {101.5f, 3, 0}, {100, 3, 0}},
      {"between the east reset line and the limit stays", {100.5f, 3, 0}, {100.5f, 3, 0}},
      {"past the west limit", {-176.5f, 3, 0}, {-175, 3, 0}},
      {"on the west limit stays", {-176, 3, 0}, {-176, 3, 0}},
      {"past the north limit", {0, 3, 151.5f}, {0, 3, 150}},
      {"past the south limit", {0, 3, -94.5f}, {0, 3, -93}},
      {"past two limits at once", {120, 3, 200}, {100, 3, 150}},
      {"west and south at once", {-300, 3, -300}, {-175, 3, -93}},
      {"the height is never bounded", {0, 500, 0}, {0, 500, 0}},
  };
  for (const Case& c : cases) {
    // With no gravity and no stick held, the bounds are the only thing that can move the rig in
    // this frame, so exact equality holds.
    rig->transform().setPosition(c.at);
    h->Frames(1);
    EXPECT_EQ(position(), c.after) << c.name;
  }
}

TEST_F(RigTest, TheStickDrivesAlongTheViewsYawWithTheSharedSpeed) {
  struct Case {
    const char* name;
    float yaw;
    glm::vec2 stick;  // pad point, fractions of its size
    float moveSpeed;
    glm::vec3 direction;
  };
  // The pad points give full deflection, which the speed formula below needs. Sideways 0.5 is
  // enough, but upward 0.5 gives only 0.75, hence the 1.
  const Case cases[] = {
      {"stick up at yaw 90 goes where the camera looks", 90, {0, 1}, 200, {1, 0, 0}},
      {"stick right at yaw 90 goes to the camera's right", 90, {0.5f, 0}, 200, {0, 0, -1}},
      {"stick up at yaw 0 goes forward, boosted", 0, {0, 1}, 280, {0, 0, 1}},
      {"stick left at yaw 180", 180, {-0.5f, 0}, 200, {1, 0, 0}},
  };
  for (const Case& c : cases) {
    // A fresh rig per case starts at rest, with no speed left over from the last direction.
    Build(false, false);
    // The camera of that yaw, at the game's pitch, agrees on the ground directions.
    engine::Object& view = h->scene().CreateObject("View");
    view.transform().setEulerAngles({DataCenter.CameraAngle, c.yaw, 0});
    glm::vec3 look = view.transform().forward();
    // The pitch tilts the forward vector, so it is flattened and normalized again. The choice
    // below knows only up, right and left; a stick-down case would be taken for left.
    look.y = 0;
    const glm::vec3 expectedFromView =
        c.stick.y > 0 ? glm::normalize(look) : (c.stick.x > 0 ? 1.0f : -1.0f) * view.transform().right();
    EXPECT_NEAR(glm::distance(expectedFromView, c.direction), 0.0f, 1e-5f) << c.name;

    DataCenter.MoveVector = {DataCenter.CameraAngle, c.yaw, 0};
    DataCenter.MoveSpeed = c.moveSpeed;
    pad.Hold(*h, c.stick);
    // Two seconds are 100 steps, after which 0.85 to the power of 100 leaves next to nothing of
    // the start-up error. At speed 200 and 1 kg a step adds 4, so the speed settles at 4 / 0.15,
    // about 26.7.
    h->Seconds(2);
    const glm::vec3 v = body->velocity();
    EXPECT_NEAR(glm::distance(glm::normalize(v), c.direction), 0.0f, 1e-4f) << c.name;
    EXPECT_EQ(v.y, 0.0f) << c.name;
    // Each step adds speed / mass * step and keeps 0.85 of the rest, which settles here.
    EXPECT_NEAR(glm::length(v), c.moveSpeed * kStep / (1 - kGlide), 1e-2f) << c.name;
  }
}

TEST_F(RigTest, AfterAReleaseTheRigGlidesToAStopAndNeverGathersFallSpeed) {
  Build(false, true);
  pad.Hold(*h, {0.5f, 0.5f});
  h->Frames(20);
  pad.Up(*h, {0.5f, 0.5f});  // this frame's steps still pushed; none will from now on
  const glm::vec3 released = body->velocity();
  // Makes sure there is real ground speed to lose; otherwise the comparison below would pass on
  // zeros. Height is left out because gravity is on.
  ASSERT_GT(glm::length(glm::vec2(released.x, released.z)), 1.0f);

  const int before = counter->steps;
  h->Frames(4);
  const int steps = counter->steps - before;
  ASSERT_GT(steps, 0);
  const glm::vec3 v = body->velocity();
  // Four steps, for example, would leave 0.85 to the fourth power, about 0.52 of the released
  // speed.
  const float kept = std::pow(kGlide, static_cast<float>(steps));
  EXPECT_NEAR(v.x, released.x * kept, 1e-4f);
  EXPECT_NEAR(v.z, released.z * kept, 1e-4f);
  // Cleared before every step: what is left is one step of gravity, not five.
  EXPECT_NEAR(v.y, -9.81f * kStep, 1e-4f);
  // The last input is kept, but the flag is down.
  EXPECT_NE(mover->moveVector(), glm::vec3(0.0f));
  EXPECT_FALSE(DataCenter.isPointOn);
}

TEST_F(RigTest, ARigWithoutBodyOrJoystickStaysPutWithoutCrashing) {
  h = std::make_unique<testing_support::Harness>();
  h->Load([&](engine::Scene& s) {
    rig = &s.CreateObject("Rig");
    rig->transform().setPosition(kRigStart);
    // The training rig is used because the mission rig would move to a random start and spoil the
    // comparison with kRigStart.
    mover = &rig->AddComponent<CameraMoveTraining>();
  });
  // Raised by hand, as no joystick exists to do it, so the rig is stepped as if the stick were
  // held.
  DataCenter.isPointOn = true;
  h->Frames(10);
  EXPECT_EQ(position(), kRigStart);
  EXPECT_EQ(mover->rb(), nullptr);
}

}  // namespace
