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

// A preparation that fails, and one that stops as soon as its load is cancelled.
struct FailingBake : engine::SceneSystem {
  explicit FailingBake(engine::Scene&) {}
  engine::PrepareJob Prepare() override {
    return [](const engine::PrepareReport& report) {
      report(0.5f);
      report.Fail("no walkable ground");
    };
  }
};
struct CancellableBake : engine::SceneSystem {
  explicit CancellableBake(engine::Scene&) {}
  static inline std::atomic<bool> started{false};
  static inline std::atomic<bool> stopped{false};
  engine::PrepareJob Prepare() override {
    return [](const engine::PrepareReport& report) {
      started = true;
      while (!report.cancelled()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      stopped = true;
    };
  }
};

class SceneLoadFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SlowBake::step = 0;
    SlowBake::release = false;
    CancellableBake::started = false;
    CancellableBake::stopped = false;
    h.Load([](engine::Scene& s) { s.CreateObject("Menu"); }, "Main");
    h.engine.scenes().Register("Slow", [](engine::Scene& s) { s.System<SlowBake>(); });
    h.engine.scenes().Register("Stoppable", [](engine::Scene& s) { s.System<CancellableBake>(); });
    h.engine.scenes().Register("Broken", [](engine::Scene& s) { s.System<FailingBake>(); });
    h.engine.scenes().Register("Quick", [](engine::Scene& s) { s.CreateObject("Rig"); });
  }
  void TearDown() override { SlowBake::release = true; }
  // Frames until `done`, at most about five seconds.
  template <class Done>
  void FramesUntil(Done done) {
    for (int i = 0; i < 5000 && !done(); ++i) {
      h.Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  testing_support::Harness h;
};

TEST_F(SceneLoadFlowTest, ASecondLoadCancelsTheFirstWithoutWaitingForIt) {
  auto first = h.engine.scenes().LoadSceneAsync("Slow");  // stuck until released
  auto second = h.engine.scenes().LoadSceneAsync("Quick");
  EXPECT_TRUE(first->cancelled());
  FramesUntil([&] { return second->done(); });
  EXPECT_EQ(h.scene().name(), "Quick");
  SlowBake::release = true;  // the first finishes late and changes nothing
  h.Frames(20);
  EXPECT_FALSE(first->done());
  EXPECT_EQ(h.scene().name(), "Quick");
}

TEST_F(SceneLoadFlowTest, ACancelledPreparationMayStopEarly) {
  auto first = h.engine.scenes().LoadSceneAsync("Stoppable");
  FramesUntil([] { return CancellableBake::started.load(); });
  auto second = h.engine.scenes().LoadSceneAsync("Quick");
  FramesUntil([&] { return second->done() && CancellableBake::stopped.load(); });
  EXPECT_TRUE(CancellableBake::stopped.load());
  EXPECT_FALSE(first->done());
}

TEST_F(SceneLoadFlowTest, AnImmediateLoadDuringABakeWinsAndTheBakeNeverSwitches) {
  auto load = h.engine.scenes().LoadSceneAsync("Slow");
  h.Frames(1);
  ASSERT_TRUE(h.engine.scenes().LoadScene("Quick"));
  h.Frames(1);
  EXPECT_EQ(h.scene().name(), "Quick");
  EXPECT_TRUE(load->cancelled());
  SlowBake::release = true;
  h.Frames(20);
  EXPECT_EQ(h.scene().name(), "Quick");
  EXPECT_FALSE(load->done());
}

TEST_F(SceneLoadFlowTest, AFailedPreparationLeavesTheRunningSceneAndSaysWhy) {
  auto load = h.engine.scenes().LoadSceneAsync("Broken");
  FramesUntil([&] { return load->failed(); });
  ASSERT_TRUE(load->failed());
  EXPECT_EQ(load->error(), "no walkable ground");
  EXPECT_FALSE(load->done());
  h.Frames(2);
  EXPECT_EQ(h.scene().name(), "Main");
  EXPECT_FALSE(h.engine.scenes().switchPending());
}

}  // namespace
