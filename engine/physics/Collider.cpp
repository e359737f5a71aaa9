/*
 * Keeps a collider registered with its scene's physics world while it is enabled, and guards its
 * shape's sizes.
 */
#include "engine/physics/Collider.h"

#include <cmath>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void Collider::OnEnable() { scene().System<PhysicsWorld>().Add(*this); }

void Collider::OnDisable() {
  if (auto* world = scene().FindSystem<PhysicsWorld>()) world->Remove(*this);
}

// Does nothing after OnDisable has run: the world ignores a collider it no longer holds.
void Collider::OnDestroy() {
  if (auto* world = scene().FindSystem<PhysicsWorld>()) world->Remove(*this);
}

float Collider::SafeSize(float value) const {
  if (std::isfinite(value) && value >= kMinimumSize) return value;
  // Sizes are worked out again during physics steps, so one bad value would otherwise log
  // repeatedly.
  if (!warned_) {
    warned_ = true;
    DebugLog("physics: a collider on \"" + object().name() + "\" has the size " + std::to_string(value) +
             "; using " + std::to_string(kMinimumSize));
  }
  return kMinimumSize;
}

}  // namespace engine
