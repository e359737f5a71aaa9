/*
 * Moves an object round a closed route by distance. Start places it on the first point and spends
 * the starting metres through Walk, which Update then calls with speed times the frame's time. The
 * point being headed for is kept in next_ between calls; with fewer than two points the object
 * stays put.
 */
#include "tools/showcase/Walker.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"

namespace showcase {

void Walker::Start() {
  if (auto* animator = object().GetComponent<engine::Animator>()) {
    animator->Play(animator->kind() == engine::FigureKind::Person ? "f_fight_run" : "Run");
  }
  if (!route.empty()) object().transform().setPosition(route[0]);
  next_ = route.size() > 1 ? 1 : 0;
  Walk(start);
}

void Walker::Update() { Walk(speed * time().deltaTime()); }

void Walker::Walk(float step) {
  if (route.size() < 2) return;
  engine::Transform& t = object().transform();
  // A long step may pass more than one point (a bounded number, for a route of tiny legs).
  for (size_t guard = 0; guard < 4 * route.size() + 8 && step > 0.0f; ++guard) {
    const glm::vec3 at = t.position();
    const glm::vec3 to = route[next_];
    const glm::vec3 d = to - at;
    const float left = glm::length(d);
    // Reaching the point uses up only part of the step: 7 metres on a leg of 5 carries 2 over. It
    // also catches a zero distance, so the division below is never by zero.
    if (left <= step) {
      t.setPosition(to);
      step -= left;
      next_ = (next_ + 1) % route.size();
      continue;
    }
    t.setPosition(at + d / left * step);
    t.setEulerAngles({0.0f, glm::degrees(std::atan2(d.x, d.z)), 0.0f});
    break;
  }
}

}  // namespace showcase
