// Scene switches: immediate loads at the start of the next frame, background loads with real
// progress, and what survives.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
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

// The same loads in slices on the main thread, as the browser edition without threads runs them.
// A preparation of four steps that counts the steps it ran and may fail at one of them.
struct SteppedBake : engine::SceneSystem {
  explicit SteppedBake(engine::Scene&) {}
  static constexpr int kSteps = 4;
  static inline std::atomic<int> steps{0};
  static inline int failAt = 0;  // 0: never
  static inline std::atomic<bool> threadsAllowed{true};
  static inline std::thread::id ranOn;
  engine::PrepareJob Prepare() override {
    auto done = std::make_shared<int>(0);
    return [done](const engine::PrepareReport& report) {
      ++steps;
      ranOn = std::this_thread::get_id();
      threadsAllowed = report.threadsAllowed();
      report(static_cast<float>(++*done) / kSteps);
      if (*done == failAt) {
        report.Fail("step " + std::to_string(*done) + " went wrong");
        return false;
      }
      return *done < kSteps;
    };
  }
};

class SlicedLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SteppedBake::steps = 0;
    SteppedBake::failAt = 0;
    SteppedBake::threadsAllowed = true;
    h.engine.scenes().setPrepareOnThreads(false);
    // No budget: every frame runs exactly one step, so the test can count them.
    h.engine.scenes().setSliceBudget(std::chrono::microseconds(0));
    h.Load([](engine::Scene& s) { s.CreateObject("Menu"); }, "Main");
    h.engine.scenes().Register("Stepped", [](engine::Scene& s) {
      s.CreateObject("Rig");
      s.System<SteppedBake>();
    });
    h.engine.scenes().Register("Quick", [](engine::Scene& s) { s.CreateObject("Rig"); });
  }
  testing_support::Harness h;
};

TEST_F(SlicedLoadTest, RunsAStepAFrameOnTheMainThreadWithRisingProgressThenSwitches) {
  auto load = h.engine.scenes().LoadSceneAsync("Stepped");
  ASSERT_NE(load, nullptr);
  EXPECT_EQ(SteppedBake::steps, 0);  // the first slice runs at the start of the next frame
  for (int k = 1; k <= SteppedBake::kSteps; ++k) {
    h.Frames(1);
    EXPECT_EQ(SteppedBake::steps, k);
    EXPECT_FLOAT_EQ(load->progress(), 0.9f * static_cast<float>(k) / SteppedBake::kSteps);
    EXPECT_EQ(h.scene().name(), "Main");  // the old scene (the loading screen) keeps running
    EXPECT_FALSE(load->done());
  }
  // The last slice spent the frame's budget: the switch comes in the next frame.
  h.Frames(1);
  EXPECT_TRUE(load->done());
  EXPECT_EQ(load->progress(), 1.0f);
  EXPECT_EQ(h.scene().name(), "Stepped");
  EXPECT_EQ(SteppedBake::ranOn, std::this_thread::get_id());
  EXPECT_FALSE(SteppedBake::threadsAllowed);
}

TEST_F(SlicedLoadTest, AGenerousBudgetPreparesAndSwitchesInOneFrame) {
  h.engine.scenes().setSliceBudget(std::chrono::seconds(10));
  auto load = h.engine.scenes().LoadSceneAsync("Stepped");
  h.Frames(1);
  EXPECT_EQ(SteppedBake::steps, SteppedBake::kSteps);
  EXPECT_TRUE(load->done());
  EXPECT_EQ(h.scene().name(), "Stepped");
}

TEST_F(SlicedLoadTest, ACancelledLoadRunsNoFurtherStepAndNeverSwitches) {
  struct Case {
    const char* name;
    bool immediate;  // replaced by an immediate load, else by a second background one
  } cases[] = {{"a second background load", false}, {"an immediate load", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    h.engine.scenes().LoadNow("Main");
    SteppedBake::steps = 0;
    auto first = h.engine.scenes().LoadSceneAsync("Stepped");
    h.Frames(1);
    ASSERT_EQ(SteppedBake::steps, 1);
    std::shared_ptr<const engine::SceneLoad> second;
    if (c.immediate) ASSERT_TRUE(h.engine.scenes().LoadScene("Quick"));
    else second = h.engine.scenes().LoadSceneAsync("Quick");
    h.Frames(10);
    EXPECT_TRUE(first->cancelled());
    EXPECT_FALSE(first->done());
    EXPECT_EQ(SteppedBake::steps, 1);
    EXPECT_EQ(h.scene().name(), "Quick");
    if (second) {
      EXPECT_TRUE(second->done());
    }
    EXPECT_FALSE(h.engine.scenes().switchPending());
  }
}

TEST_F(SlicedLoadTest, AFailedStepEndsThePreparationAndLeavesTheRunningScene) {
  SteppedBake::failAt = 2;
  auto load = h.engine.scenes().LoadSceneAsync("Stepped");
  h.Frames(2);
  EXPECT_TRUE(load->failed());
  EXPECT_EQ(load->error(), "step 2 went wrong");
  h.Frames(5);
  EXPECT_EQ(SteppedBake::steps, 2);
  EXPECT_FALSE(load->done());
  EXPECT_EQ(h.scene().name(), "Main");
  EXPECT_FALSE(h.engine.scenes().switchPending());
}

// A headless or scripted run waits for its loads: threads or slices, the load is done at the
// start of the next frame, so a script takes the same frames either way.
TEST(SceneLoadModesTest, AWaitingRunSwitchesAtTheNextFrameWithOrWithoutThreads) {
  for (bool threads : {true, false}) {
    SCOPED_TRACE(threads ? "threads" : "slices");
    SteppedBake::steps = 0;
    SteppedBake::failAt = 0;
    testing_support::Harness h;
    h.engine.scenes().setWaitForBackgroundLoads(true);
    h.engine.scenes().setPrepareOnThreads(threads);
    h.engine.scenes().setSliceBudget(std::chrono::microseconds(0));  // waiting overrides the budget
    h.Load([](engine::Scene& s) { s.CreateObject("Menu"); }, "Main");
    h.engine.scenes().Register("Stepped", [](engine::Scene& s) { s.System<SteppedBake>(); });
    auto load = h.engine.scenes().LoadSceneAsync("Stepped");
    h.Frames(1);
    EXPECT_TRUE(load->done());
    EXPECT_EQ(SteppedBake::steps, SteppedBake::kSteps);
    EXPECT_EQ(h.scene().name(), "Stepped");
    EXPECT_EQ(SteppedBake::threadsAllowed, threads);
  }
}

}  // namespace
