/*
 * Polls readiness each frame to toggle both offers; a click records what the video is for before
 * requesting it, because the payout reads that record when the result arrives.
 */
#include "ads/RewardedAdItems.h"

#include <string>

#include "ads/RewardedAds.h"
#include "state/DataCenter.h"

void RewardedAdItems::Update() {
  RewardedAds* ads = RewardedAds::instance.get();
  // Without a live RewardedAds both buttons hide.
  const bool ready = ads && ads->AdsCheck() != 0;
  if (SpeedUpItem) SpeedUpItem->SetActive(ready);
  if (GoDogItem) GoDogItem->SetActive(ready);
}

void RewardedAdItems::AdsGetSpeedUp() {
  DataCenter.AdsKnow = std::string(RewardedAds::kSpeedUp);
  if (RewardedAds* ads = RewardedAds::instance.get()) ads->ShowRewardedAd();
}

void RewardedAdItems::AdsGetGoDog() {
  DataCenter.AdsKnow = std::string(RewardedAds::kGoDog);
  if (RewardedAds* ads = RewardedAds::instance.get()) ads->ShowRewardedAd();
}
