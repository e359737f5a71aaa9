#include "engine/nav/NavAgent.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/nav/NavWorld.h"

namespace engine {
namespace {
// Radius and height below this would make the crowd divide by nothing.
constexpr float kMinSize = 0.01f;

// A setting that is not a number (or is below `lo`) is refused with one line and the old value
// kept; game code reading it back sees what the agent really uses.
bool Accept(float v, float lo, const char* name, const Object& o) {
  if (std::isfinite(v) && v >= lo) return true;
  DebugLog(std::string("Navigation: ") + name + " " + std::to_string(v) + " for '" + o.name() +
           "' is out of range; kept the old value");
  return false;
}
}  // namespace

NavAgent::NavAgent(const NavAgent& other)
    : Cloneable<NavAgent>(other),
      speed_(other.speed_),
      acceleration_(other.acceleration_),
      stoppingDistance_(other.stoppingDistance_),
      radius_(other.radius_),
      height_(other.height_),
      baseOffset_(other.baseOffset_) {}

void NavAgent::setSpeed(float v) {
  if (!Accept(v, 0.0f, "speed", object())) return;
  speed_ = v;
  if (world_) world_->PushParams(*this);
}

void NavAgent::setAcceleration(float v) {
  if (!Accept(v, 0.0f, "acceleration", object())) return;
  acceleration_ = v;
  if (world_) world_->PushParams(*this);
}

void NavAgent::setStoppingDistance(float v) {
  if (!Accept(v, 0.0f, "stopping distance", object())) return;
  stoppingDistance_ = v;
  // Game code often sets the destination first and the stopping distance after.
  if (world_ && hasPath_ && !stopped_) world_->RefreshArrival(*this);
}

void NavAgent::setRadius(float v) {
  if (!Accept(v, kMinSize, "radius", object())) return;
  radius_ = v;
  if (world_) world_->PushParams(*this);
}

void NavAgent::setHeight(float v) {
  if (!Accept(v, kMinSize, "height", object())) return;
  height_ = v;
  if (world_) world_->PushParams(*this);
}

bool NavAgent::SetDestination(const glm::vec3& target) { return world_ && world_->Plan(*this, target); }

void NavAgent::ResetPath() {
  hasPath_ = false;
  arrived_ = false;
  remaining_ = 0.0f;
  if (world_) world_->PushParams(*this);
}

float NavAgent::remainingDistance() const { return world_ ? world_->Remaining(*this) : 0.0f; }

void NavAgent::setStopped(bool stopped) {
  if (stopped_ == stopped) return;
  stopped_ = stopped;
  if (!world_) return;
  if (stopped_) world_->Halt(*this);
  world_->PushParams(*this);
  if (!stopped_ && hasPath_) world_->RefreshArrival(*this);
}

glm::vec3 NavAgent::velocity() const { return world_ ? world_->Velocity(*this) : glm::vec3(0.0f); }

bool NavAgent::Warp(const glm::vec3& position) {
  if (!world_ || crowdIndex_ < 0) return false;
  if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z)) {
    DebugLog("Navigation: '" + object().name() + "' was warped to a point that is not a number; ignored");
    return false;
  }
  return world_->Place(*this, position);
}

void NavAgent::OnAttach() { world_ = &scene().System<NavWorld>(); }

void NavAgent::OnEnable() {
  if (world_) world_->Place(*this, object().transform().position() - glm::vec3(0.0f, baseOffset_, 0.0f));
}

void NavAgent::OnDisable() {
  if (world_) world_->Remove(*this);
  // An agent switched off forgets where it was going (its stopped flag stays).
  hasPath_ = false;
  arrived_ = false;
  remaining_ = 0.0f;
}

void NavAgent::OnDestroy() {
  if (world_) world_->Remove(*this);
  world_ = nullptr;
}

}  // namespace engine
