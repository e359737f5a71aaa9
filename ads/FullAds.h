// Loads a full-screen ad when its object starts and shows it when a mission ends.
#pragma once

#include "engine/ads/DisplayAdService.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class FullAds : public engine::BehaviourOf<FullAds> {
 public:
  static inline engine::Ref<FullAds> instance;

  void Awake() override { instance = this; }
  void Start() override;
  // Shows the ad whether or not it has loaded yet; that is the service's business.
  void showFullAds();

 private:
  engine::InterstitialAd interstitial;
  engine::AdRequest fullrequestAds;
};
