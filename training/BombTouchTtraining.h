// The training bomb's answer to a tap: it is defused and taken away, and a second later the bad
// guy of the next task comes out.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/Label.h"

class BombTouchTtraining : public engine::BehaviourOf<BombTouchTtraining> {
 public:
  // Scene data.
  engine::Object* BombTxt = nullptr;  // the bomb hint
  engine::Object* BadGuy = nullptr;
  engine::Object* BadGuyTxt = nullptr;
  engine::Label* BombCount = nullptr;  // the bomb counter

  void OnPointerUp(const engine::PointerEvent&) override;

 private:
  void ShowBadGuy();
};
