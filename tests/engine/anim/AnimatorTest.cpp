// The animation player: states by name, poses from state and time, and the figure rig.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/FigureRig.h"
#include "engine/log/Log.h"
#include "support/Harness.h"

namespace {

using engine::Animator;
using engine::FigureKind;
using engine::FigureRig;
using engine::Object;

// Heights given to the rig. Limits in the tests, such as a standing head above 1.4, are chosen for
// a person of this height.
constexpr float kPersonHeight = 1.8f;
constexpr float kDogHeight = 0.8f;

// Where a limb points: the way it hangs at rest (-y of its joint), in world space.
glm::vec3 Pointing(const Object& limb) { return limb.transform().rotation() * glm::vec3(0, -1, 0); }

class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SetLogToStderr(false);
    engine::SetLogSink([this](std::string_view line) { log.emplace_back(line); });
    h.Load([](engine::Scene&) {});
  }
  void TearDown() override {
    engine::SetLogSink({});
    engine::SetLogToStderr(true);
  }

  // Builds the joints first and then adds the Animator that moves them, both with the same kind.
  // An Animator on an object without joints has nothing to pose, as the bare figure in the first
  // test shows.
  Object& Figure(const std::string& name, FigureKind kind = FigureKind::Person, float x = 0.0f) {
    Object& o = h.scene().CreateObject(name);
    o.transform().setPosition({x, 0, 0});
    FigureRig::Build(h.scene(), o, kind, kind == FigureKind::Person ? kPersonHeight : kDogHeight);
    o.AddComponent<Animator>(kind);
    return o;
  }
  static Animator& Anim(Object& o) { return *o.GetComponent<Animator>(); }
  // Dereferences the joint without a check, so the figure must have been built with the same kind
  // and the index must belong to that kind.
  static Object& Limb(Object& figure, int limb, FigureKind kind = FigureKind::Person) {
    return *FigureRig::Find(figure, kind)[limb];
  }

  testing_support::Harness h;
  std::vector<std::string> log;
};

TEST_F(AnimatorTest, UnknownStatesAreIgnoredAndLoggedOncePerName) {
  Object& a = Figure("A");
  Object& b = Figure("B");
  Anim(a).Play("f_run");
  // "Walk" is asked for three times by two figures and "Bark" once, yet only two lines are logged:
  // the count goes by name, not by figure or call.
  Anim(a).Play("Walk");
  Anim(b).Play("Walk");
  Anim(a).Play("Walk");
  Anim(a).Play("Bark");  // a dog's state: people have none of that name
  h.Frames(2);
  EXPECT_EQ(Anim(a).state(), "f_run");
  // Its only request was refused, so it is still in the state it started with.
  EXPECT_EQ(Anim(b).state(), "f_idle_A");
  ASSERT_EQ(log.size(), 2u);
  EXPECT_NE(log[0].find("'Walk'"), std::string::npos);
  EXPECT_NE(log[1].find("'Bark'"), std::string::npos);

  // A figure without its joints keeps its state and says so once, however many frames run.
  log.clear();
  // No rig is built here. The state is accepted all the same, and only the missing joints are
  // logged.
  Object& bare = h.scene().CreateObject("Bare");
  bare.AddComponent<Animator>().Play("f_throw");
  h.Frames(5);
  EXPECT_EQ(Anim(bare).state(), "f_throw");
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(AnimatorTest, PoseShowsTheStateAtTheTimeSpentInIt) {
  // A quarter of it is 0.155 s, when the left leg is well forward; three quarters are 0.465 s,
  // when the same leg is well back.
  constexpr float kStride = 0.62f;  // a full run stride
  struct Case {
    const char* state;
    float seconds;
    int limb;
    const char* what;
    // Tests the limb's direction in world space. At rest it is (0, -1, 0) and forward is +z, so z
    // > 0.4 means a forward swing of more than about 23 degrees.
    bool (*holds)(glm::vec3 pointing);
  };
  const Case cases[] = {
      {"f_run", kStride / 4, FigureRig::kLegL, "left leg swung forward", [](glm::vec3 p) { return p.z > 0.4f; }},
      {"f_run", kStride / 4, FigureRig::kLegR, "right leg swung back", [](glm::vec3 p) { return p.z < -0.4f; }},
      {"f_run", 3 * kStride / 4, FigureRig::kLegL, "half a stride on, left leg back", [](glm::vec3 p) { return p.z < -0.4f; }},
      {"f_fight_run", 0.3f, FigureRig::kArmL, "fists raised in front", [](glm::vec3 p) { return p.z > 0.6f; }},
      {"f_run", 0.3f, FigureRig::kArmL, "running arms hang", [](glm::vec3 p) { return p.y < -0.7f; }},
      {"m_wave", 0.5f, FigureRig::kArmR, "waving arm up", [](glm::vec3 p) { return p.y > 0.5f; }},
      {"m_wave", 0.5f, FigureRig::kArmL, "other arm down", [](glm::vec3 p) { return p.y < -0.9f; }},
      {"f_idle_A", 1.0f, FigureRig::kLegL, "standing", [](glm::vec3 p) { return p.y < -0.99f; }},
  };
  for (const Case& c : cases) {
    Object& f = Figure(c.state);
    Anim(f).Play(c.state);
    h.Seconds(c.seconds);
    const glm::vec3 p = Pointing(Limb(f, c.limb));
    EXPECT_TRUE(c.holds(p)) << c.state << " at " << c.seconds << " s: " << c.what << " (" << p.x << " " << p.y << " "
                            << p.z << ")";
    // Removes the figure and runs a frame before the next case, because several cases create a
    // figure of the same name.
    h.scene().Destroy(f);
    h.Frames(1);
  }

  // The pose depends on nothing else: a figure that waved first runs exactly like a fresh one.
  Object& fresh = Figure("Fresh");
  Object& waved = Figure("Waved", FigureKind::Person, 3.0f);
  Anim(waved).Play("m_wave");
  // Only one figure waves while the other idles, so they enter the run with different pasts. Both
  // then start it in the same frame.
  h.Seconds(0.4f);
  Anim(fresh).Play("f_run");
  Anim(waved).Play("f_run");
  Anim(waved).Play("f_run");  // asking again lets it run on
  h.Seconds(0.5f);
  EXPECT_FLOAT_EQ(Anim(fresh).time(), Anim(waved).time());
  for (int limb = 0; limb < FigureRig::kLimbCount; ++limb) {
    const auto& a = Limb(fresh, limb).transform();
    const auto& b = Limb(waved, limb).transform();
    // The dot product of two unit quaternions is 1 when they are equal, so one comparison covers
    // all four components.
    EXPECT_NEAR(glm::dot(a.localRotation(), b.localRotation()), 1.0f, 1e-5f) << FigureRig::kPersonNames[limb];
    EXPECT_NEAR(glm::distance(a.localPosition(), b.localPosition()), 0.0f, 1e-5f) << FigureRig::kPersonNames[limb];
  }
}

TEST_F(AnimatorTest, DeathEndsLyingFlatOnTheGroundUntilRevived) {
  Object& f = Figure("Citizen");
  h.Seconds(0.5f);
  Anim(f).Play("f_death_B");
  h.Seconds(2.0f);
  Object& hips = Limb(f, FigureRig::kHips);
  // The up axis of an upright body has y = 1. Below 0.05 it is within about 3 degrees of level,
  // whichever way the body fell.
  EXPECT_LT(std::abs(hips.transform().up().y), 0.05f) << "the body lies flat";
  EXPECT_LT(hips.transform().position().y, 0.3f);
  EXPECT_LT(Limb(f, FigureRig::kHead).transform().position().y, 0.4f);
  const glm::vec3 lying = Limb(f, FigureRig::kHead).transform().position();
  h.Seconds(3.0f);
  // Compared exactly: a pose that still drifted or looped after its end would differ after three
  // more seconds.
  EXPECT_EQ(Limb(f, FigureRig::kHead).transform().position(), lying) << "and stays there";

  Anim(f).Play("f_idle_A");
  // One frame is enough to stand, so the new state takes over the pose at once and nothing of the
  // fall is left.
  h.Frames(1);
  EXPECT_GT(hips.transform().up().y, 0.95f) << "a revived citizen stands";
  EXPECT_GT(Limb(f, FigureRig::kHead).transform().position().y, 1.4f);
}

TEST_F(AnimatorTest, TimeScaleZeroFreezesThePose) {
  Object& f = Figure("Runner");
  Anim(f).Play("f_run");
  h.Seconds(0.1f);
  const float t = Anim(f).time();
  const glm::quat leg = Limb(f, FigureRig::kLegL).transform().localRotation();
  h.engine.time().setTimeScale(0.0f);
  // Frames still run at scale zero, so the animator is updated but must not advance. Exact
  // equality catches even a tiny step.
  h.Frames(10);
  EXPECT_EQ(Anim(f).time(), t);
  EXPECT_EQ(Limb(f, FigureRig::kLegL).transform().localRotation(), leg);
  h.engine.time().setTimeScale(1.0f);
  h.Frames(2);
  EXPECT_GT(Anim(f).time(), t);
  EXPECT_NE(Limb(f, FigureRig::kLegL).transform().localRotation(), leg);
}

TEST_F(AnimatorTest, BarkPlaysThroughTheIdleAskedForInTheSameFrame) {
  Object& dog = Figure("Dog1", FigureKind::Dog);
  Object& head = Limb(dog, FigureRig::kDogHead, FigureKind::Dog);
  float highestNod = 0.0f;
  // The follow step near a bad guy: "Bark" then "Idle", every frame.
  for (int i = 0; i < 12; ++i) {
    // The second request would cut the bark off if the newest one won at once. Repeating the pair
    // for 12 frames, 0.3 s, also shows that asking again does not hold the bark at its start.
    Anim(dog).Play("Bark");
    Anim(dog).Play("Idle");
    h.Frames(1);
    // requested() gives the last state asked for, while state() gives the one being played; during
    // a bark the two differ.
    EXPECT_EQ(Anim(dog).requested(), "Idle");
    // The height of the head's forward axis rises as the nose goes up. The maximum is kept because
    // the nod may be over by the last frame.
    highestNod = std::max(highestNod, (head.transform().rotation() * glm::vec3(0, 0, 1)).y);
  }
  EXPECT_EQ(Anim(dog).state(), "Bark");
  EXPECT_GT(highestNod, 0.3f) << "the head jerks up as it barks";
  // Far from the bad guy again: once the bark is over the dog runs.
  for (int i = 0; i < 30; ++i) {
    Anim(dog).Play("Run");
    h.Frames(1);
  }
  EXPECT_EQ(Anim(dog).state(), "Run");
}

TEST_F(AnimatorTest, CopyAnimatesItsOwnJointsFromTheTemplatesRest) {
  Object& original = Figure("Template");
  Anim(original).Play("f_run");
  h.Seconds(0.15f);  // legs swung
  const glm::quat originalLeg = Limb(original, FigureRig::kLegL).transform().localRotation();

  // Copied in mid-stride, so the copied joints start with swung legs. If the copy took that pose
  // for its rest, its idle legs would not hang straight.
  Object& copy = h.scene().Instantiate(original);
  Anim(copy).Play("f_idle_A");
  h.Frames(1);
  EXPECT_LT(Pointing(Limb(copy, FigureRig::kLegL)).y, -0.99f) << "the copy stands on straight legs";
  // The copy has to find joints among its own children; with shared joints the two animators would
  // overwrite each other's pose.
  EXPECT_NE(&Limb(copy, FigureRig::kLegL), &Limb(original, FigureRig::kLegL));
  EXPECT_NE(Limb(original, FigureRig::kLegL).transform().localRotation(), originalLeg) << "the template runs on";

  // Without its animator (the target display) the copy keeps its last pose and nothing breaks.
  copy.RemoveComponent<Animator>();
  const glm::quat held = Limb(copy, FigureRig::kLegL).transform().localRotation();
  h.Frames(5);
  EXPECT_EQ(Limb(copy, FigureRig::kLegL).transform().localRotation(), held);
  // Only the template's animator is left, so removing the component also takes it out of the
  // system's count.
  EXPECT_EQ(h.scene().FindSystem<engine::AnimationSystem>()->count(), 1u);
}

}  // namespace
