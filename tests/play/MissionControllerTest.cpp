// The mission controller: start, timer, time bonus window, time-out and continue, completion,
// target display and the back-key pop-up.
#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Random.h"
#include "engine/store/ProfileStore.h"
#include "menu/PopUpClick.h"
#include "PlayScene.h"

namespace {

using play_testing::PlayTest;

TEST_F(PlayTest, StartActivatesTheChosenDogShowsTheCountsAndHidesEmptyItems) {
  struct Case {
    int items;        // stored "SpeedUp" and "GoDog"
    bool shown;
    const char* text;
  } cases[] = {{0, false, ""}, {4, true, "4"}, {-2, true, "-2"}};
  for (const Case& c : cases) {
    DataCenter = SharedState{};
    DataCenter.ReviveCitizenCount = 7;
    DataCenter.RemoveBombCount = 6;
    DataCenter.RemoveBadGuyCount = 2;
    h.engine.store().SetInt("ChoiceDog", 3);
    h.engine.store().SetInt("SpeedUp", c.items);
    h.engine.store().SetInt("GoDog", c.items);
    Build();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(gm->Dogs[i]->activeSelf(), i == 2) << i;
    EXPECT_EQ(gm->ReviveCitizen->text(), "7");
    EXPECT_EQ(gm->RemoveBomb->text(), "6");
    EXPECT_EQ(gm->RemoveBadGuy->text(), "2");
    EXPECT_EQ(gm->FindCitizen->text(), "0");
    EXPECT_EQ(gm->SpeedUpItem->activeSelf(), c.shown) << c.items;
    EXPECT_EQ(gm->GoDogItem->activeSelf(), c.shown) << c.items;
    EXPECT_EQ(gm->SpeedUpItemCount->text(), c.text);
    EXPECT_EQ(gm->GoDogItemCount->text(), c.text);
    EXPECT_EQ(gm->targetDisplay(), nullptr);
    EXPECT_EQ(DataCenter.FindCitizenName, "");
  }
  // The explanation goes away 2.5 s after the start.
  h.Frames(98);
  EXPECT_TRUE(gm->Explain->activeSelf());
  h.Frames(2);
  EXPECT_FALSE(gm->Explain->activeSelf());
}

TEST_F(PlayTest, TimerShowsTheTimeLeftAndItsImageTurnsFasterAsTimeIsUsed) {
  DataCenter.PlayTime = 90;
  Build();
  EXPECT_EQ(gm->Timer->maximum(), 90.0f);
  h.Frames(39);  // 40 frames of 1/40 s in all
  EXPECT_NEAR(gm->elapsed(), 1.0f, 1e-4f);
  EXPECT_NEAR(gm->Timer->value(), 89.0f, 1e-4f);
  // Per frame: 0.3 degrees for each second used, so 0.3 * 0.025 * (1 + 2 + ... + 40) in all.
  EXPECT_NEAR(gm->TimerImage->transform().localEulerAngles().x, 0.3f * 0.025f * 820.0f, 1e-3f);

  // Time given back beyond the time used keeps the slider full and the image still; the surplus
  // stays.
  const float before = gm->TimerImage->transform().localEulerAngles().x;
  gm->BonusTimeUpdate();
  gm->TimeUpdate();  // PlusTime 2
  h.Frames(40);
  EXPECT_NEAR(gm->elapsed(), 1.0f - 15.0f - 2.0f + 1.0f, 1e-4f);
  EXPECT_EQ(gm->Timer->value(), 90.0f);
  EXPECT_NEAR(gm->TimerImage->transform().localEulerAngles().x, before, 1e-4f);
}

TEST_F(PlayTest, TimeBonusItemIsOfferedOnceStrictlyInsideTheWindowWhenTheStartDrawAllows) {
  struct Case {
    float left;  // the time left, held still
    int check;   // TimeUpShowCheck
    bool offered;
  } cases[] = {{15.0f, 0, false}, {14.99f, 0, true}, {12.0f, 0, true},
               {10.01f, 0, true}, {10.0f, 0, false}, {12.0f, 1, false}};
  for (const Case& c : cases) {
    DataCenter = SharedState{};
    DataCenter.PlayTime = 100;
    h.engine.time().setTimeScale(0.0f);  // no time passes: the slider shows exactly its maximum
    Build();
    gm->Timer->SetMaximum(c.left);
    gm->TimeUpShowCheck = c.check;
    h.Frames(1);
    EXPECT_EQ(gm->Timer->value(), c.left);
    EXPECT_EQ(gm->TimeUpBonusItem->activeSelf(), c.offered) << c.left << " " << c.check;
    EXPECT_EQ(gm->TimeUpShowCheck, c.offered || c.check == 1 ? 1 : 0) << c.left;
    if (c.offered) {
      gm->TimeUpBonusItem->SetActive(false);
      h.Frames(3);
      EXPECT_FALSE(gm->TimeUpBonusItem->activeSelf()) << "offered twice at " << c.left;
    }
    h.engine.time().setTimeScale(1.0f);
  }
}

// Frames until the time-out announces "Fail"; the first frame of the scene has run.
int FramesUntilTimeOut(testing_support::Harness& h, int limit) {
  int frames = 1;
  while (!DataCenter.Result && frames < limit) h.Frames(1), ++frames;
  return frames;
}

long Count(const std::vector<std::string>& calls, const std::string& call) {
  return std::count(calls.begin(), calls.end(), call);
}

TEST_F(PlayTest, TimeOutWithoutAReadyVideoFailsAndMovesToTheResultTwoSecondsLater) {
  DataCenter.PlayTime = 1;
  Build();
  EXPECT_NEAR(FramesUntilTimeOut(h, 100), 40, 1);
  EXPECT_EQ(*DataCenter.Result, "Fail");
  EXPECT_TRUE(resultPanel()->activeSelf());
  EXPECT_EQ(gm->ResultTxt->text(), "Fail");
  EXPECT_FALSE(gm->FailPopUp->activeSelf());
  EXPECT_EQ(h.engine.time().timeScale(), 1.0f);
  EXPECT_EQ(Count(ads->calls(), "isready rewardedVideo"), 1);

  h.Frames(79);
  EXPECT_EQ(Count(ads->calls(), "interstitial show"), 0);
  h.Frames(1);
  EXPECT_EQ(Count(ads->calls(), "interstitial show"), 1);  // the full-screen ad goes first
  EXPECT_EQ(Count(ads->calls(), "isready rewardedVideo"), 1);  // the time-out fired once
  EXPECT_EQ(FramesUntilScene("Result", 2), 1);
}

TEST_F(PlayTest, TimeOutWithAReadyVideoOffersOneContinueThenFailsForGood) {
  ads->ForceReady(true);
  DataCenter.PlayTime = 1;
  Build();
  FramesUntilTimeOut(h, 100);
  EXPECT_TRUE(gm->FailPopUp->activeSelf());
  EXPECT_EQ(h.engine.time().timeScale(), 0.0f);
  h.Frames(200);  // frozen: nothing moves on while the pop-up waits
  EXPECT_EQ(h.scene().name(), "Play");
  EXPECT_EQ(Count(ads->calls(), "isready rewardedVideo"), 1);

  // The continue video was watched to the end: 33 s back, the time-out armed, time running.
  gm->FailPopUp->SetActive(false);
  DataCenter.Result.reset();
  gm->AdsTimeUpdate();
  EXPECT_EQ(h.engine.time().timeScale(), 1.0f);
  h.Frames(1);
  EXPECT_EQ(gm->Timer->value(), 1.0f);  // 32 s of surplus before the slider moves
  EXPECT_NEAR(FramesUntilTimeOut(h, 2000), 33 * 40, 2);
  EXPECT_EQ(*DataCenter.Result, "Fail");
  EXPECT_FALSE(gm->FailPopUp->activeSelf());  // no second offer, although a video is ready
  EXPECT_EQ(h.engine.time().timeScale(), 1.0f);
  EXPECT_EQ(Count(ads->calls(), "isready rewardedVideo"), 2);
  EXPECT_EQ(FramesUntilScene("Result", 82), 81);
}

TEST_F(PlayTest, CompletionCheckWinsOnlyWhenAllFourCountsAreZero) {
  struct Case {
    int rc, rb, rbg, fc;
    bool wins;
  } cases[] = {{0, 0, 0, 0, true}, {1, 0, 0, 0, false}, {0, 1, 0, 0, false}, {0, 0, 1, 0, false}, {0, 0, 0, 1, false}};
  for (const Case& c : cases) {
    DataCenter = SharedState{};
    Build();
    DataCenter.ReviveCitizenCount = c.rc;
    DataCenter.RemoveBombCount = c.rb;
    DataCenter.RemoveBadGuyCount = c.rbg;
    DataCenter.FindCitizenCount = c.fc;
    GameManager::CompletionCheck();
    EXPECT_EQ(DataCenter.Result.has_value(), c.wins);
    EXPECT_EQ(resultPanel()->activeSelf(), c.wins);
    if (c.wins) {
      EXPECT_EQ(*DataCenter.Result, "Sucess");
      EXPECT_EQ(gm->ResultTxt->text(), "Sucess");
      EXPECT_EQ(FramesUntilScene("Result", 81), 81);
    }
  }
}

TEST_F(PlayTest, CompletingWithinTheTwoSecondsAfterATimeOutSettlesASuccessOnTheFirstMove) {
  DataCenter.PlayTime = 1;
  DataCenter.RemoveBombCount = 1;
  Build();
  FramesUntilTimeOut(h, 100);
  h.Frames(40);
  DataCenter.RemoveBombCount = 0;
  GameManager::CompletionCheck();
  EXPECT_EQ(*DataCenter.Result, "Sucess");
  EXPECT_EQ(gm->ResultTxt->text(), "Sucess");
  EXPECT_EQ(FramesUntilScene("Result", 100), 41);  // the time-out's call, not the success's
  EXPECT_EQ(*DataCenter.Result, "Sucess");
}

TEST_F(PlayTest, TargetDisplayIsAStillCopyUnderTheCameraReplacedAfterEachFind) {
  DataCenter.FindCitizenCount = 2;
  Build();
  // The start draws the template first, then the time bonus chance.
  engine::Random replay(7);
  const int first = replay.Int(0, 3);
  EXPECT_EQ(gm->TimeUpShowCheck, replay.Int(0, 2));

  engine::Object* shown = gm->targetDisplay();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->name(), gm->Citizens[first]->name() + "(Clone)");
  EXPECT_EQ(DataCenter.FindCitizenName, shown->name());
  EXPECT_EQ(shown->parent(), camera);
  EXPECT_EQ(shown->transform().localScale(), glm::vec3(0.25f));
  EXPECT_TRUE(shown->activeInHierarchy());
  EXPECT_NEAR(glm::distance(shown->transform().position(), play_testing::kAnchor), 0.0f, 1e-4f);
  EXPECT_EQ(shown->GetComponent<engine::Animator>(), nullptr);
  EXPECT_EQ(shown->GetComponent<ClickCitizen>(), nullptr);
  EXPECT_EQ(shown->GetComponent<engine::BoxCollider>(), nullptr);
  EXPECT_EQ(shown->GetComponent<engine::NavAgent>(), nullptr);
  // One degree a frame about its own vertical axis.
  const glm::quat before = shown->transform().localRotation();
  h.Frames(10);
  const glm::quat turned = glm::inverse(before) * shown->transform().localRotation();
  EXPECT_NEAR(glm::degrees(glm::angle(turned)), 10.0f, 1e-3f);
  EXPECT_NEAR(std::abs(glm::axis(turned).y), 1.0f, 1e-4f);

  DataCenter.FindCitizenCount = 1;
  gm->FCOB_Update();
  engine::Object* next = gm->targetDisplay();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->transform().localScale(), glm::vec3(0.3f));
  EXPECT_EQ(DataCenter.FindCitizenName, next->name());
  h.Frames(1);
  EXPECT_EQ(camera->children().size(), 1u);  // the old display went at the end of the frame

  DataCenter.FindCitizenCount = 0;
  gm->FCOB_Update();
  EXPECT_EQ(gm->targetDisplay(), nullptr);
  h.Frames(1);
  EXPECT_TRUE(camera->children().empty());
}

TEST_F(PlayTest, BackKeyOpensThePopUpOnAndroidOnlyAndItsButtonsLeaveOrClose) {
  for (engine::Platform platform : {engine::Platform::Desktop, engine::Platform::Android}) {
    h.engine.setPlatform(platform);
    Build();
    gm->BackKeyPopUp->AddComponent<PopUpClick>();
    h.engine.input().BackKey();
    h.Frames(1);
    EXPECT_EQ(gm->BackKeyPopUp->activeSelf(), platform == engine::Platform::Android);
  }
  PopUpClick* popUp = gm->BackKeyPopUp->GetComponent<PopUpClick>();
  popUp->ClickNo();
  EXPECT_FALSE(gm->BackKeyPopUp->activeSelf());
  h.engine.input().BackKey();
  h.Frames(1);
  EXPECT_TRUE(gm->BackKeyPopUp->activeSelf());  // and again
  popUp->ClickYes();
  EXPECT_EQ(FramesUntilScene("Main", 1), 1);
}

}  // namespace
