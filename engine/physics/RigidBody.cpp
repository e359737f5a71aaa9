/*
 * Lets code steer a Bullet body that exists only while body_ is set. OnEnable joins the scene's
 * physics world; OnDisable and OnDestroy leave it if there is one. Velocity is read from Bullet
 * while body_ is set, otherwise from velocity_. Non-finite input is dropped, and one warned_ flag
 * covers velocities and forces alike.
 */
#include "engine/physics/RigidBody.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {
bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

// body_ and the step positions keep their defaults, so the copy does not share the original's
// Bullet body.
RigidBody::RigidBody(const RigidBody& other)
    : Cloneable<RigidBody>(other),
      mass(other.mass),
      freezeRotation(other.freezeRotation),
      useGravity(other.useGravity),
      velocity_(other.velocity()) {}

glm::vec3 RigidBody::velocity() const {
  return body_ ? bullet::ToGlm(body_->getLinearVelocity()) : velocity_;
}

void RigidBody::setVelocity(const glm::vec3& v) {
  if (!Finite(v)) {
    if (!warned_) DebugLog("physics: a velocity that is not a number was given to \"" + object().name() + "\"");
    warned_ = true;
    return;
  }
  velocity_ = v;
  if (body_) {
    body_->setLinearVelocity(bullet::ToBt(v));
    // Bullet lets resting bodies sleep, and a sleeping one would not move on its new velocity.
    body_->activate(true);
  }
}

void RigidBody::AddRelativeForce(const glm::vec3& force) {
  if (!body_) return;
  if (!Finite(force)) {
    if (!warned_) DebugLog("physics: a force that is not a number was given to \"" + object().name() + "\"");
    warned_ = true;
    return;
  }
  // The object's rotation rather than the body's: code may have turned it since the last step.
  body_->applyCentralForce(bullet::ToBt(object().transform().rotation() * force));
  body_->activate(true);
}

glm::vec3 RigidBody::DrawnPosition(float blend) const {
  const glm::vec3 now = object().transform().position();
  // The exact compare detects a placement: after a step from x 0 to 2, blend 0.25 gives 0.5, but
  // an object since moved to 5 gives 5.
  if (!stepped_ || now != stepTo_) return now;
  return stepFrom_ + (stepTo_ - stepFrom_) * std::clamp(blend, 0.0f, 1.0f);
}

void RigidBody::OnEnable() { scene().System<PhysicsWorld>().Add(*this); }

void RigidBody::OnDisable() {
  if (auto* world = scene().FindSystem<PhysicsWorld>()) world->Remove(*this);
}

void RigidBody::OnDestroy() {
  if (auto* world = scene().FindSystem<PhysicsWorld>()) world->Remove(*this);
}

}  // namespace engine
