// The caption over the citizen to find: up while a target display turns in front of the camera,
// that is while marked citizens are left to find.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

class TargetCaption : public engine::BehaviourOf<TargetCaption> {
 public:
  engine::Object* Caption = nullptr;
  void Update() override;
};
