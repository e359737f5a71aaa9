// The menu's two item-video buttons: they show only while a video is ready, and each asks for a
// video that pays three speed-up or three go-dog items when watched to the end. This behaviour
// hides and shows the buttons, so it sits on an object that stays active (not on a button).
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

class RewardedAdItems : public engine::BehaviourOf<RewardedAdItems> {
 public:
  // Scene data.
  engine::Object* SpeedUpItem = nullptr;  // offers three speed-up items for a video
  engine::Object* GoDogItem = nullptr;    // offers three go-dog items for a video

  void Update() override;

  // Bound to the two buttons.
  void AdsGetSpeedUp();
  void AdsGetGoDog();
};
