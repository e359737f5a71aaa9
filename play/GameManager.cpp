/*
 * Runs the play scene's clock, figures and ending. Elapsed seconds gather in Times, and Update
 * derives the time left from them through the Timer slider. Tap handlers change the counts in
 * DataCenter, then call CompletionCheck and the matching update method through GM, which Awake
 * sets. Success and failure meet in ResultText; its callers store DataCenter.Result first, and
 * MoveResultScene follows after a delay.
 */
#include "play/GameManager.h"

#include <string>

#include "ads/FullAds.h"
#include "ads/RewardedAds.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/store/ProfileStore.h"
#include "menu/SceneNames.h"
#include "play/TargetDisplay.h"
#include "state/DataCenter.h"
#include "state/Profile.h"

namespace {
constexpr float kExplainSeconds = 2.5f;
constexpr float kResultDelay = 2.0f;         // the result text shows this long before "Result"
constexpr float kBonusItemSeconds = 15.0f;   // given back by the time bonus item
constexpr float kContinueSeconds = 33.0f;    // given back by a watched continue video
// The time bonus item is offered while the time left lies strictly inside this window.
constexpr float kBonusWindowLow = 10.0f;
constexpr float kBonusWindowHigh = 15.0f;
constexpr float kTimerImageTurnPerSecondUsed = 0.3f;  // degrees a frame for each second used
constexpr float kTargetTurnDegrees = 1.0f;               // per frame
constexpr float kFirstTargetScale = 0.25f;
constexpr float kLaterTargetScale = 0.3f;

void SetNumber(engine::Label* label, int value) {
  if (label) label->setText(std::to_string(value));
}
}  // namespace

void GameManager::Awake() { GM = this; }

void GameManager::Start() {
  const int dog = prefs().GetInt(ProfileKeys::ChoiceDog, 1);
  // Dog numbers start at 1 and the list at 0, so dog 2 is Dogs[1]. A number outside the list
  // switches no dog on.
  if (dog >= 1 && dog <= static_cast<int>(Dogs.size()) && Dogs[dog - 1]) Dogs[dog - 1]->SetActive(true);

  Invoke("ExplainOut", kExplainSeconds, [this] { ExplainOut(); });

  // Update computes the time left from this maximum, so it must be set before the first frame is
  // counted.
  if (Timer) Timer->SetMaximum(DataCenter.PlayTime);

  RC_Update();
  RB_Update();
  RBG_Update();
  FC_Update();

  if (DataCenter.FindCitizenCount > 0) ShowTarget(kFirstTargetScale);

  const int speedUps = prefs().GetInt(ProfileKeys::SpeedUp, 0);
  if (speedUps != 0) SetNumber(SpeedUpItemCount, speedUps);
  else if (SpeedUpItem) SpeedUpItem->SetActive(false);
  const int goDogs = prefs().GetInt(ProfileKeys::GoDog, 0);
  if (goDogs != 0) SetNumber(GoDogItemCount, goDogs);
  else if (GoDogItem) GoDogItem->SetActive(false);

  // About half of the missions offer the time bonus item.
  TimeUpShowCheck = random().Int(0, 2);
}

void GameManager::Update() {
  Times += time().deltaTime();
  if (Timer) {
    Timer->SetValue(Timer->maximum() - Times);
    // Every decision reads the slider back, so the time left never counts below 0.
    const float left = Timer->value();
    if (TimerImage) {
      // The step grows with the time used, so the image spins faster towards the end: 20 seconds
      // used turn it 6 degrees in a frame.
      TimerImage->transform().Rotate(glm::vec3((Timer->maximum() - left) * kTimerImageTurnPerSecondUsed, 0, 0));
    }
    // ResultText sets FailPopUpOnCheck, which keeps this branch from running again on each frame
    // that the time stays at 0.
    if (left <= 0.0f && !FailPopUpOnCheck) {
      DataCenter.Result = std::string(kFail);
      ResultText(kFail);
    }
    if (left > kBonusWindowLow && left < kBonusWindowHigh && TimeUpShowCheck == 0) {
      if (TimeUpBonusItem) TimeUpBonusItem->SetActive(true);
      // Makes the offer a single one, even if regained time lifts the clock above the window and
      // it falls through again.
      TimeUpShowCheck = 1;
    }
  }
  if (engine::Object* display = GB.get()) display->transform().Rotate(glm::vec3(0, kTargetTurnDegrees, 0));
  if (engine().isAndroid() && engine().input().backKeyDown() && BackKeyPopUp) BackKeyPopUp->SetActive(true);
}

// Time is given back by lowering the seconds used, which leaves the slider's maximum alone: 40
// used and a PlusTime of 5 leave 35 used.
void GameManager::TimeUpdate() { Times -= DataCenter.PlusTime; }
void GameManager::BonusTimeUpdate() { Times -= kBonusItemSeconds; }

// Takes the mission out of its failed state: the cleared flag lets the clock run out again, and
// time moves on. FailPopUpOned stays set, so a second failure gets no further offer.
void GameManager::AdsTimeUpdate() {
  Times -= kContinueSeconds;
  FailPopUpOnCheck = false;
  time().setTimeScale(1.0f);
}

void GameManager::RC_Update() { SetNumber(ReviveCitizen, DataCenter.ReviveCitizenCount); }
void GameManager::RB_Update() { SetNumber(RemoveBomb, DataCenter.RemoveBombCount); }
void GameManager::RBG_Update() { SetNumber(RemoveBadGuy, DataCenter.RemoveBadGuyCount); }
void GameManager::FC_Update() { SetNumber(FindCitizen, DataCenter.FindCitizenCount); }

void GameManager::FCOB_Update() {
  // The old target goes before the count is tested, so after the last find none is left on
  // display.
  if (engine::Object* old = GB.get()) scene().Destroy(*old);
  GB.reset();
  if (DataCenter.FindCitizenCount < 1) return;
  ShowTarget(kLaterTargetScale);
}

void GameManager::ShowTarget(float scale) {
  const int index = random().Int(0, static_cast<int>(Citizens.size()));
  // The bounds test also covers an empty list, for which no index is valid.
  if (index < 0 || index >= static_cast<int>(Citizens.size()) || !Citizens[index]) return;
  GB = &BuildTargetDisplay(*Citizens[index], FindCitizenPos, scale);
}

void GameManager::ResultText(std::string_view result) {
  FailPopUpOnCheck = true;
  if (ResultTxt) {
    if (engine::Object* panel = ResultTxt->object().parent()) panel->SetActive(true);
    ResultTxt->setText(std::string(result));
  }
  if (result == kFail) {
    RewardedAds* ads = RewardedAds::instance.get();
    const bool ready = ads && ads->AdsCheck() == 1;
    // The first failure with an ad ready freezes time and returns without scheduling the result
    // scene; AdsTimeUpdate sets time running again. Without a ready ad, or once the offer has been
    // made, the delayed move below follows.
    if (ready && !FailPopUpOned) {
      time().setTimeScale(0.0f);
      if (FailPopUp) FailPopUp->SetActive(true);
      FailPopUpOned = true;
      return;
    }
    Invoke("MoveResultScene", kResultDelay, [this] { MoveResultScene(); });
  }
  if (result == kSuccess) Invoke("MoveResultScene", kResultDelay, [this] { MoveResultScene(); });
}

void GameManager::MoveResultScene() {
  if (FullAds* ads = FullAds::instance.get()) ads->showFullAds();
  scenes().LoadScene(SceneNames::Result);
}

void GameManager::ExplainOut() {
  if (Explain) Explain->SetActive(false);
}

// Callable without an instance, as the tap handlers do. It tests for exactly 0, so callers must
// keep the counts from going negative, and the result is stored even when no GameManager is
// registered.
void GameManager::CompletionCheck() {
  if (DataCenter.ReviveCitizenCount == 0 && DataCenter.RemoveBombCount == 0 && DataCenter.RemoveBadGuyCount == 0 &&
      DataCenter.FindCitizenCount == 0) {
    DataCenter.Result = std::string(kSuccess);
    if (GameManager* gm = GM.get()) gm->ResultText(kSuccess);
  }
}
