#include "ads/RewardedAds.h"

#include "ads/AdsAccess.h"
#include "engine/ads/AdServices.h"
#include "engine/app/Settings.h"

void RewardedAds::Initialize() {
  if (engine::RewardedVideoService* service = engine::FindRewardedVideo(engine())) {
    service->Initialize(engine::SettingsOf(engine()).gameId);
  }
}

int RewardedAds::AdsCheck() { return RewardedVideoReady(engine()) ? 1 : 0; }
