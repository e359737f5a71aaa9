// The go-dog item button: spends one go-dog item to send the dog after the current bad guy for
// the dog's find time; then the dog comes back to the player. One chase at a time.
#pragma once

#include "engine/core/Behaviour.h"

namespace engine {
class Label;
}

class FindBadCitizen : public engine::BehaviourOf<FindBadCitizen> {
 public:
  // Scene data: the number of go-dog items left, shown on the button.
  engine::Label* txtItemCount = nullptr;

  void OnPointerDown(const engine::PointerEvent&) override;

 private:
  void EndFallow();
};
