// Requests the banner at the top of the screen when its object starts.
#pragma once

#include "engine/ads/DisplayAdService.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class BannerAds : public engine::BehaviourOf<BannerAds> {
 public:
  static inline engine::Ref<BannerAds> instance;

  void Awake() override { instance = this; }
  void Start() override;

 private:
  engine::BannerView banner;
  engine::AdRequest request;
};
