#include "city/BombBurst.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/nav/NavAgent.h"
#include "state/Tags.h"

namespace {
constexpr const char* kDeathState = "f_death_B";
}  // namespace

void BombBurst::OnTriggerEnter(engine::Object& other) {
  // Only the living: the dead, the bad guy, the dog and the rig are left as they are.
  if (!other.CompareTag(tags::kCitizen)) return;
  if (engine::NavAgent* agent = other.GetComponent<engine::NavAgent>()) agent->setStopped(true);
  other.setTag(tags::kFallenCitizen);
  if (engine::Animator* animator = other.GetComponent<engine::Animator>()) animator->Play(kDeathState);
}
