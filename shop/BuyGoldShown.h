// The gold the player has, shown in the purchase pop-up from the moment it opens. The pop-up's
// own gold label is written only by a purchase, so until then this one stands in for it.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/Label.h"

class BuyGoldShown : public engine::BehaviourOf<BuyGoldShown> {
 public:
  // Scene data.
  engine::Label* UserGold = nullptr;  // the pop-up's gold label
  engine::Label* Shown = nullptr;     // this behaviour's own, at the same place

  void Update() override;  // runs while the pop-up is open
};
