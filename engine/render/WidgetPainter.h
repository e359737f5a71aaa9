// Turns the scene's widgets and 3D text into quads: images (a colour, or a named picture),
// buttons (a rounded panel with a lip under it), sliders (a track and its fill), text labels
// and TextMesh text standing in the world. Screen canvases come out in screen pixels, world-space
// canvases and 3D text in world units for a camera to see.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "engine/render/QuadList.h"
#include "engine/ui/Label.h"
#include "engine/ui/Rect.h"

namespace engine {

class Camera;
class Canvas;
class FontLibrary;
class RectTransform;
class Scene;
class TextMesh;

// A widget to paint, with its canvas, and 3D text with its placement in the world: what the
// renderer gathers in its one walk over the scene each frame, in scene order.
struct WidgetToPaint {
  RectTransform* rect;
  Canvas* canvas;
};
struct TextToPaint {
  const TextMesh* text;
  glm::mat4 model;
};

class WidgetPainter {
 public:
  // Looks, in canvas units of the 1280x720 reference.
  static constexpr float kButtonRadius = 18.0f;  // at most, and at most 30% of the height
  static constexpr float kButtonLip = 5.0f;      // the darker edge under a button
  static constexpr float kButtonLipShade = 0.72f;
  static constexpr float kSliderRadius = 10.0f;
  static constexpr float kOutlineFraction = 0.07f;  // outline width per line height
  static constexpr float kOutlineMaxPixels = 4.0f;  // big titles keep a fine rim

  // An image of this picture name is a panel of its colour with rounded corners. A button's image
  // always draws that way (with a lip) unless it shows a real picture.
  static constexpr const char* kRoundedPanel = "RoundedPanel";

  explicit WidgetPainter(FontLibrary& fonts) : fonts_(fonts) {}

  // Every screen-overlay canvas of the scene, in draw order (later on top), in screen pixels
  // (the canvases take the screen size from the engine).
  void PaintOverlays(const Scene& scene, QuadList& out);
  // World-space canvases and TextMesh text, in world units, as `camera` sees them (it decides
  // how finely the text is baked).
  void PaintWorld(const Scene& scene, const Camera& camera, glm::vec2 screen, QuadList& out);
  // The same from widgets and text gathered beforehand (ForEachWidget's widgets, the active
  // TextMesh text with something to say).
  void PaintOverlays(const std::vector<WidgetToPaint>& widgets, QuadList& out);
  void PaintWorld(const std::vector<WidgetToPaint>& widgets, const std::vector<TextToPaint>& texts,
                  const Camera& camera, glm::vec2 screen, QuadList& out);

  // Pieces, also used by the ad overlay. `toTarget` maps the box's units to screen pixels or world;
  // `pixelsPerUnit` says how large one box unit shows on the screen.
  void PaintText(QuadList& out, const glm::mat4& toTarget, const Rect& box, const Label& label, float fontSize,
                 float pixelsPerUnit, bool snap);
  void PaintButtonPanel(QuadList& out, const glm::mat4& toTarget, const Rect& box, glm::vec4 colour);

  // Quads drawn so far that are text (for the counts in tests and the frame statistics).
  size_t glyphQuads() const { return glyphQuads_; }

 private:
  FontLibrary& fonts_;
  size_t glyphQuads_ = 0;
};

}  // namespace engine
