// Draws the pause panel over a frozen mission: the dimmed game, a card that says so and the
// resume button where the front end answers the tap (PausePanel).
#pragma once

#include <glm/vec2.hpp>

#include "engine/render/QuadList.h"

namespace engine {

class WidgetPainter;

class PausePainter {
 public:
  explicit PausePainter(WidgetPainter& painter) : painter_(painter) {}
  void Paint(glm::vec2 screen, QuadList& out);

 private:
  WidgetPainter& painter_;
};

}  // namespace engine
