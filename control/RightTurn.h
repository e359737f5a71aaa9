// The right turn button: turns the view to the right (yaw up) while it is held.
#pragma once

#include "control/TurnButton.h"

class RightTurn : public engine::Cloneable<RightTurn, TurnButton> {
 public:
  RightTurn();
};
