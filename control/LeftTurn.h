// The left turn button: turns the view to the left (yaw down) while it is held.
#pragma once

#include "control/TurnButton.h"

class LeftTurn : public engine::Cloneable<LeftTurn, TurnButton> {
 public:
  LeftTurn();
};
