// Rigid bodies: forces in the body's own frame, the rig's glide, gravity, and code placing them.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "support/Harness.h"

namespace {

using engine::Object;
using engine::RigidBody;
using engine::Scene;

// Runs rigid bodies through the harness's frames and compares their velocity and position with
// values worked out by hand from this step length in seconds, which therefore has to match the
// engine's fixed step. Each test loads a scene of its own, keeps a pointer to the body it made and
// reads it back after the frames have run. Work that must happen inside a step, such as a push or
// damping, goes through a FixedHook on the body's object.
constexpr float kStep = 0.02f;

// Runs a function in every FixedUpdate, as the game's behaviours drive their bodies.
class FixedHook : public engine::BehaviourOf<FixedHook> {
 public:
  std::function<void(RigidBody&)> step;
  void FixedUpdate() override {
    // The body is looked up on the hook's own object and dereferenced unchecked, so a hook with a
    // function set needs a RigidBody beside it.
    if (step) step(*object().GetComponent<RigidBody>());
  }
};

RigidBody& Body(Scene& s, const char* name, glm::vec3 at = glm::vec3(0.0f)) {
  Object& o = s.CreateObject(name);
  o.transform().setPosition(at);
  o.AddComponent<engine::BoxCollider>();
  return o.AddComponent<RigidBody>();
}

// The position is the middle of the slab, not its top: a centre at y = -0.5 with a height of 1
// puts the surface at y = 0.
Object& Ground(Scene& s, glm::vec3 center, glm::vec3 size) {
  Object& o = s.CreateObject("Ground");
  o.transform().setPosition(center);
  auto& box = o.AddComponent<engine::BoxCollider>();
  box.size = size;
  box.isStatic = true;
  return o;
}

TEST(RigidBodyTest, RelativeForceActsInTheBodysOwnFrameForOneStepWithMassDependence) {
  struct Case {
    float yaw;
    glm::vec3 worldDirection;
  };
  for (const Case& c : {Case{0.0f, {0, 0, 1}}, Case{90.0f, {1, 0, 0}}, Case{180.0f, {0, 0, -1}}}) {
    testing_support::Harness h;
    RigidBody* body = nullptr;
    h.Load([&](Scene& s) {
      body = &Body(s, "Rig");
      body->mass = 2.0f;
      body->useGravity = false;
      body->object().transform().setEulerAngles({0.0f, c.yaw, 0.0f});
      int pushes = 1;
      // The lambda is mutable and holds its own copy of the counter, which lives on between calls,
      // so only the first step pushes.
      body->object().AddComponent<FixedHook>().step = [pushes](RigidBody& rb) mutable {
        if (pushes-- > 0) rb.AddRelativeForce({0.0f, 0.0f, 10.0f});
      };
    });
    h.Frames(1);  // one step
    // Force over mass times the step: 10 / 2 * 0.02 gives a speed of 0.1 along the turned axis.
    const glm::vec3 expected = c.worldDirection * (10.0f / 2.0f * kStep);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(body->velocity()[i], expected[i], 1e-5f) << "yaw " << c.yaw;
    h.Frames(4);  // the push does not carry over
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(body->velocity()[i], expected[i], 1e-5f) << "yaw " << c.yaw;
    const glm::vec3 moved = body->object().transform().position();
    EXPECT_GT(glm::dot(moved, c.worldDirection), 0.0f) << "yaw " << c.yaw;
    // Taking away the part of the move that lies along the expected direction leaves the sideways
    // drift, which must be nil.
    EXPECT_NEAR(glm::length(moved - c.worldDirection * glm::dot(moved, c.worldDirection)), 0.0f, 1e-5f);
  }
}

TEST(RigidBodyTest, TheRigsDampingTakesExactlyFifteenPercentPerStep) {
  testing_support::Harness h;
  std::vector<glm::vec3> seen;  // the velocity each step starts from
  h.Load([&](Scene& s) {
    RigidBody& rig = Body(s, "Rig", {0.0f, 50.0f, 0.0f});
    rig.setVelocity({10.0f, 0.0f, -4.0f});
    rig.object().AddComponent<FixedHook>().step = [&](RigidBody& rb) {
      const glm::vec3 v = rb.velocity();
      seen.push_back(v);
      // Zeroing y discards the pull of the step before, so each later step starts at -9.81 * 0.02,
      // about -0.196, instead of falling ever faster. On x the speeds run 10, 8.5, 7.225; damping
      // by the body itself would break that ratio.
      rb.setVelocity({v.x * 0.85f, 0.0f, v.z * 0.85f});
    };
  });
  h.Frames(20);
  // Frames and steps are not counted as equal here: 20 frames need only have given more than 10
  // steps.
  ASSERT_GT(seen.size(), 10u);
  // The first entry is the velocity set at load, before gravity has acted, so the comparison
  // starts with the second.
  for (size_t i = 1; i < seen.size(); ++i) {
    EXPECT_FLOAT_EQ(seen[i].x, seen[i - 1].x * 0.85f) << "step " << i;
    EXPECT_FLOAT_EQ(seen[i].z, seen[i - 1].z * 0.85f) << "step " << i;
    EXPECT_NEAR(seen[i].y, -9.81f * kStep, 1e-5f) << "gravity pulls within one step only";
  }
}

TEST(RigidBodyTest, FallsOntoStaticGroundAndRestsThere) {
  testing_support::Harness h;
  RigidBody* body = nullptr;
  h.Load([&](Scene& s) {
    Ground(s, {0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f});
    body = &Body(s, "Crate", {0.0f, 3.0f, 0.0f});
  });
  h.Frames(1);
  EXPECT_NEAR(body->velocity().y, -9.81f * kStep, 1e-5f);
  // The drop from 3 to the resting height of 0.5 takes about 0.7 s, which leaves the rest of the
  // time for settling.
  h.Seconds(3.0f);
  EXPECT_NEAR(body->object().transform().position().y, 0.5f, 0.05f);
  EXPECT_NEAR(body->velocity().y, 0.0f, 0.05f);

  body->useGravity = false;  // takes effect on the next step
  body->object().transform().setPosition({0.0f, 3.0f, 0.0f});
  // With gravity off, any speed left from resting on the ground would carry the crate away from
  // the exact height checked below.
  body->setVelocity(glm::vec3(0.0f));
  h.Frames(10);
  EXPECT_FLOAT_EQ(body->object().transform().position().y, 3.0f);
}

TEST(RigidBodyTest, ABodyWithoutCollidersStillFallsAndMeetsNothing) {
  testing_support::Harness h;
  RigidBody* body = nullptr;
  h.Load([&](Scene& s) {
    Ground(s, {0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f});
    // Made without Body(), which would add a box collider. A second of free fall covers about 4.9
    // units, from 1 to well under the slab's lower face at -1.
    body = &s.CreateObject("Rig").AddComponent<RigidBody>();
    body->object().transform().setPosition({0.0f, 1.0f, 0.0f});
  });
  h.Seconds(1.0f);
  EXPECT_LT(body->object().transform().position().y, -2.0f) << "it passes through the ground";
}

TEST(RigidBodyTest, FrozenRotationKeepsTheBodyUprightOnAnEdge) {
  for (bool frozen : {true, false}) {
    testing_support::Harness h;
    RigidBody* body = nullptr;
    h.Load([&](Scene& s) {
      Ground(s, {-5.0f, -0.5f, 0.0f}, {10.0f, 1.0f, 10.0f});  // ends at x = 0
      // The crate spans x from -0.2 to 0.8, so its middle is past the edge and its weight tips it
      // over. The run with free rotation proves that this setup does tip, so the frozen run means
      // something.
      body = &Body(s, "Crate", {0.3f, 1.0f, 0.0f});              // overhangs the edge
      body->freezeRotation = frozen;
    });
    h.Seconds(1.5f);
    const float tilt = glm::degrees(glm::angle(body->object().transform().rotation()));
    if (frozen) {
      EXPECT_NEAR(tilt, 0.0f, 1e-3f);
    } else {
      EXPECT_GT(tilt, 10.0f);
    }
  }
}

TEST(RigidBodyTest, CodeMayPlaceTheBodyAndItsCopyMovesOnItsOwn) {
  testing_support::Harness h;
  RigidBody* body = nullptr;
  h.Load([&](Scene& s) {
    body = &Body(s, "Rig", {0.0f, 10.0f, 0.0f});
    body->useGravity = false;
    body->setVelocity({5.0f, 0.0f, 0.0f});
  });
  h.Frames(4);
  Object& rig = body->object();
  rig.transform().setPosition({100.0f, 0.0f, 0.0f});  // a bounds check pulls the rig back
  RigidBody& copy = *h.scene().Instantiate(rig).GetComponent<RigidBody>();
  // Ten units along z keep the two boxes apart, so neither can push the other and each moves by
  // its own velocity alone.
  copy.object().transform().setPosition({100.0f, 0.0f, 10.0f});
  copy.setVelocity({0.0f, 0.0f, 2.0f});
  h.Frames(1);  // one step
  // Placing the body keeps its velocity: the next step goes on from 100 at 5 units a second and
  // ends at 100.1.
  EXPECT_NEAR(rig.transform().position().x, 100.0f + 5.0f * kStep, 1e-4f);
  EXPECT_NEAR(rig.transform().position().z, 0.0f, 1e-6f);
  EXPECT_NEAR(copy.object().transform().position().x, 100.0f, 1e-4f);
  EXPECT_NEAR(copy.object().transform().position().z, 10.0f + 2.0f * kStep, 1e-5f);
}

TEST(RigidBodyTest, ABodyIgnoresTheCollidersOfItsOwnChildren) {
  testing_support::Harness h;
  RigidBody* body = nullptr;
  h.Load([&](Scene& s) {
    body = &Body(s, "Rig");
    body->useGravity = false;
    Object& ring = s.CreateObject("Ring", &body->object());
    // A radius of 1 encloses the parent's whole box, whose corners are about 0.87 from the centre;
    // if the two collided, the body would be pushed off the origin.
    ring.AddComponent<engine::SphereCollider>().radius = 1.0f;  // overlaps the body
  });
  h.Frames(20);
  EXPECT_NEAR(glm::length(body->object().transform().position()), 0.0f, 1e-6f);
}

}  // namespace

TEST(RigidBodyTest, TheDrawnPositionBlendsTheLastStepUntilCodePlacesTheBody) {
  testing_support::Harness h;
  RigidBody* body = nullptr;
  h.Load([&](Scene& s) {
    body = &Body(s, "Rig", {0.0f, 10.0f, 0.0f});
    body->useGravity = false;
    body->setVelocity({5.0f, 0.0f, 0.0f});
  });
  Object& rig = body->object();
  EXPECT_EQ(body->DrawnPosition(0.5f), rig.transform().position()) << "no step yet";
  h.Frames(3);
  const float now = rig.transform().position().x;
  const float from = now - 5.0f * kStep;
  struct Case {
    // The last step covered 5 * 0.02 = 0.1, so a blend of 0.5 lies 0.05 behind the current place.
    // Blends outside 0 to 1 are held to the nearer end.
    float blend, x;
  } cases[] = {{0.0f, from}, {0.5f, (from + now) / 2}, {1.0f, now}, {-1.0f, from}, {2.0f, now}};
  for (const Case& c : cases) EXPECT_NEAR(body->DrawnPosition(c.blend).x, c.x, 1e-4f) << c.blend;
  // The game's position is the stepped one, whatever is drawn.
  EXPECT_EQ(rig.transform().position().x, now);
  rig.transform().setPosition({100.0f, 10.0f, 0.0f});  // a bounds check: drawn where it now stands
  EXPECT_EQ(body->DrawnPosition(0.5f), glm::vec3(100.0f, 10.0f, 0.0f));
  h.Frames(1);  // the next steps go on from there: no blend back across the move
  EXPECT_NEAR(body->DrawnPosition(0.0f).x, rig.transform().position().x - 5.0f * kStep, 1e-4f);
  // A blend that still began at the place before the move would be drawn near the origin and fail
  // here.
  EXPECT_GT(body->DrawnPosition(0.0f).x, 99.99f);
}
