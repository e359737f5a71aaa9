// The root of a widget layout. A screen-overlay canvas lays its widgets out on a 1280x720
// reference screen and scales that to the window; a world-space canvas is a flat panel in the
// world (a hit-point bar over a head) in front of a camera.
//
// Scaling: scale = min(width / 1280, height / 720). The whole reference layout always fits on
// the screen; on a wider phone (19.5:9) the canvas gains width, on a squarer one (4:3) it gains
// height, and widgets anchored to the edges move out with them while their sizes keep the
// reference proportions. At 16:9 the canvas is exactly the reference. (Matching width and
// height half-way in log space would shrink the canvas below 720 units on tall phones and
// below 1280 on tablets, so a layout that fills the reference would overlap or clip.)
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "engine/core/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Rect.h"

namespace engine {

enum class CanvasMode {
  ScreenOverlay,  // drawn over the 3D scene, in screen pixels; events report no camera
  WorldSpace,     // a panel in the object's local XY plane, seen through a camera
};

class Canvas : public Cloneable<Canvas> {
 public:
  static constexpr float kReferenceWidth = 1280.0f;
  static constexpr float kReferenceHeight = 720.0f;

  Canvas() = default;
  explicit Canvas(CanvasMode m) : mode(m) {}

  CanvasMode mode = CanvasMode::ScreenOverlay;
  // Overlay: the reference screen the layout is made for. World space: the panel's size in the
  // object's local units (the object's scale makes it world-sized), centred on the object.
  glm::vec2 referenceSize{kReferenceWidth, kReferenceHeight};
  // World space: the camera that sees the panel and that its widget events report. Unset: the
  // scene's main camera at the time of asking.
  Ref<Camera> worldCamera;

  bool overlay() const { return mode == CanvasMode::ScreenOverlay; }
  // Screen pixels per canvas unit (overlay); 1 for a world-space canvas.
  float scaleFactor() const;
  // The canvas's own rectangle in canvas units: overlay from (0, 0) to the screen size divided
  // by the scale; world space centred on the object's origin.
  Rect rect() const;
  // The camera widget events on this canvas report: nullptr for an overlay.
  const Camera* eventCamera() const;
  // World space: canvas units (x, y, 0) to world. Overlay: identity.
  glm::mat4 planeToWorld() const;

  // The overlay scale for a screen; a zero or broken screen size falls back to 1.
  static float ScaleFor(glm::vec2 screen, glm::vec2 reference);

  void OnAttach() override;  // makes sure the scene's UiSystem takes pointers, and knows the canvas
  void OnDestroy() override;
};

}  // namespace engine
