// A mission card's locked state. While the board keeps the card's start button switched off, a
// lock stands in the button's place and says how many points the player needs for the mission.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/Label.h"

class MissionLock : public engine::BehaviourOf<MissionLock> {
 public:
  // Scene data.
  engine::Object* StartBtn = nullptr;  // the card's start button
  engine::Label* Su = nullptr;         // the card's success points
  engine::Object* Lock = nullptr;      // shown while the button is off
  engine::Label* LockText = nullptr;

  void Update() override;

  // What the lock says for a mission worth `points`.
  static std::string Caption(std::string_view points);
};
