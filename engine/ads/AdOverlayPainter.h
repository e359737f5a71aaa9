// Draws the offline ads over everything: the banner strip, the rewarded house video with its
// countdown and skip button, and the full-screen house ad with its close button. The buttons sit
// where the ads' overlay layer answers presses (AdOverlay::ButtonRect). The renderer paints it
// among its overlays once AddAdOverlayPainter has handed it over.
#pragma once

#include <glm/vec2.hpp>

#include "engine/render/QuadList.h"

namespace engine {

class Renderer;
class Scene;
class WidgetPainter;
struct AdOverlay;

class AdOverlayPainter {
 public:
  // Sizes as fractions of the screen's height.
  static constexpr float kBannerHeight = 0.09f;
  static constexpr float kTitleSize = 0.075f;
  static constexpr float kTextSize = 0.045f;

  explicit AdOverlayPainter(WidgetPainter& painter) : painter_(painter) {}

  // Nothing unless the engine runs the offline ads and one of them shows.
  void Paint(const Scene& scene, glm::vec2 screen, QuadList& out);
  void Paint(const AdOverlay& overlay, glm::vec2 screen, QuadList& out);

 private:
  WidgetPainter& painter_;
};

// Has `renderer` paint the offline ads' overlay over every frame.
void AddAdOverlayPainter(Renderer& renderer);

}  // namespace engine
