// Delayed and repeating calls run on game time, survive deactivation and die with their scene.
#include <gtest/gtest.h>

#include "support/Harness.h"

namespace {

// Checks when named calls fire, by counting them and stepping game time in frames of 1/40 s. The
// fixture loads a scene with one Clock and runs a frame; each test then schedules calls on it and
// compares the counters. The static counters serve the tests in which the Clock itself goes away.
struct Clock : engine::BehaviourOf<Clock> {
  // Never reset, so tests compare against a value read beforehand.
  static inline int everFired = 0;  // outlive the behaviour
  static inline int everRepeated = 0;
  int fired = 0;
  int repeatsA = 0;
  int repeatsB = 0;
  void Later(float delay) {
    Invoke("Fire", delay, [this] {
      ++fired;
      ++everFired;
    });
  }
  // Both calls share a name but count separately, which shows whether each of them ran.
  void TwoRepeats() {
    InvokeRepeating("Count", 0.5f, 0.5f, [this] {
      ++repeatsA;
      ++everRepeated;
    });
    InvokeRepeating("Count", 0.5f, 0.5f, [this] {
      ++repeatsB;
      ++everRepeated;
    });
  }
  void Stop() { CancelInvoke("Count"); }
};

class TimerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h.Load([this](engine::Scene& s) { clock = &s.CreateObject("Clock").AddComponent<Clock>(); });
    h.Frames(1);
  }
  testing_support::Harness h;
  Clock* clock = nullptr;
};

TEST_F(TimerTest, DelayedCallRunsAfterItsDelayOnGameTime) {
  clock->Later(1.0f);
  // 39 frames are 0.975 s, just short of the delay; the 40th reaches 1 s.
  h.Frames(39);
  EXPECT_EQ(clock->fired, 0);
  h.Frames(1);
  EXPECT_EQ(clock->fired, 1);
  h.Frames(80);
  EXPECT_EQ(clock->fired, 1);
}

TEST_F(TimerTest, DelayedCallWaitsWhileTimeScaleIsZero) {
  clock->Later(0.5f);
  h.engine.time().setTimeScale(0.0f);
  h.Frames(200);
  EXPECT_EQ(clock->fired, 0);
  h.engine.time().setTimeScale(1.0f);
  // 20 frames are 0.5 s, the whole delay: the 200 paused frames counted for nothing.
  h.Frames(20);
  EXPECT_EQ(clock->fired, 1);
}

TEST_F(TimerTest, DelayedCallStillRunsWhenItsObjectWasDeactivated) {
  clock->Later(0.25f);
  clock->object().SetActive(false);
  h.Frames(10);
  EXPECT_EQ(clock->fired, 1);
}

TEST_F(TimerTest, DelayedCallIsDroppedWithItsScene) {
  clock->Later(0.25f);
  const int before = Clock::everFired;
  h.Load([](engine::Scene& s) { s.CreateObject("Elsewhere"); }, "Other");
  // 1 s, four times the delay.
  h.Frames(40);
  EXPECT_EQ(Clock::everFired, before);
}

TEST_F(TimerTest, TwoRepeatingCallsOfOneNameBothRunAndOneCancelStopsBoth) {
  clock->TwoRepeats();
  h.Frames(40);  // 1 s: both ran at 0.5 and 1.0
  EXPECT_EQ(clock->repeatsA, 2);
  EXPECT_EQ(clock->repeatsB, 2);
  clock->Stop();
  // Another 2 s, enough for four more runs of each if one were still scheduled.
  h.Frames(80);
  EXPECT_EQ(clock->repeatsA, 2);
  EXPECT_EQ(clock->repeatsB, 2);
}

TEST_F(TimerTest, RemovedBehaviourTakesItsCallsWithIt) {
  clock->TwoRepeats();
  engine::Object& o = clock->object();
  const int before = Clock::everRepeated;
  o.RemoveComponent(*clock);
  h.Frames(80);  // would crash or count if a call outlived its owner
  EXPECT_EQ(Clock::everRepeated, before);
}

}  // namespace
