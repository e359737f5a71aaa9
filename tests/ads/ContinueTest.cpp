// The continue after a time-out: the fail pop-up's two buttons and what each video result does
// to the mission, run with a real mission controller and the real result screen.
#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "ads/FailPopUpClick.h"
#include "engine/store/ProfileStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "play/PlayScene.h"
#include "scenes/ResultScene.h"

namespace {

class ContinueTest : public play_testing::PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    h.engine.scenes().Register("Result", scenes::BuildResultScene);
    h.engine.store().SetInt("Point", 100);
    h.engine.store().SetInt("Gold", 0);
    DataCenter.ChoiceLevel = "Easy";
    DataCenter.FailPoint = -30;
    DataCenter.PlayTime = 1;
    DataCenter.RemoveBombCount = 1;  // a mission that is not won by standing still
  }

  engine::Object& PopUpButton(engine::Scene& s, const std::string& name, void (FailPopUpClick::*click)()) {
    engine::Object& b = s.CreateObject(name, gm->FailPopUp);
    b.AddComponent<engine::RectTransform>(glm::vec2(200, 60), glm::vec2(0, 0));
    b.AddComponent<engine::Image>(glm::vec4(1.0f));
    FailPopUpClick* popUp = gm->FailPopUp->GetComponent<FailPopUpClick>();
    b.AddComponent<engine::Button>([popUp, click] { (popUp->*click)(); });
    return b;
  }
  // "Play" with a ready video, run to the time-out: the offer is up and time stands still.
  void RunToTheOffer() {
    ads->ForceReady(true);
    Build([&](engine::Scene& s) {
      gm->FailPopUp->AddComponent<FailPopUpClick>().ResultText = gm->ResultTxt->object().parent();
      yes = &PopUpButton(s, "FailYesBtn", &FailPopUpClick::ClickYes);
      no = &PopUpButton(s, "FailNoBtn", &FailPopUpClick::ClickNo);
    });
    for (int f = 0; f < 100 && !gm->FailPopUp->activeSelf(); ++f) h.Frames(1);
    ASSERT_TRUE(gm->FailPopUp->activeSelf());
    ASSERT_EQ(h.engine.time().timeScale(), 0.0f);
  }

  long Count(const std::string& call) const {
    const std::vector<std::string> calls = ads->calls();
    return std::count(calls.begin(), calls.end(), call);
  }
  std::string ResultLabel(const std::string& name) {
    return h.scene().Find(name)->GetComponent<engine::Label>()->text();
  }
  // The full-screen ad went up in "Play", then "Result" came in the next frame and settled a
  // failure, at normal speed.
  void ExpectSettledFailure() {
    EXPECT_EQ(Count("interstitial show"), 1);
    EXPECT_EQ(h.scene().name(), "Play");
    h.Frames(1);
    ASSERT_EQ(h.scene().name(), "Result");
    EXPECT_EQ(ResultLabel("Result"), "Fail");
    EXPECT_EQ(ResultLabel("ResultPoint"), "-30");
    EXPECT_EQ(h.engine.store().GetInt("Point", INT_MIN), 70);
    EXPECT_EQ(h.engine.store().GetInt("Gold", INT_MIN), 10);
    EXPECT_EQ(h.engine.time().timeScale(), 1.0f);
  }

  engine::Object* yes = nullptr;
  engine::Object* no = nullptr;
};

TEST_F(ContinueTest, AWatchedContinueGivesThirtyThreeSecondsAndTheNextTimeOutEndsWithoutAnOffer) {
  RunToTheOffer();
  const float used = gm->elapsed();
  Tap(*yes);
  EXPECT_EQ(*DataCenter.AdsKnow, "FailAgain");
  EXPECT_FALSE(gm->FailPopUp->activeSelf());
  EXPECT_FALSE(resultPanel()->activeSelf());
  EXPECT_EQ(h.engine.time().timeScale(), 1.0f);
  EXPECT_EQ(Count("show rewardedVideo"), 1);

  h.Frames(1);  // the video's result, in the first frame that runs at normal speed again
  EXPECT_NEAR(gm->elapsed(), used - 33.0f + 0.025f, 1e-3f);
  EXPECT_EQ(h.scene().name(), "Play");

  // The time runs out again 33 s later: "Fail" and the result screen 2 s on, with no second
  // offer although a video is still ready.
  int frames = 0;
  while (!resultPanel()->activeSelf() && frames < 2000) h.Frames(1), ++frames;
  EXPECT_NEAR(frames, 33 * 40, 3);
  EXPECT_EQ(gm->ResultTxt->text(), "Fail");
  EXPECT_FALSE(gm->FailPopUp->activeSelf());
  EXPECT_EQ(h.engine.time().timeScale(), 1.0f);
  EXPECT_EQ(Count("show rewardedVideo"), 1);
  EXPECT_EQ(FramesUntilScene("Result", 82), 81);
  EXPECT_EQ(ResultLabel("Result"), "Fail");
}

TEST_F(ContinueTest, AContinueVideoNotWatchedToTheEndEndsTheMissionAsAFailure) {
  for (engine::ShowResult result : {engine::ShowResult::Skipped, engine::ShowResult::Failed}) {
    SCOPED_TRACE(static_cast<int>(result));
    h.engine.store().SetInt("Point", 100);
    h.engine.store().SetInt("Gold", 0);
    ads->SetNextResult(result);
    RunToTheOffer();
    Tap(*yes);
    EXPECT_EQ(Count("show rewardedVideo"), 1);
    EXPECT_EQ(Count("interstitial show"), 0);
    h.Frames(1);  // the video's result
    ExpectSettledFailure();
  }
}

TEST_F(ContinueTest, DecliningGoesToTheResultAtOnceWithTimeStillFrozen) {
  RunToTheOffer();
  Tap(*no);
  EXPECT_EQ(h.engine.time().timeScale(), 0.0f);
  EXPECT_EQ(Count("show rewardedVideo"), 0);
  ExpectSettledFailure();
}

TEST_F(ContinueTest, AcceptingWhenTheVideoIsNoLongerReadyEndsTheMissionAsASkippedVideoWould) {
  RunToTheOffer();
  ads->ForceReady(false);
  Tap(*yes);
  EXPECT_EQ(Count("show rewardedVideo"), 0);
  EXPECT_FALSE(gm->FailPopUp->activeSelf());
  ExpectSettledFailure();
}

}  // namespace
