/*
 * Turns a camera's transform and lens settings into matrices, casts pixels out as world rays,
 * brings world points back to pixels, and picks a scene's main camera. WorldToScreenPoint goes
 * through viewProjection and then ToScreen, so a caller with many points can build the matrix once
 * and reuse it. Main reads a per-scene list kept up by OnAttach and OnDestroy, and walks the
 * scene's objects only to settle a tie in depth.
 */
#include "engine/core/Camera.h"

#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneSystem.h"

namespace engine {

glm::mat4 Camera::view() const {
  const Transform& t = object().transform();
  const glm::vec3 p = t.position();
  const glm::vec3 r = t.right(), u = t.up(), f = t.forward();
  // Rows: right, up, -forward.
  glm::mat4 v(1.0f);
  // glm indexes by column, so each of these lines holds one component of all three axes.
  v[0] = glm::vec4(r.x, u.x, -f.x, 0);
  v[1] = glm::vec4(r.y, u.y, -f.y, 0);
  v[2] = glm::vec4(r.z, u.z, -f.z, 0);
  // The camera's position in its own axes, negated; the forward term stays positive because its
  // row is negated already. A camera at (0, 0, -10) facing +z puts the world origin at view z =
  // -10, ten units ahead.
  v[3] = glm::vec4(-glm::dot(r, p), -glm::dot(u, p), glm::dot(f, p), 1);
  return v;
}

glm::mat4 Camera::projection(float aspect) const {
  return glm::perspective(glm::radians(fieldOfView), aspect > 0 ? aspect : 1.0f, nearClip, farClip);
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen, const glm::vec2& size) const {
  const glm::vec2 ndc = glm::vec2(screen.x / size.x, screen.y / size.y) * 2.0f - 1.0f;
  const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
  const float aspect = size.y > 0 ? size.x / size.y : 1.0f;
  const Transform& t = object().transform();
  // A 1280x720 screen and a 50 degree view give tanHalf 0.466 and aspect 1.778, so the right edge
  // leans 0.829 right per unit forward.
  const glm::vec3 dir = t.forward() + t.right() * (ndc.x * tanHalf * aspect) + t.up() * (ndc.y * tanHalf);
  return Ray{t.position(), glm::normalize(dir)};
}

std::optional<glm::vec2> Camera::WorldToScreenPoint(const glm::vec3& world, const glm::vec2& size) const {
  return ToScreen(viewProjection(size), world, size);
}

glm::mat4 Camera::viewProjection(const glm::vec2& size) const {
  return projection(size.y > 0 ? size.x / size.y : 1.0f) * view();
}

std::optional<glm::vec2> Camera::ToScreen(const glm::mat4& viewProjection, const glm::vec3& world,
                                          const glm::vec2& size) {
  const glm::vec4 clip = viewProjection * glm::vec4(world, 1.0f);
  // Dividing by a negative w would mirror a point behind the camera onto the screen. Points off to
  // the sides still return, outside 0..size.
  if (clip.w <= 0.0f) return std::nullopt;
  const glm::vec2 ndc = glm::vec2(clip) / clip.w;
  return (ndc * 0.5f + 0.5f) * size;
}

namespace {
// Every camera of a scene, in the order they were added.
class CameraList : public SceneSystem {
 public:
  explicit CameraList(Scene&) {}
  std::vector<Camera*> cameras;
};
}  // namespace

void Camera::OnAttach() { scene().System<CameraList>().cameras.push_back(this); }

void Camera::OnDestroy() {
  // The list holds bare pointers that Main follows, so a camera must leave it before its memory
  // goes.
  if (auto* list = scene().FindSystem<CameraList>()) std::erase(list->cameras, this);
}

Camera* Camera::Main(const Scene& scene) {
  const auto* list = scene.FindSystem<CameraList>();
  if (!list) return nullptr;
  // An object's first camera is the one that counts, as when the scene is walked.
  Camera* best = nullptr;
  bool tie = false;
  for (Camera* c : list->cameras) {
    const Object& o = c->object();
    if (!o.activeInHierarchy() || o.GetComponent<Camera>() != c) continue;
    if (!best || c->depth > best->depth) {
      best = c;
      tie = false;
    } else if (c->depth == best->depth) {
      // The list is in attach order, which need not be scene order, so a tie needs the walk below.
      // Depths 5, 5, 7 set the flag, then 7 clears it.
      tie = true;
    }
  }
  if (!tie) return best;
  // Two at the top depth: the first in scene order.
  best = nullptr;
  scene.ForEachObject([&](Object& o) {
    if (!o.activeInHierarchy()) return;
    if (Camera* c = o.GetComponent<Camera>(); c && (!best || c->depth > best->depth)) best = c;
  });
  return best;
}

}  // namespace engine
