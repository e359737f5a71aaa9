// A button that leads back to the menu (the result screen's way home on platforms without a
// back key).
#pragma once

#include "engine/core/Behaviour.h"

class ButtonManager : public engine::BehaviourOf<ButtonManager> {
 public:
  // Bound to the button.
  void GoMain();
};
