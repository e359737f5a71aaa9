// The physics of one scene, on a Bullet discrete dynamics world with gravity (0, -9.81, 0).
//
// Every fixed step (after every behaviour's FixedUpdate) the world moves the Bullet copies of
// kinematic colliders and trigger volumes to where their objects now are, picks up objects that
// code has placed, steps Bullet once, writes the poses of rigid bodies back to their objects and
// then tells trigger volumes who came in. Colliders and bodies join when their object becomes
// active in the live scene and leave when it stops being so; the scene creates the world the
// first time one of them appears.
//
// The world is also the pointer layer of world objects: a finger pressed on the screen lands on
// the nearest collider under it, seen through the scene's main camera.
#pragma once

#include <memory>
#include <optional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Camera.h"
#include "engine/core/SceneSystem.h"
#include "engine/input/InputSystem.h"

namespace engine {

class Collider;
class Object;
class RigidBody;
class Scene;

struct RaycastHit {
  Object* object = nullptr;  // the collider's object (a body's, for a collider that is part of one)
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0.0f;     // from the ray's origin
};

class PhysicsWorld : public SceneSystem, public PointerLayer {
 public:
  explicit PhysicsWorld(Scene& scene);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // After the other systems' steps: the navigation moves its agents first, the physics follows.
  int order() const override { return 100; }
  void PhysicsStep(float dt) override;

  // The nearest collider that the ray meets within maxDistance, or nothing. Trigger volumes are
  // passed through. Kinematic colliders are taken where their objects are now.
  std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance);
  // The nearest collider under a screen point (pixels from the bottom-left), up to the far plane.
  std::optional<RaycastHit> PickFromCamera(const Camera& camera, glm::vec2 screen, glm::vec2 screenSize);

  // Pointer layer: below the widgets.
  int priority() const override { return 0; }
  Object* Hit(glm::vec2 screen, const Camera** camera) override;
  bool Owns(const Object& object) const override;

 private:
  friend class Collider;
  friend class RigidBody;
  void Add(Collider& collider);
  void Remove(Collider& collider);
  void Add(RigidBody& body);
  void Remove(RigidBody& body);

  struct Impl;
  Scene& scene_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
