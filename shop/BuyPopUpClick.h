// The purchase confirmation: yes pays and records the dog, no just closes.
#pragma once

#include <array>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/Label.h"

class BuyPopUpClick : public engine::BehaviourOf<BuyPopUpClick> {
 public:
  // Scene data.
  std::array<engine::Object*, 4> DogPrice{};  // Dog2Price .. Dog5Price
  engine::Label* UserGold = nullptr;
  engine::Object* NotEnough = nullptr;  // the price tags' notice, shown when the gold has gone meanwhile

  void ClickYes();
  void ClickNo();
  void NotEnoughOut();
};
