// The title screen's routing by the first-run marker, and its back key.
#include <gtest/gtest.h>

#include "engine/store/ProfileStore.h"
#include "menu/Intro.h"
#include "support/Harness.h"

namespace {

class IntroTest : public ::testing::Test {
 protected:
  void Start(engine::Platform platform = engine::Platform::Android) {
    h.engine.setPlatform(platform);
    for (const char* name : {"TrainingRoom", "Main"}) {
      h.engine.scenes().Register(name, [](engine::Scene& s) { s.CreateObject("Marker"); });
    }
    h.Load([](engine::Scene& s) { s.CreateObject("Intro").AddComponent<Intro>(); }, "Start");
  }
  testing_support::Harness h;
};

TEST_F(IntroTest, RoutesAfterOneAndAHalfSecondsByTheFirstRunMarker) {
  struct Case {
    const char* stored;  // nullptr: no key
    const char* scene;
  } cases[] = {{nullptr, "TrainingRoom"}, {"OK", "TrainingRoom"}, {"No", "Main"}, {"Other", "Start"}};
  for (const auto& c : cases) {
    if (c.stored) h.engine.store().SetString("FirstCheck", c.stored);
    Start();
    h.Frames(60);  // 1.5 s after the title started, in its first frame: still showing
    EXPECT_EQ(h.scene().name(), "Start") << (c.stored ? c.stored : "missing");
    h.Frames(2);   // the call falls due, and the switch lands at the start of the next frame
    EXPECT_EQ(h.scene().name(), c.scene) << (c.stored ? c.stored : "missing");
  }
}

TEST_F(IntroTest, BackKeyQuitsOnAndroidOnly) {
  Start(engine::Platform::Desktop);
  h.engine.input().BackKey();
  h.Frames(1);
  EXPECT_FALSE(h.engine.quitRequested());
  Start(engine::Platform::Android);
  h.Frames(3);
  h.engine.input().BackKey();
  h.Frames(1);
  EXPECT_TRUE(h.engine.quitRequested());
}

}  // namespace
