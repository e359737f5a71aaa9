#include "city/CitizenWalk.h"

#include <algorithm>
#include <string_view>

#include <glm/vec3.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/nav/NavAgent.h"
#include "state/DataCenter.h"

namespace {
constexpr std::string_view kRunState = "f_run";
constexpr std::string_view kCrowdRunState = "f_fight_run";  // what the crowd sends walkers off with
constexpr std::string_view kDeathState = "f_death_B";
// Slower than this a citizen is only being jostled, not walking.
constexpr float kWalkingSpeed = 0.5f;
}  // namespace

void CitizenWalk::Start() {
  agent_ = object().GetComponent<engine::NavAgent>();
  animator_ = object().GetComponent<engine::Animator>();
}

void CitizenWalk::Update() {
  if (!agent_ || !animator_) return;
  const std::string_view showing = animator_->requested();
  if (showing == kRunState || showing == kCrowdRunState || showing == kDeathState) return;
  if (agent_->isStopped() || !agent_->hasPath()) return;
  const glm::vec3 v = agent_->velocity();
  if (v.x * v.x + v.z * v.z < kWalkingSpeed * kWalkingSpeed) return;
  if (agent_->remainingDistance() <= agent_->stoppingDistance()) return;
  // Only a citizen the crowd still counts as walking: one that has arrived keeps its pose even
  // when others push it about.
  const auto& walking = DataCenter.Citizens;
  const engine::Object* self = &object();
  if (std::none_of(walking.begin(), walking.end(), [self](const auto& c) { return c.get() == self; })) return;
  animator_->Play(kRunState);
}
