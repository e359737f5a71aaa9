// A rigid body: its object moves under forces, gravity and collisions, and the physics world
// writes the object's pose back after every step. The body's shape is made of the non-trigger
// colliders on its own object. Code may still place the object (a bounds check, a respawn): the
// body carries on from there with the velocity it had.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

class btRigidBody;

namespace engine {

class PhysicsWorld;

class RigidBody : public Cloneable<RigidBody> {
 public:
  // Read every physics step, so a change takes effect on the next one.
  float mass = 1.0f;            // kilograms; anything but a positive number is taken as 1
  bool freezeRotation = true;   // forces and collisions never turn it (the game's rig stays upright)
  bool useGravity = true;

  RigidBody() = default;
  RigidBody(const RigidBody& other);

  // World units per second.
  glm::vec3 velocity() const;
  void setVelocity(const glm::vec3& v);
  // A force in the body's own frame, in newtons, applied over the next physics step: the
  // velocity changes by force / mass * step. Forces added before one step add up; none carries
  // over to the step after. Ignored while the object is inactive.
  void AddRelativeForce(const glm::vec3& force);

  // Where to draw the object between physics steps: `blend` (0 to 1) of the way from where the
  // last step began to where it ended. Once code has placed the object since (a bounds check, a
  // respawn), it is drawn where it stands. Game logic always reads the stepped position.
  glm::vec3 DrawnPosition(float blend) const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  btRigidBody* body_ = nullptr;  // the world's, while the object is active
  glm::vec3 velocity_{0.0f};     // kept while the body is out of the world
  bool warned_ = false;
  bool stepped_ = false;        // the two positions below hold a step
  glm::vec3 stepFrom_{0.0f};    // the object's position as the last step began
  glm::vec3 stepTo_{0.0f};      // and as it ended
};

}  // namespace engine
