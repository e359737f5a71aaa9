// The title screen: after 1.5 s it opens the training room for a new player and the menu for a
// known one. The back key quits.
#pragma once

#include "engine/core/Behaviour.h"

class Intro : public engine::BehaviourOf<Intro> {
 public:
  void Start() override;
  void Update() override;

 private:
  void GoMain();
  void GoTrainingRoom();
};
