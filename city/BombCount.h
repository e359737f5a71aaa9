// The countdown on a bomb's counter (the bomb's child 0): armed by a drop, it counts down once a
// second on the spinning 3D number and, when the count runs out, bursts: the blast opens, the
// citizens near the camera turn to look, the camera shakes, and 0.7 s later the bomb is gone.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {
class Label;
}

class BombCount : public engine::BehaviourOf<BombCount> {
 public:
  static inline engine::Ref<BombCount> BC;  // the counter activated last

  // Scene data.
  engine::Object* Bomb = nullptr;      // the bomb's root; its child 1 is the blast
  engine::Object* CameraPo = nullptr;  // its child 0 is the citizen-check volume

  void Awake() override;
  void Update() override;

  // Arms the bomb: the count starts again from the shared burst time. A count already running on
  // this counter is not stopped, so arming twice makes it fall twice as fast.
  void TimeSet();
  // Stops every running count: the bomb will not burst.
  void TimerOut();

 private:
  void Count();
  void Bomb_Destroy();
  engine::Label* Text();

  int TimeCount = 0;
  bool textWarned_ = false;   // broken scene data is reported once per counter
  bool partsWarned_ = false;
};
