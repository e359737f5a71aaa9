// The one behaviour that talks to the rewarded-video service: it initialises the service with
// the game's identifier and answers whether a video is ready.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class RewardedAds : public engine::BehaviourOf<RewardedAds> {
 public:
  static inline engine::Ref<RewardedAds> instance;
  static constexpr const char* rewarded_video_id = "rewardedVideo";  // the placement of every video

  void Awake() override { instance = this; }
  void Start() override { Initialize(); }

  // 1 when a video can be shown now, else 0.
  int AdsCheck();

 private:
  void Initialize();
};
