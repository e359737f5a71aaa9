/*
 * Looks the service up on each call; a missing one reads as not ready.
 */
#include "ads/AdsAccess.h"

#include "ads/RewardedAds.h"
#include "engine/ads/AdServices.h"

bool RewardedVideoReady(engine::Engine& engine) {
  engine::RewardedVideoService* service = engine::FindRewardedVideo(engine);
  return service && service->IsReady(RewardedAds::rewarded_video_id);
}
