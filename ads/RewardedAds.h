// The one behaviour that talks to the rewarded-video service: it initialises the service with
// the game's identifier, answers whether a video is ready, shows one and pays out its reward
// (a continue after a time-out, or three items in the menu).
#pragma once

#include <string>
#include <string_view>

#include "engine/ads/RewardedVideoService.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class RewardedAds : public engine::BehaviourOf<RewardedAds> {
 public:
  static inline engine::Ref<RewardedAds> instance;
  static constexpr const char* rewarded_video_id = "rewardedVideo";  // the placement of every video

  // What the video just requested is for (DataCenter.AdsKnow).
  static constexpr std::string_view kFailAgain = "FailAgain";  // the continue after a time-out
  static constexpr std::string_view kSpeedUp = "SpeedUp";      // three speed-up items
  static constexpr std::string_view kGoDog = "GoDog";          // three go-dog items

  void Awake() override { instance = this; }
  void Start() override { Initialize(); }

  // 1 when a video can be shown now, else 0.
  int AdsCheck();

  // Time runs again (this ends the fail pop-up's freeze), then a video is asked for if one is
  // ready. True when it was: its result then comes to HandleShowResult exactly once. False when
  // none was ready: no video and no result follow.
  bool ShowRewardedAd();

 private:
  void Initialize();
  // Pays out by the result and by DataCenter.AdsKnow.
  void HandleShowResult(engine::ShowResult result);
};
