// Trigger volumes: who is reported, how often, and what a callback may do to the world.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "support/Harness.h"

namespace {

using engine::Object;
using engine::Scene;
using Names = std::vector<std::string>;

// Checks which visitors a trigger volume reports, in what order and how often. An EntryLog sits
// beside the trigger collider, adds the name of each visitor it is told of, then runs an optional
// callback through which a test can change the world while reports are still being delivered. The
// tests place objects directly, run frames and compare the whole list, so a missing, repeated or
// reordered report fails. Volume and Walker build the usual pair.
class EntryLog : public engine::BehaviourOf<EntryLog> {
 public:
  Names entered;
  std::function<void(Object&)> onEnter;
  void OnTriggerEnter(Object& other) override {
    // The name is stored before the callback runs, so a visit is on record even when the callback
    // switches off the volume or removes its collider.
    entered.push_back(other.name());
    if (onEnter) onEnter(other);
  }
};

// About 0.7 from the origin, which is inside both the box reaching 2 along each axis and the
// sphere of radius 2.
const glm::vec3 kInside{0.5f, 0.0f, 0.5f};
const glm::vec3 kOutside{20.0f, 0.0f, 0.0f};

class TriggerTest : public ::testing::Test {
 protected:
  // A 4 m box volume at the origin.
  static EntryLog& Volume(Scene& s, const std::string& name = "Volume") {
    Object& o = s.CreateObject(name);
    auto& box = o.AddComponent<engine::BoxCollider>();
    box.size = glm::vec3(4.0f);
    box.isTrigger = true;
    return o.AddComponent<EntryLog>();
  }
  // A person-sized kinematic collider, moved by code like a navigation agent.
  static Object& Walker(Scene& s, const std::string& name, glm::vec3 at) {
    Object& o = s.CreateObject(name);
    o.transform().setPosition(at);
    auto& capsule = o.AddComponent<engine::CapsuleCollider>();
    capsule.radius = 0.4f;
    capsule.height = 1.8f;
    return o;
  }
  testing_support::Harness h;
};

TEST_F(TriggerTest, ReportsWhatMovesAndIsInsideWhenTheVolumeAppearsButNeverStaticsOrVolumes) {
  EntryLog* volume = nullptr;
  EntryLog* blast = nullptr;
  EntryLog* walkerLog = nullptr;
  h.Load([&](Scene& s) {
    walkerLog = &Walker(s, "Walker", kInside).AddComponent<EntryLog>();
    // It stands about 2.55 from the centre; less its radius of 0.4 that is 2.15, beyond the
    // sphere's 2, though 1.8 on each axis is within the sphere's bounding box.
    Walker(s, "CornerWalker", {1.8f, 0.0f, 1.8f});  // inside the box, just outside the sphere
    Walker(s, "FarWalker", kOutside);
    Object& crate = s.CreateObject("Crate");
    crate.transform().setPosition({-0.5f, 0.0f, -0.5f});
    crate.AddComponent<engine::SphereCollider>();
    // Without gravity the crate does not fall out of the volumes before they report it.
    crate.AddComponent<engine::RigidBody>().useGravity = false;
    Object& wall = s.CreateObject("Wall");
    auto& box = wall.AddComponent<engine::BoxCollider>();
    // The wall stands at the origin, in the middle of both volumes, so only this flag keeps it out
    // of the reports.
    box.isStatic = true;
    Object& sphere = s.CreateObject("Blast");
    sphere.AddComponent<engine::SphereCollider>().radius = 2.0f;
    sphere.GetComponent<engine::SphereCollider>()->isTrigger = true;
    blast = &sphere.AddComponent<EntryLog>();
    volume = &Volume(s);
  });
  h.Frames(1);
  // The expected order is the one in which the visitors were created.
  EXPECT_EQ(volume->entered, (Names{"Walker", "CornerWalker", "Crate"}));
  EXPECT_EQ(blast->entered, (Names{"Walker", "Crate"})) << "the sphere's shape counts, not its bounding box";
  EXPECT_TRUE(walkerLog->entered.empty()) << "the visitor's own behaviours hear nothing";
}

TEST_F(TriggerTest, EachEntryIsReportedOnceAndLeavingOrReappearingCountsAgain) {
  EntryLog* volume = nullptr;
  Object* walker = nullptr;
  h.Load([&](Scene& s) {
    volume = &Volume(s);
    walker = &Walker(s, "Walker", kOutside);
  });
  h.Frames(2);
  EXPECT_TRUE(volume->entered.empty());

  struct Step {
    const char* what;
    std::function<void()> act;
    // A running total since the start, not the reports of this step alone; the steps build on one
    // another and cannot be reordered.
    size_t reportsAfter;
  };
  const std::vector<Step> steps = {
      {"walks in", [&] { walker->transform().setPosition(kInside); }, 1},
      {"stays inside", [] {}, 1},
      {"walks out", [&] { walker->transform().setPosition(kOutside); }, 1},
      {"walks back in", [&] { walker->transform().setPosition(kInside); }, 2},
      {"volume switched off and on", [&] { volume->object().SetActive(false); volume->object().SetActive(true); }, 3},
      {"walker switched off and on", [&] { walker->SetActive(false); walker->SetActive(true); }, 4},
      {"volume moves away", [&] { volume->object().transform().setPosition(kOutside * 2.0f); }, 4},
      {"volume moves onto it", [&] { volume->object().transform().setPosition(kInside); }, 5},
  };
  for (const Step& step : steps) {
    step.act();
    // Ten frames give a repeated report time to show: one per frame for a walker that stays inside
    // would push the total far past the expected value. The off-and-on steps switch twice with no
    // frame between, and must still count as a new entry.
    h.Frames(10);
    EXPECT_EQ(volume->entered.size(), step.reportsAfter) << step.what;
  }
}

TEST_F(TriggerTest, CopiesHaveTheirOwnPresenceInTheWorld) {
  EntryLog* volume = nullptr;
  Object* walker = nullptr;
  h.Load([&](Scene& s) {
    volume = &Volume(s);
    walker = &Walker(s, "Walker", kInside);
  });
  h.Frames(1);
  ASSERT_EQ(volume->entered, (Names{"Walker"}));

  Object& walkerCopy = h.scene().Instantiate(*walker);
  EntryLog& copyLog = *h.scene().Instantiate(volume->object()).GetComponent<EntryLog>();
  copyLog.entered.clear();  // the log itself was copied along
  // The walker is gone before the next step, so the copied volume hears only of the walker's copy,
  // while the first volume adds that copy to the entry it already had.
  walker->transform().setPosition(kOutside);  // the template leaving takes no copy with it
  h.Frames(1);
  EXPECT_EQ(volume->entered, (Names{"Walker", walkerCopy.name()}));
  EXPECT_EQ(copyLog.entered, (Names{walkerCopy.name()}));
}

// The first report's callback changes the world; the reports still due in that step must cope.
TEST_F(TriggerTest, ACallbackMaySwitchOffEitherSideMidReport) {
  struct Case {
    const char* name;
    std::function<void(EntryLog& volume, Object& next)> act;
    Names expected;
  };
  // Deactivating B or removing its collider drops its pending report, and C still gets its own.
  // Destroying B does not: it is still reported within that step, hence A, B, C.
  const std::vector<Case> cases = {
      {"deactivates the volume", [](EntryLog& v, Object&) { v.object().SetActive(false); }, {"A"}},
      {"removes the volume's collider", [](EntryLog& v, Object&) { v.object().RemoveComponent<engine::BoxCollider>(); }, {"A"}},
      {"deactivates the next visitor", [](EntryLog&, Object& next) { next.SetActive(false); }, {"A", "C"}},
      {"removes the next visitor's collider", [](EntryLog&, Object& next) { next.RemoveComponent<engine::CapsuleCollider>(); }, {"A", "C"}},
      {"destroys the next visitor", [](EntryLog&, Object& next) { next.scene().Destroy(next); }, {"A", "B", "C"}},
  };
  for (const Case& c : cases) {
    // Each case gets a world of its own, since the actions leave the volume or B unusable for the
    // next one.
    testing_support::Harness local;
    EntryLog* volume = nullptr;
    Object* b = nullptr;
    local.Load([&](Scene& s) {
      // All three start at the same spot inside the volume, so their reports fall due in the same
      // step, with A first and B next.
      Walker(s, "A", kInside);
      b = &Walker(s, "B", kInside);
      Walker(s, "C", kInside);
      volume = &Volume(s);
    });
    bool done = false;
    volume->onEnter = [&](Object&) {
      // The callback runs again for later visitors; without this flag the action would be repeated
      // on a B that is already switched off, stripped or destroyed.
      if (done) return;
      done = true;
      c.act(*volume, *b);
    };
    local.Frames(1);
    EXPECT_EQ(volume->entered, c.expected) << c.name;
    local.Frames(3);  // the world carries on
    // The same list again after three more frames: a dropped report must not turn up late, and
    // visitors still inside must not be reported twice.
    EXPECT_EQ(volume->entered, c.expected) << c.name;
  }
}

}  // namespace
