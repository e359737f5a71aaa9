// What the rig of "Play" and the rig of the training room share: every frame it takes the
// joystick's deflection while the stick is held and keeps the rig inside the city; every physics
// step it pushes the rig's body the way the view faces and damps its glide. The two rigs differ
// only in where they start (PlaceAtStart).
#pragma once

#include <glm/vec3.hpp>

#include "control/CameraMoveControl.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/physics/RigidBody.h"

class CameraMoveBase : public engine::Behaviour {
 public:
  // Scene data.
  engine::Ref<CameraMoveControl> joystick;  // required
  engine::Ref<engine::Object> cameraO;      // the view; the rig steers by the shared yaw instead

  engine::RigidBody* rb() const { return rb_.get(); }
  void setRb(engine::RigidBody* body) { rb_ = body; }
  // The last stick input as (stick x, 0, stick y).
  const glm::vec3& moveVector() const { return moveVector_; }
  void setMoveVector(const glm::vec3& v) { moveVector_ = v; }

  void Start() override;
  void Update() override;       // HandleInput, then the bounds check
  void FixedUpdate() override;  // Move, then EaseVelocity

  void HandleInput();
  glm::vec3 PoolInput() const;
  void Move();
  void EaseVelocity();
  glm::vec3 GetDire() const;

 protected:
  // Called on start once the body is known; the rig stays where the scene put it by default.
  virtual void PlaceAtStart() {}

 private:
  void KeepInsideCity();

  engine::Ref<engine::RigidBody> rb_;
  glm::vec3 moveVector_{0.0f};
};
