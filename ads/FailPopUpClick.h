// The pop-up that offers one continue after a time-out: yes watches a video for 33 more seconds,
// no goes to the result screen at once.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

class FailPopUpClick : public engine::BehaviourOf<FailPopUpClick> {
 public:
  // Scene data: the result panel that the mission controller shows with the result text.
  engine::Object* ResultText = nullptr;

  // Bound to the pop-up's buttons.
  void ClickYes();
  void ClickNo();
};
