// The back-key pop-up of a mission: yes leaves for the menu without a result, no closes it.
#pragma once

#include "engine/core/Behaviour.h"

class PopUpClick : public engine::BehaviourOf<PopUpClick> {
 public:
  void ClickYes();
  void ClickNo();
};
