// Scene switches: immediate loads at the start of the next frame, background loads with real
// progress, and what survives.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/store/ProfileStore.h"
#include "support/Harness.h"

namespace {

struct Keeper : engine::BehaviourOf<Keeper> {
  static inline engine::Ref<Keeper> registered;
  static inline int staticCount = 0;
  void Awake() override { registered = this; }
};

// A system whose preparation takes a while and reports its progress in steps.
struct SlowBake : engine::SceneSystem {
  explicit SlowBake(engine::Scene&) {}
  static inline std::atomic<int> step{0};
  static inline std::atomic<bool> release{false};
  engine::PrepareJob Prepare() override {
    return [](const std::function<void(float)>& report) {
      for (int i = 1; i <= 4; ++i) {
        while (step.load() < i && !release.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        report(i / 4.0f);
      }
    };
  }
};

TEST(SceneLoadTest, LoadReplacesEverythingButStaticStateTheStoreAndRegisteredInstances) {
  testing_support::Harness h;
  h.Load([](engine::Scene& s) { s.CreateObject("Menu").AddComponent<Keeper>(); }, "Main");
  Keeper::staticCount = 5;
  h.engine.store().SetInt("Point", 120);
  h.engine.scenes().Register("Play", [](engine::Scene& s) { s.CreateObject("Rig"); });

  ASSERT_TRUE(h.engine.scenes().LoadScene("Play"));
  EXPECT_EQ(h.scene().name(), "Main");  // not before the next frame starts
  h.Frames(1);
  EXPECT_EQ(h.scene().name(), "Play");
  EXPECT_EQ(h.scene().Find("Menu"), nullptr);
  EXPECT_NE(h.scene().Find("Rig"), nullptr);
  EXPECT_EQ(Keeper::staticCount, 5);
  EXPECT_EQ(h.engine.store().GetInt("Point", 0), 120);
  // The registered instance's object went with its scene: the field reads null, never dangles.
  EXPECT_FALSE(Keeper::registered);
}

TEST(SceneLoadTest, UnknownSceneChangesNothing) {
  testing_support::Harness h;
  h.Load([](engine::Scene& s) { s.CreateObject("Menu"); }, "Main");
  EXPECT_FALSE(h.engine.scenes().LoadScene("Nowhere"));
  EXPECT_EQ(h.engine.scenes().LoadSceneAsync("Nowhere"), nullptr);
  h.Frames(1);
  EXPECT_EQ(h.scene().name(), "Main");
}

TEST(SceneLoadTest, BackgroundLoadReportsRealProgressAndSwitchesWhenDone) {
  testing_support::Harness h;
  h.Load([](engine::Scene& s) { s.CreateObject("Menu"); }, "Main");
  h.engine.scenes().Register("Play", [](engine::Scene& s) {
    s.CreateObject("Rig");
    s.System<SlowBake>();
  });
  SlowBake::step = 0;
  SlowBake::release = false;
  auto load = h.engine.scenes().LoadSceneAsync("Play");
  ASSERT_NE(load, nullptr);
  auto waitFor = [&](float p) {
    for (int i = 0; i < 5000 && load->progress() < p; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  };
  h.Frames(2);
  EXPECT_EQ(h.scene().name(), "Main");  // the old scene keeps running meanwhile
  EXPECT_FALSE(load->done());
  SlowBake::step = 2;
  waitFor(0.45f);
  EXPECT_FLOAT_EQ(load->progress(), 0.45f);
  SlowBake::step = 4;
  waitFor(0.9f);
  EXPECT_FLOAT_EQ(load->progress(), 0.9f);
  for (int i = 0; i < 5000 && !load->done(); ++i) h.Frames(1);
  EXPECT_TRUE(load->done());
  EXPECT_EQ(load->progress(), 1.0f);
  EXPECT_EQ(h.scene().name(), "Play");
}

}  // namespace
