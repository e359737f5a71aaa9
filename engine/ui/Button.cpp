#include "engine/ui/Button.h"

namespace engine {

glm::vec4 Button::tint() const {
  if (!interactable) return disabledTint;
  return held() ? pressedTint : glm::vec4(1.0f);
}

void Button::Click() {
  if (!interactable || !onClick) return;
  // A copy: the operation may rebind or remove this button.
  auto call = onClick;
  call();
}

}  // namespace engine
