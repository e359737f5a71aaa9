/*
 * Resolves a widget's rectangle from its anchors and converts points between the screen, the
 * canvas and the widget. Nothing is cached: canvasRect asks ParentRect, which asks the next
 * RectTransform up, until a canvas or the bare screen gives a fixed rectangle. The other queries
 * build on that result and split two ways: an overlay, or no canvas at all, needs only the scale
 * factor, while a world-space canvas goes through planeToWorld and, for screen points, a camera.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {
// A ray this close to parallel with a world-space panel never meets it on the screen.
constexpr float kParallelEpsilon = 1e-6f;
}  // namespace

RectTransform::RectTransform(glm::vec2 size, glm::vec2 position, glm::vec2 anchor, glm::vec2 pivotPoint)
    : anchorMin(anchor), anchorMax(anchor), pivot(pivotPoint), anchoredPosition(position), sizeDelta(size) {}

void RectTransform::OnAttach() { scene().System<UiSystem>(); }

// The pivot is kept: with no offset and no sizeDelta it cancels out of canvasRect, whatever its
// value.
void RectTransform::Stretch(glm::vec2 min, glm::vec2 max) {
  anchorMin = min;
  anchorMax = max;
  anchoredPosition = glm::vec2(0.0f);
  sizeDelta = glm::vec2(0.0f);
}

Canvas* RectTransform::canvas() const {
  for (const Object* o = &object(); o; o = o->parent()) {
    if (Canvas* c = o->GetComponent<Canvas>()) return c;
  }
  return nullptr;
}

Rect RectTransform::ParentRect() const {
  for (const Object* o = object().parent(); o; o = o->parent()) {
    if (const RectTransform* r = o->GetComponent<RectTransform>()) return r->canvasRect();
    if (const Canvas* c = o->GetComponent<Canvas>()) return c->rect();
  }
  return Rect{{0.0f, 0.0f}, engine().screenSize()};
}

Rect RectTransform::canvasRect() const {
  if (const Canvas* c = object().GetComponent<Canvas>()) return c->rect();
  const Rect parent = ParentRect();
  const glm::vec2 lo = parent.min + anchorMin * parent.size;
  const glm::vec2 hi = parent.min + anchorMax * parent.size;
  // Across a 1280-unit parent that starts at 0, anchors 0 and 1 with sizeDelta -40 give size 1240;
  // a pivot of 0.5 with no offset lands at 640, so the left edge is at 640 - 620 = 20.
  const glm::vec2 size = glm::max(hi - lo + sizeDelta, glm::vec2(0.0f));
  const glm::vec2 pivotAt = lo + (hi - lo) * pivot + anchoredPosition;
  return Rect{pivotAt - pivot * size, size};
}

glm::vec2 RectTransform::pivotPosition() const {
  const Rect r = canvasRect();
  return r.min + pivot * r.size;
}

Rect RectTransform::rect() const {
  const glm::vec2 size = canvasRect().size;
  return Rect{-pivot * size, size};
}

// Solves canvasRect's size formula for sizeDelta: anchors 0 and 1 in a 1280-unit parent turn a
// width of 1000 into -280. The result holds for the parent's present size only; a stretched widget
// changes again when the parent does.
void RectTransform::SetSize(glm::vec2 size) {
  if (object().GetComponent<Canvas>()) return;  // the canvas decides its own size
  sizeDelta = size - (anchorMax - anchorMin) * ParentRect().size;
}

Rect RectTransform::screenRect() const {
  const Canvas* c = canvas();
  const Rect r = canvasRect();
  if (!c || c->overlay()) {
    const float s = c ? c->scaleFactor() : 1.0f;
    return Rect{r.min * s, r.size * s};
  }
  const Camera* camera = c->eventCamera();
  if (!camera) return Rect{};
  // Starts inside out so that the first corner sets both bounds.
  glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  for (const glm::vec3& corner : worldCorners()) {
    auto p = camera->WorldToScreenPoint(corner, engine().screenSize());
    if (!p) return Rect{};
    lo = glm::min(lo, *p);
    hi = glm::max(hi, *p);
  }
  return Rect{lo, hi - lo};
}

std::array<glm::vec3, 4> RectTransform::worldCorners() const {
  const Canvas* c = canvas();
  const Rect r = canvasRect();
  const std::array<glm::vec2, 4> plane{r.min, {r.min.x, r.max().y}, r.max(), {r.max().x, r.min.y}};
  std::array<glm::vec3, 4> out;
  if (!c || c->overlay()) {
    const float s = c ? c->scaleFactor() : 1.0f;
    for (size_t i = 0; i < 4; ++i) out[i] = glm::vec3(plane[i] * s, 0.0f);
  } else {
    const glm::mat4 m = c->planeToWorld();
    for (size_t i = 0; i < 4; ++i) out[i] = glm::vec3(m * glm::vec4(plane[i], 0.0f, 1.0f));
  }
  return out;
}

glm::mat4 RectTransform::drawMatrix() const {
  const Transform& t = object().transform();
  // Applied to a point from right to left: scale, then rotation, both about the pivot at the
  // origin, then the move to the pivot's place. The Transform's own position is left out.
  glm::mat4 local = glm::translate(glm::mat4(1.0f), glm::vec3(pivotPosition(), 0.0f));
  local = local * glm::mat4_cast(t.localRotation());
  local = glm::scale(local, t.localScale());
  const Canvas* c = canvas();
  if (!c || c->overlay()) {
    const float s = c ? c->scaleFactor() : 1.0f;
    return glm::scale(glm::mat4(1.0f), glm::vec3(s)) * local;
  }
  return c->planeToWorld() * local;
}

bool RectTransform::ScreenPointToLocalPoint(glm::vec2 screen, const Camera* camera, glm::vec2* local) const {
  const Canvas* c = canvas();
  if (!c || c->overlay()) {
    const float s = c ? c->scaleFactor() : 1.0f;
    if (local) *local = screen / s - pivotPosition();
    return true;
  }
  if (!camera) camera = c->eventCamera();
  if (!camera) return false;
  const Ray ray = camera->ScreenPointToRay(screen, engine().screenSize());
  const glm::mat4 toWorld = c->planeToWorld();
  // The fourth column is where the canvas's (0, 0) lies in the world, a point of the plane.
  const glm::vec3 origin(toWorld[3]);
  // The panel's normal from its own axes: a squashed or sheared placement keeps it right.
  const glm::vec3 normal = glm::normalize(glm::cross(glm::vec3(toWorld[0]), glm::vec3(toWorld[1])));
  const float facing = glm::dot(ray.direction, normal);
  // A NaN from a zero-length normal gets past this test; the negated comparison on the distance
  // stops it.
  if (std::abs(facing) < kParallelEpsilon) return false;
  const float distance = glm::dot(origin - ray.origin, normal) / facing;
  if (!(distance >= 0.0f)) return false;  // behind the camera (or not a number)
  // Back in canvas units the hit has z near 0, so dropping z loses nothing.
  const glm::vec3 onPlane = glm::vec3(glm::inverse(toWorld) * glm::vec4(ray.origin + ray.direction * distance, 1.0f));
  const glm::vec2 point = glm::vec2(onPlane) - pivotPosition();
  if (!std::isfinite(point.x) || !std::isfinite(point.y)) return false;  // a panel scaled flat
  if (local) *local = point;
  return true;
}

std::optional<glm::vec2> RectTransform::LocalPointToScreenPoint(glm::vec2 local, const Camera* camera) const {
  const Canvas* c = canvas();
  const glm::vec2 point = pivotPosition() + local;
  if (!c || c->overlay()) return point * (c ? c->scaleFactor() : 1.0f);
  if (!camera) camera = c->eventCamera();
  if (!camera) return std::nullopt;
  const glm::vec3 world(c->planeToWorld() * glm::vec4(point, 0.0f, 1.0f));
  return camera->WorldToScreenPoint(world, engine().screenSize());
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screen, const Camera* camera) const {
  glm::vec2 local;
  // The order matters: local has no value until the conversion succeeds. It is relative to the
  // pivot, as rect() is.
  return ScreenPointToLocalPoint(screen, camera, &local) && rect().Contains(local);
}

}  // namespace engine
