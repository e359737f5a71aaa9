// The pause panel that the windowed front end shows over a frozen mission when the player goes
// elsewhere (the window loses focus, is minimised, or the phone sends the game to the
// background): where its card and its resume button sit, for the painter and for the front end
// that answers the tap.
#pragma once

#include <glm/vec2.hpp>

#include "engine/ui/Rect.h"

namespace engine {

struct PausePanel {
  // The card in the middle of the screen, in pixels from the bottom-left corner.
  static Rect CardRect(glm::vec2 screen) {
    const float h = 0.46f * screen.y, w = 1.5f * h;
    return Rect{screen * 0.5f - glm::vec2(w, h) * 0.5f, {w, h}};
  }
  // The resume button across the card's lower part.
  static Rect ResumeRect(glm::vec2 screen) {
    const Rect card = CardRect(screen);
    const glm::vec2 size{card.size.x * 0.6f, card.size.y * 0.28f};
    return Rect{{card.centre().x - size.x * 0.5f, card.min.y + card.size.y * 0.12f}, size};
  }
};

}  // namespace engine
