// A mission's start button: the dog check, the figures read back and the loading screen.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/store/ProfileStore.h"
#include "menu/GoPlay.h"
#include "state/DataCenter.h"
#include "support/Harness.h"

namespace {

// Exercises a mission's start button in a small hand-built menu. Build loads a "Main" scene with
// one GoPlay and returns it, a test taps it through ClickStart, and the outcome is read from
// DataCenter, the two cameras, the notices and the current scene's name. DataCenter is shared
// beyond a single test, so it is reset before and after each one.
class LaunchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DataCenter = SharedState{};
    h.engine.scenes().Register("Play", [](engine::Scene& s) { s.CreateObject("Rig"); });
  }
  void TearDown() override { DataCenter = SharedState{}; }

  // The six figures must come in the order Su, RC, RB, RBG, FC, Fa, because they are matched by
  // index to the labels array below. The result points into the scene just built, so a test that
  // builds again must use the new one.
  GoPlay& Build(const char* level, std::array<const char*, 6> figures) {
    h.Load(
        [&](engine::Scene& s) {
          engine::Object& btn = s.CreateObject("M2StartBtn");
          go = &btn.AddComponent<GoPlay>(level);
          go->NotYourDog = &s.CreateObject("NotYourDog");
          go->NotYourDog->SetActive(false);
          go->MainCamera = &s.CreateObject("MainCamera");
          go->LoadingSceneCamera = &s.CreateObject("LoadingSceneCamera");
          go->LoadingSceneCamera->SetActive(false);
          go->slider = &s.CreateObject("LoadingSlider").AddComponent<engine::Slider>(0.0f, 100.0f, 0.0f);
          go->LoadingRate = &s.CreateObject("LoadingRate").AddComponent<engine::Label>("");
          engine::Label** labels[] = {&go->Su, &go->RC, &go->RB, &go->RBG, &go->FC, &go->Fa};
          for (size_t i = 0; i < 6; ++i) *labels[i] = &s.CreateObject("L").AddComponent<engine::Label>(figures[i]);
        },
        "Main");
    h.Frames(1);
    return *go;
  }
  testing_support::Harness h;
  GoPlay* go = nullptr;
};

TEST_F(LaunchTest, OwnedDogLaunchesWithTheBoardsFiguresInTheSharedState) {
  h.engine.store().SetInt("ChoiceDog", 1);
  // The figures add up as a real board's would: 3 * 7 + 5 * 6 + 10 * 2 + 7 * 0 = 71. The fail
  // label carries its own minus sign, so "-30" has to arrive as -30.
  GoPlay& g = Build(GoPlay::kMiddle, {"71", "7", "6", "2", "0", "-30"});
  g.ClickStart();
  EXPECT_EQ(*DataCenter.ChoiceLevel, "Middle");
  EXPECT_EQ(DataCenter.SuccesPoint, 71);
  EXPECT_EQ(DataCenter.ReviveCitizenCount, 7);
  EXPECT_EQ(DataCenter.RemoveBombCount, 6);
  EXPECT_EQ(DataCenter.RemoveBadGuyCount, 2);
  EXPECT_EQ(DataCenter.FindCitizenCount, 0);
  EXPECT_EQ(DataCenter.FailPoint, -30);
  EXPECT_TRUE(g.LoadingSceneCamera->activeSelf());
  EXPECT_FALSE(g.MainCamera->activeSelf());
  // The background load finishes on its own thread: give it real time.
  for (int i = 0; i < 2000 && h.scene().name() == "Main"; ++i) {
    h.Frames(1);
    // With at least a millisecond a round, the load gets two seconds or more before the loop gives
    // up; it stops early once the scene has changed.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(h.scene().name(), "Play");
}

// A mission whose city cannot be prepared: the board comes back with the reason.
struct UnpreparableCity : engine::SceneSystem {
  explicit UnpreparableCity(engine::Scene&) {}
  engine::PrepareJob Prepare() override {
    return [](const engine::PrepareReport& report) { report.Fail("its streets could not be mapped"); };
  }
};

TEST_F(LaunchTest, AMissionThatCannotBePreparedBringsTheBoardBackAndSaysWhy) {
  // Takes the place of the "Play" registered in SetUp, so the load started by the tap fails while
  // it is being prepared.
  h.engine.scenes().Register("Play", [](engine::Scene& s) { s.System<UnpreparableCity>(); });
  h.engine.store().SetInt("ChoiceDog", 1);
  GoPlay& g = Build(GoPlay::kEasy, {"8", "1", "1", "0", "0", "-2"});
  // Build does not set the failure notice, so it is wired here before the tap. It starts hidden
  // because the wait below ends when it becomes active.
  engine::Object& notice = h.scene().CreateObject("LoadFailed");
  notice.SetActive(false);
  g.LoadFailed = &notice;
  g.LoadFailedText = &notice.AddComponent<engine::Label>("");
  g.ClickStart();
  for (int i = 0; i < 2000 && !notice.activeSelf(); ++i) {
    h.Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(notice.activeSelf());
  EXPECT_EQ(g.LoadFailedText->text(), "The mission could not start: its streets could not be mapped");
  EXPECT_EQ(h.scene().name(), "Main");
  EXPECT_TRUE(g.MainCamera->activeSelf());
  EXPECT_FALSE(g.LoadingSceneCamera->activeSelf());
  h.Seconds(4.1f);
  EXPECT_FALSE(notice.activeSelf());
  // The board works again: a second tap starts a new load.
  h.engine.scenes().Register("Play", [](engine::Scene& s) { s.CreateObject("Rig"); });
  g.ClickStart();
  for (int i = 0; i < 2000 && h.scene().name() == "Main"; ++i) {
    h.Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(h.scene().name(), "Play");
}

TEST_F(LaunchTest, UnownedOrInvalidDogShowsTheNoticeForOneSecondFromTheFirstTap) {
  struct Case {
    int choice;  // 0: the key is missing
    int owned;   // value of the dog's ownership key; -1 missing
    bool launches;
  } cases[] = {{1, -1, true}, {3, 1, true}, {3, -1, false}, {3, 2, false},
               {0, -1, false}, {6, -1, false}, {-2, -1, false}};
  for (const auto& c : cases) {
    // A launch is recognised by ChoiceLevel holding a value, so one left by an earlier case has to
    // be cleared first.
    DataCenter = SharedState{};
    Build(GoPlay::kEasy, {"8", "1", "1", "0", "0", "-2"});
    engine::ProfileStore& st = h.engine.store();
    if (c.choice) st.SetInt("ChoiceDog", c.choice);
    else st.SetString("ChoiceDog", "");  // stands for a missing integer key
    // The store outlives each Build. Without this write, the 1 stored by the second case would
    // still mark dog 3 as owned in the third, where -1 is written as 0.
    st.SetInt("Dog_3_Get", c.owned < 0 ? 0 : c.owned);
    go->ClickStart();
    EXPECT_EQ(DataCenter.ChoiceLevel.has_value(), c.launches) << c.choice;
    EXPECT_EQ(go->NotYourDog->activeSelf(), !c.launches) << c.choice;
    if (!c.launches) {
      h.Frames(20);
      go->ClickStart();  // a second failed tap does not push the hiding back
      // 20 + 19 frames of 1/40 s leave the notice up, and the 40th completes the second. Had the
      // second tap restarted the wait, it would stay until frame 60.
      h.Frames(19);
      EXPECT_TRUE(go->NotYourDog->activeSelf());
      h.Frames(1);
      EXPECT_FALSE(go->NotYourDog->activeSelf()) << c.choice;
      EXPECT_EQ(h.scene().name(), "Main");
    }
  }
}

// A reported 0.9 already counts as full, so 0.45 gives 50 and 1.0 is held at 100. The text drops
// the fraction instead of rounding: 0.899 gives 99.888, shown as "99 %".
TEST(LoadingScreenTest, PercentageOfTheReportedProgress) {
  struct Case {
    float reported;
    const char* shown;
  } cases[] = {{0.0f, "0 %"}, {0.1f, "11 %"}, {0.45f, "50 %"}, {0.899f, "99 %"}, {0.9f, "100 %"}, {1.0f, "100 %"}};
  for (const auto& c : cases) EXPECT_EQ(GoPlay::RateText(GoPlay::PercentageFor(c.reported)), c.shown) << c.reported;
  EXPECT_NEAR(GoPlay::PercentageFor(0.899f), 99.888f, 1e-3f);
}

}  // namespace
