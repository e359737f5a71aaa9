// The ad services the program provides to the game: one engine service that hands out both the
// rewarded-video service and the banner / full-screen one (on desktop, the offline house ads).
#pragma once

#include "engine/ads/DisplayAdService.h"
#include "engine/ads/RewardedVideoService.h"
#include "engine/core/Engine.h"

namespace engine {

class AdServices : public EngineService {
 public:
  virtual RewardedVideoService& rewardedVideo() = 0;
  virtual DisplayAdService& displayAds() = 0;
};

// Nullptr when the program provided no ad services (a test without ads).
inline RewardedVideoService* FindRewardedVideo(const Engine& engine) {
  AdServices* ads = engine.Find<AdServices>();
  return ads ? &ads->rewardedVideo() : nullptr;
}
inline DisplayAdService* FindDisplayAds(const Engine& engine) {
  AdServices* ads = engine.Find<AdServices>();
  return ads ? &ads->displayAds() : nullptr;
}

}  // namespace engine
