#include "ads/FailPopUpClick.h"

#include <string>

#include "ads/RewardedAds.h"
#include "engine/core/Time.h"
#include "play/GameManager.h"
#include "state/DataCenter.h"

void FailPopUpClick::ClickYes() {
  DataCenter.AdsKnow = std::string(RewardedAds::kFailAgain);
  if (ResultText) ResultText->SetActive(false);
  object().SetActive(false);
  RewardedAds* ads = RewardedAds::instance.get();
  if (ads && ads->ShowRewardedAd()) return;
  // The video stopped being ready after the offer. The time-out stays blocked once announced, so
  // without this the mission could never end by time: end it as a skipped video does.
  time().setTimeScale(1.0f);
  if (GameManager* mission = GameManager::GM.get()) mission->MoveResultScene();
}

void FailPopUpClick::ClickNo() {
  // Time is still frozen here; the result screen sets it going again.
  if (GameManager* mission = GameManager::GM.get()) mission->MoveResultScene();
}
