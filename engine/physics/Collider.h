// Colliders: the shapes that objects have in their scene's physics world (PhysicsWorld).
//
// A collider on an object that carries a RigidBody is part of that body. Without one it is
// kinematic: it follows its object every physics step, wherever the game's code or the navigation
// has put it. Colliders that never move (buildings, the ground) are marked `isStatic`: they are
// placed once when they appear, cost nothing per step, and trigger volumes never report them.
//
// A trigger volume (`isTrigger`) blocks nothing and is not hit by rays; the behaviours on its own
// object hear OnTriggerEnter for each non-trigger, non-static collider that comes inside.
//
// Sizes are in the object's own units: its world scale applies to them. The two flags are read
// when the collider appears; a static collider keeps the pose it appeared with (switch its object
// off and on after moving it).
#pragma once

#include <memory>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

class btCollisionShape;

namespace engine {

class PhysicsWorld;

class Collider : public Component {
 public:
  // Below this, a size is taken as a mistake in the scene data (logged, then used as this).
  static constexpr float kMinimumSize = 0.001f;

  glm::vec3 center{0.0f};  // from the object's origin, in its own scaled frame
  bool isTrigger = false;
  bool isStatic = false;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  // A size made safe: anything but a finite number of at least kMinimumSize becomes
  // kMinimumSize, with one log line per collider.
  float SafeSize(float value) const;

 private:
  friend class PhysicsWorld;
  // The shape's figures at a world scale (box: half extents; sphere: radius in x; capsule: radius
  // in x and the distance between its caps' centres in y). The world rebuilds the Bullet shape
  // whenever they change.
  virtual glm::vec3 Figures(const glm::vec3& scale) const = 0;
  virtual std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& figures) const = 0;

  mutable bool warned_ = false;
};

}  // namespace engine
