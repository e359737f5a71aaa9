// Dog 3's skill: a dead citizen that the dog touches gets up again, just as if the player had
// tapped it, and gives the grade's time back. The marker shows over the dog.
#pragma once

#include "play/TimeUpSign.h"

class DogSkill_3 : public timeup::ShowsTimeUp<DogSkill_3> {
 public:
  void OnTriggerEnter(engine::Object& other) override;
};
