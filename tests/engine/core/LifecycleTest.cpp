// The behaviour lifecycle that the game relies on, pinned with a probe that records every callback.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/Harness.h"

namespace {

// The tests here run small scenes through the harness and check which callbacks happened and in
// what order. Probe and the behaviours declared inside the tests append "id.Callback" lines to
// this one journal. A test builds its objects in h.Load, steps time with h.Frames, then compares
// the whole journal or the lines it filters out of it. The journal and the registered reference
// outlive a single test, so the fixture resets both first, and several tests clear the journal
// again after loading to drop the lines written by then.
std::vector<std::string> journal;

class Probe : public engine::BehaviourOf<Probe> {
 public:
  // One slot shared by all probes: the latest Awake wins. It reads null once its probe is
  // destroyed, which the destroy test uses.
  static inline engine::Ref<Probe> registered;  // a registered instance, as the game keeps them
  // Set after AddComponent returns, so it labels the Awake line only where waking comes later:
  // after the load function ends, or at the first activation.
  std::string id = "p";
  void Awake() override {
    journal.push_back(id + ".Awake");
    registered = this;
  }
  void Start() override { journal.push_back(id + ".Start"); }
  void Update() override { journal.push_back(id + ".Update"); }
  void FixedUpdate() override { journal.push_back(id + ".Fixed"); }
  void OnEnable() override { journal.push_back(id + ".Enable"); }
  void OnDisable() override { journal.push_back(id + ".Disable"); }
};

// Records only its own end.
class Mortal : public engine::BehaviourOf<Mortal> {
 public:
  std::string id = "m";
  void OnDestroy() override { journal.push_back(id + ".Destroy"); }
};

class LifecycleTest : public ::testing::Test {
 protected:
  // Both are static state, so lines or a registration from an earlier test would otherwise leak
  // into this one.
  void SetUp() override {
    journal.clear();
    Probe::registered.reset();
  }
  testing_support::Harness h;
};

TEST_F(LifecycleTest, AwakeAtLoadThenStartBeforeFirstUpdateThenFixedStepsBeforeUpdate) {
  h.Load([](engine::Scene& s) { s.CreateObject("A").AddComponent<Probe>().id = "a"; });
  // The line says "a" although the id was assigned after AddComponent: waking waits until the load
  // function has returned.
  EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.Enable"}));
  h.Frames(1);  // 1/40 s: one physics step of 0.02 s falls due
  // Start comes before the first fixed step too, not only before the first Update.
  EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.Enable", "a.Start", "a.Fixed", "a.Update"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivationOnlyAndRegistersOnce) {
  engine::Object* obj = nullptr;
  h.Load([&](engine::Scene& s) {
    obj = &s.CreateObject("Pool");
    // Switched off before the probe is added, so the probe has no active moment in which to wake.
    obj->SetActive(false);
    obj->AddComponent<Probe>();
  });
  h.Frames(3);
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(Probe::registered);

  obj->SetActive(true);
  // No frame runs in between: Awake and Enable happen inside SetActive, while Start waits for the
  // next frame.
  EXPECT_EQ(journal, (std::vector<std::string>{"p.Awake", "p.Enable"}));
  ASSERT_TRUE(Probe::registered);

  // Another object's first activation overwrites the registration ...
  engine::Object& otherObj = h.scene().CreateObject("Other");
  otherObj.SetActive(false);
  auto& other = otherObj.AddComponent<Probe>();
  // Still in time for Awake, because the object is inactive until the next line.
  other.id = "other";
  otherObj.SetActive(true);
  EXPECT_EQ(Probe::registered.get(), &other);
  // ... and re-activating the first one does not register it again, nor start it twice.
  h.Frames(1);
  obj->SetActive(false);
  obj->SetActive(true);
  // Gives a wrongly repeated Start the frame it would need to show up.
  h.Frames(1);
  EXPECT_EQ(Probe::registered.get(), &other);
  // The other probe writes "other." lines, so these counts cover the pooled probe alone. Its two
  // activations give one Awake and one Start, and the single switch-off gives one Disable.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "p.Awake"), 1);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "p.Start"), 1);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "p.Disable"), 1);
}

TEST_F(LifecycleTest, ChildOfInactiveParentWakesWithTheParent) {
  engine::Object* parent = nullptr;
  h.Load([&](engine::Scene& s) {
    parent = &s.CreateObject("Parent");
    parent->SetActive(false);
    // The child's own active flag is left alone; only its parent holds it back.
    s.CreateObject("Child", parent).AddComponent<Probe>().id = "child";
  });
  EXPECT_TRUE(journal.empty());
  parent->SetActive(true);
  EXPECT_EQ(journal.front(), "child.Awake");
}

TEST_F(LifecycleTest, RemovedComponentStopsAtOnceAndItsRefsReadNull) {
  Probe* probe = nullptr;
  h.Load([&](engine::Scene& s) { probe = &s.CreateObject("A").AddComponent<Probe>(); });
  h.Frames(1);
  engine::Ref<Probe> ref(probe);
  // Drops the lines of the load and the first frame, so what remains at the end was caused by the
  // removal.
  journal.clear();
  probe->object().RemoveComponent(*probe);
  EXPECT_FALSE(ref);
  EXPECT_EQ(probe->object().GetComponent<Probe>(), nullptr);
  h.Frames(2);
  // Disable is written once, and two further frames add no Update or Fixed line.
  EXPECT_EQ(journal, (std::vector<std::string>{"p.Disable"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrame) {
  struct Destroyer : engine::BehaviourOf<Destroyer> {
    engine::Object* victim = nullptr;
    bool foundAfterDestroy = false;
    void Update() override {
      // The victim is destroyed once; later frames have nothing to do.
      if (!victim) return;
      scene().Destroy(*victim);
      // Asked in the same Update, right after Destroy: the object must still be found, as it goes
      // only when the frame ends.
      foundAfterDestroy = scene().Find("Victim") != nullptr;
      victim = nullptr;
    }
  };
  Destroyer* d = nullptr;
  h.Load([&](engine::Scene& s) {
    engine::Object& v = s.CreateObject("Victim");
    // The probe sits on the child, so the registered reference reading null at the end shows that
    // destruction reached the child's components.
    s.CreateObject("Kid", &v).AddComponent<Probe>();
    d = &s.CreateObject("D").AddComponent<Destroyer>();
    d->victim = &v;
  });
  // Taken before the frame, while the object still exists, to see the reference turn null.
  engine::Ref<engine::Object> victim(h.scene().Find("Victim"));
  h.Frames(1);
  EXPECT_TRUE(d->foundAfterDestroy);
  EXPECT_FALSE(victim);
  EXPECT_EQ(h.scene().Find("Kid"), nullptr);
  EXPECT_FALSE(Probe::registered);
}

TEST_F(LifecycleTest, CopyIsNamedWithASevenCharacterSuffixAndHasItsOwnComponents) {
  h.Load([](engine::Scene& s) {
    engine::Object& t = s.CreateObject("Citizen_A");
    t.setTag("Citizen");
    t.transform().setPosition({3, 0, 4});
    s.CreateObject("Hat", &t);
    t.AddComponent<Probe>().id = "original";
  });
  engine::Object& original = *h.scene().Find("Citizen_A");
  journal.clear();
  engine::Object& copy = h.scene().Instantiate(original);
  // "Citizen_A" has 9 characters, so the copy's name has 16 and begins with those 9.
  EXPECT_EQ(copy.name().size(), original.name().size() + 7);
  EXPECT_EQ(copy.name().substr(0, original.name().size()), original.name());
  EXPECT_EQ(copy.tag(), "Citizen");
  EXPECT_EQ(copy.transform().position(), glm::vec3(3, 0, 4));
  ASSERT_EQ(copy.transform().childCount(), 1);
  EXPECT_EQ(copy.child(0)->name(), "Hat");
  Probe* p = copy.GetComponent<Probe>();
  ASSERT_NE(p, nullptr);
  EXPECT_NE(p, original.GetComponent<Probe>());
  // The copy writes "original" because its id was copied before it woke. Awake and Enable run
  // inside Instantiate, since no frame has passed.
  EXPECT_EQ(journal, (std::vector<std::string>{"original.Awake", "original.Enable"}));
  // The copy's Awake took over the registration from the original.
  EXPECT_EQ(Probe::registered.get(), p);
}

// What a scene's own callbacks may do to it while it walks its lists.
TEST_F(LifecycleTest, ChildrenGoBeforeTheirParentsAndADestroyFromOnDestroyGoesInTheSamePass) {
  // Queues another object while a destroy pass is already running.
  struct Chain : engine::BehaviourOf<Chain> {
    engine::Object* next = nullptr;
    void OnDestroy() override {
      journal.push_back("chain.Destroy");
      if (next) scene().Destroy(*next);
    }
  };
  engine::Object* root = nullptr;
  h.Load([&](engine::Scene& s) {
    root = &s.CreateObject("Root");
    root->AddComponent<Mortal>().id = "root";
    engine::Object& a = s.CreateObject("A", root);
    a.AddComponent<Mortal>().id = "a";
    s.CreateObject("A1", &a).AddComponent<Mortal>().id = "a1";
    s.CreateObject("B", root).AddComponent<Mortal>().id = "b";
    engine::Object& far = s.CreateObject("Far");
    far.AddComponent<Mortal>().id = "far";
    // Added after the root's Mortal, hence "root.Destroy" before "chain.Destroy" in the expected
    // order.
    root->AddComponent<Chain>().next = &far;
  });
  h.Frames(1);
  journal.clear();
  h.scene().Destroy(*h.scene().Find("A1"));  // queued twice over: itself and with its ancestor
  h.scene().Destroy(*root);
  // Runs the pass directly instead of waiting for a frame to end.
  h.scene().FlushDestroys();
  std::vector<std::string> destroys;
  for (const std::string& line : journal) {
    if (line.ends_with(".Destroy")) destroys.push_back(line);
  }
  // Depth first: A1, then its parent A, then B, then the root. Far was queued only by the chain
  // during the pass, so it comes last. A1 appears once despite being queued twice.
  EXPECT_EQ(destroys, (std::vector<std::string>{"a1.Destroy", "a.Destroy", "b.Destroy", "root.Destroy",
                                                "chain.Destroy", "far.Destroy"}));
  EXPECT_EQ(h.scene().roots().size(), 0u);
}

TEST_F(LifecycleTest, ABehaviourRemovedDuringUpdateStopsAtOnceAndTheOthersRunOn) {
  struct Remover : engine::BehaviourOf<Remover> {
    engine::Component* target = nullptr;
    void Update() override {
      journal.push_back("remover.Update");
      if (target) object().RemoveComponent(*target);  // also itself, once
      // Cleared so that the second frame does not remove the same component again.
      target = nullptr;
    }
  };
  h.Load([&](engine::Scene& s) {
    engine::Object& o = s.CreateObject("O");
    Remover& r = o.AddComponent<Remover>();
    // Added after the remover on the same object, so it would be the next one updated in the very
    // walk that removes it.
    Probe& p = o.AddComponent<Probe>();
    p.id = "next";
    r.target = &p;
    s.CreateObject("Later").AddComponent<Probe>().id = "later";
  });
  h.Frames(1);
  std::vector<std::string> updates;
  for (const std::string& line : journal) {
    if (line.ends_with(".Update")) updates.push_back(line);
  }
  // No "next.Update": the removal holds within the current walk, and the walk still reaches the
  // later object.
  EXPECT_EQ(updates, (std::vector<std::string>{"remover.Update", "later.Update"}));
  EXPECT_NE(std::find(journal.begin(), journal.end(), "next.Disable"), journal.end());
  h.Frames(1);
  // Three were added and one removed.
  EXPECT_EQ(h.scene().behaviourCount(), 2u);
}

// Only some classes have an Update or a FixedUpdate. Each behaviour that has one, from its own
// class or from a base, is still called every frame and step in the order it was added, however
// it was made (added, attached ready made, copied); those without still count as behaviours.
TEST_F(LifecycleTest, EveryBehaviourWithAnUpdateIsCalledInOrderHoweverItWasMade) {
  // Has neither update, so it is never called but still counts as a behaviour.
  struct Quiet : engine::BehaviourOf<Quiet> {
    std::string id = "q";
  };
  struct Steps : engine::BehaviourOf<Steps> {
    std::string id = "s";
    void FixedUpdate() override { journal.push_back(id + ".Fixed"); }
  };
  // An Update below a class without one, with and without a copy of its own kind.
  struct Loud : engine::Cloneable<Loud, Quiet> {
    void Update() override { journal.push_back(id + ".Update"); }
  };
  // Derives from Quiet directly, without Cloneable, so it inherits Quiet's way of copying itself.
  struct Sneaky : Quiet {
    void Update() override { journal.push_back(id + ".Update"); }
  };
  // Declares nothing: its Update and FixedUpdate both come from the base class.
  struct Heir : Probe {};
  engine::Component* quiet = nullptr;
  h.Load([&](engine::Scene& s) {
    engine::Object& a = s.CreateObject("A");
    quiet = &a.AddComponent<Quiet>();
    a.AddComponent<Loud>().id = "a.loud";
    a.AddComponent<Steps>().id = "a.steps";
    a.AddComponent<Sneaky>().id = "a.sneaky";
    engine::Object& b = s.CreateObject("B");
    auto loud = std::make_unique<Loud>();
    loud->id = "b.loud";
    b.Attach(std::move(loud));
    b.AddComponent<Heir>().id = "b.heir";
    engine::Object& copy = s.Instantiate(a);
    // The copies start with the originals' ids; renaming them tells their calls apart in the
    // journal.
    for (engine::Component* c : copy.GetComponents<Loud>()) static_cast<Loud*>(c)->id = "copy.loud";
    for (engine::Component* c : copy.GetComponents<Steps>()) static_cast<Steps*>(c)->id = "copy.steps";
  });
  journal.clear();
  h.Frames(1);
  std::vector<std::string> calls;
  for (const std::string& line : journal) {
    if (line.ends_with(".Update") || line.ends_with(".Fixed")) calls.push_back(line);
  }
  // The copy of the sneaky one is a plain Quiet: Clone copies the kind that declared it.
  EXPECT_EQ(calls, (std::vector<std::string>{"a.steps.Fixed", "b.heir.Fixed", "copy.steps.Fixed", "a.loud.Update",
                                             "a.sneaky.Update", "b.loud.Update", "b.heir.Update", "copy.loud.Update"}));
  // Four on A, two on B and four on the copy, where the copied Sneaky counts as a Quiet.
  EXPECT_EQ(h.scene().behaviourCount(), 10u);
  h.scene().Find("A")->RemoveComponent(*quiet);
  h.Frames(1);
  EXPECT_EQ(h.scene().behaviourCount(), 9u);
}

#ifndef NDEBUG
TEST_F(LifecycleTest, StructuralChangesFromInsideAWalkAreStoppedInDebugBuilds) {
  struct Flusher : engine::BehaviourOf<Flusher> {
    // Flushing here would free objects while the scene is still walking its behaviours.
    void Update() override { scene().FlushDestroys(); }
  };
  struct Reparenter : engine::BehaviourOf<Reparenter> {};
  h.Load([](engine::Scene& s) { s.CreateObject("F").AddComponent<Flusher>(); });
  // The death test runs its statement in a child process, so the abort does not end this test.
  EXPECT_DEATH(h.Frames(1), "FlushDestroys frees objects");
  testing_support::Harness other;
  other.Load([](engine::Scene& s) {
    s.CreateObject("Parent");
    s.CreateObject("Child");
  });
  engine::Scene& scene = other.scene();
  // Moves Child under Parent while the walk over the scene's objects is still under way.
  EXPECT_DEATH(scene.ForEachObject([&](engine::Object& o) {
    if (o.name() == "Child") o.transform().SetParent(&scene.Find("Parent")->transform(), true);
  }),
               "changed its parent while the scene walked");
}
#endif

}  // namespace
