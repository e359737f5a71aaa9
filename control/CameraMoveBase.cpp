#include "control/CameraMoveBase.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "state/DataCenter.h"

namespace {
// The city's bounds. Past a limit the rig is put back one unit inside it; between a limit and
// its reset line it is left alone, so the physics may carry it a little over between frames.
constexpr float kMaxX = 101.0f;
constexpr float kMaxXReset = 100.0f;
constexpr float kMinX = -176.0f;
constexpr float kMinXReset = -175.0f;
constexpr float kMaxZ = 151.0f;
constexpr float kMaxZReset = 150.0f;
constexpr float kMinZ = -94.0f;
constexpr float kMinZReset = -93.0f;

// Share of the horizontal speed kept per physics step: the rig glides to a stop after release.
constexpr float kGlide = 0.85f;
}  // namespace

void CameraMoveBase::Start() {
  // A managed runtime would be asked to collect garbage here, after the scene's build; memory in
  // this game is freed as it goes, so there is nothing to ask for.
  rb_ = object().GetComponent<engine::RigidBody>();
  if (!rb_) engine::DebugLog("Rig '" + object().name() + "' has no rigid body; it will not move");
  if (!joystick) engine::DebugLog("Rig '" + object().name() + "' has no joystick wired; it will not steer");
  PlaceAtStart();
  moveVector_ = glm::vec3(0.0f);
}

void CameraMoveBase::Update() {
  HandleInput();
  KeepInsideCity();
}

void CameraMoveBase::FixedUpdate() {
  Move();
  EaseVelocity();
}

void CameraMoveBase::HandleInput() {
  if (DataCenter.isPointOn) moveVector_ = PoolInput();
}

glm::vec3 CameraMoveBase::PoolInput() const {
  if (!joystick) return moveVector_;
  const glm::vec3& stick = joystick->inputVector();
  glm::vec3 input(stick.x, 0.0f, stick.y);
  if (glm::length(input) > 1.0f) input = glm::normalize(input);
  return input;
}

void CameraMoveBase::KeepInsideCity() {
  engine::Transform& t = object().transform();
  const glm::vec3 p = t.position();
  float x = p.x;
  if (p.x > kMaxX) {
    x = kMaxXReset;
    t.setPosition(glm::vec3(x, p.y, p.z));
  } else if (p.x < kMinX) {
    x = kMinXReset;
    t.setPosition(glm::vec3(x, p.y, p.z));
  }
  if (p.z > kMaxZ) {
    t.setPosition(glm::vec3(x, p.y, kMaxZReset));
  } else if (p.z < kMinZ) {
    t.setPosition(glm::vec3(x, p.y, kMinZReset));
  }
}

void CameraMoveBase::Move() {
  if (!DataCenter.isPointOn || !rb_) return;
  // The view's yaw alone: stick up drives toward where the camera looks on the ground.
  const glm::quat yaw = engine::Transform::QuatFromEuler(glm::vec3(0.0f, GetDire().y, 0.0f));
  rb_->AddRelativeForce(yaw * moveVector_ * DataCenter.MoveSpeed);
}

void CameraMoveBase::EaseVelocity() {
  if (!rb_) return;
  const glm::vec3 v = rb_->velocity();
  rb_->setVelocity(glm::vec3(v.x * kGlide, 0.0f, v.z * kGlide));
}

glm::vec3 CameraMoveBase::GetDire() const { return DataCenter.MoveVector; }
