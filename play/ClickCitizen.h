// A citizen's answer to a tap: a dead citizen comes back to life and gives time back; a living one
// that matches the target display counts as found.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

class ClickCitizen : public engine::BehaviourOf<ClickCitizen> {
 public:
  // Scene data: the marker that all citizens share.
  engine::Object* TimeUp = nullptr;

  void OnPointerUp(const engine::PointerEvent&) override;

 private:
  void Revive();
  void Find();
  void ShowOK();
  void TimeUpOut();
};
