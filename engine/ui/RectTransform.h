// A widget's rectangle: where it sits in its parent widget's rectangle. The widget hierarchy is
// the object's parent chain up to the nearest Canvas; a parent without a RectTransform is
// skipped over. Units are canvas units (pixels of the 1280x720 reference for an overlay).
//
// Layout, as in the classic toolkits: the anchors mark two points of the parent's rectangle
// (fractions of its size, from its bottom-left corner); the rectangle's size is the distance
// between them plus sizeDelta, so with anchorMin == anchorMax sizeDelta is simply the size;
// the pivot (a fraction of the widget's own size) sits at the anchors' point (interpolated by
// the pivot) moved by anchoredPosition. A size that comes out negative is taken as zero.
//
// The object's Transform plays no part in the layout or in hit tests. Its local rotation and
// scale only change how the widget is drawn, about its pivot (drawMatrix): a turning timer
// image. A RectTransform on the canvas's own object is the whole canvas (its fields unused).
#pragma once

#include <array>
#include <optional>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

namespace engine {

class Camera;
class Canvas;

class RectTransform : public Cloneable<RectTransform> {
 public:
  RectTransform() = default;
  // A fixed-size widget: anchored at one point of its parent, its pivot `position` away from it.
  RectTransform(glm::vec2 size, glm::vec2 position, glm::vec2 anchor = {0.5f, 0.5f}, glm::vec2 pivot = {0.5f, 0.5f});

  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 anchoredPosition{0.0f};
  glm::vec2 sizeDelta{100.0f};

  // Fills the parent between two anchor points (the whole parent by default) with no margin.
  void Stretch(glm::vec2 min = {0.0f, 0.0f}, glm::vec2 max = {1.0f, 1.0f});

  // The laid-out size (width, height) in canvas units.
  glm::vec2 size() const { return canvasRect().size; }
  // Sets sizeDelta so that the size comes out as given under the current anchors.
  void SetSize(glm::vec2 size);

  // The rectangle relative to the pivot: from -pivot * size to (1 - pivot) * size.
  Rect rect() const;
  // The rectangle in canvas units (overlay: from the bottom-left of the screen).
  Rect canvasRect() const;
  // The pivot's point in canvas units.
  glm::vec2 pivotPosition() const;
  // The rectangle in screen pixels. For a world-space canvas: the bounding box of the corners as
  // its camera sees them, empty when a corner is behind the camera or there is no camera.
  Rect screenRect() const;
  // Bottom-left, top-left, top-right, bottom-right: screen pixels at z = 0 for an overlay, world
  // points for a world-space canvas.
  std::array<glm::vec3, 4> worldCorners() const;
  // Pivot-relative widget points (x, y, 0), with the object's local rotation and scale applied
  // about the pivot, to screen pixels (overlay) or to world points (world space).
  glm::mat4 drawMatrix() const;

  // The nearest Canvas on this object or above it, or nullptr. A widget outside any canvas is
  // laid out on the bare screen at scale 1; it is neither drawn nor hit.
  Canvas* canvas() const;

  // Converts a screen point to a point relative to the pivot. Always succeeds on an overlay (the
  // camera is not used). On a world-space canvas the ray through the point from `camera` (or the
  // canvas's camera when nullptr) must meet the panel's plane ahead of the camera; false when
  // the ray misses it, points away from it, or there is no camera. `local` is left untouched on
  // failure and may be nullptr.
  bool ScreenPointToLocalPoint(glm::vec2 screen, const Camera* camera, glm::vec2* local) const;
  // The reverse: where a pivot-relative point shows on the screen; nullopt behind the camera or
  // without one.
  std::optional<glm::vec2> LocalPointToScreenPoint(glm::vec2 local, const Camera* camera = nullptr) const;
  // Whether a screen point falls on the rectangle (edges included).
  bool ContainsScreenPoint(glm::vec2 screen, const Camera* camera = nullptr) const;

  void OnAttach() override;  // makes sure the scene's UiSystem takes pointers

 private:
  Rect ParentRect() const;
};

}  // namespace engine
