/*
 * Freezes living citizens in a watching pose when a bomb bursts. BombCount stores the burst's
 * position before it activates this volume, and that order matters because the trigger turns
 * citizens towards the stored position.
 */
#include "city/CitizenCheck.h"

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/nav/NavAgent.h"
#include "state/DataCenter.h"
#include "state/Tags.h"

namespace {
constexpr const char* kWatchState = "f_idle_A";
// Citizens that come in within this long of the first one are caught too.
constexpr float kOpenAfterFirst = 0.2f;
}  // namespace

void CitizenCheck::OnTriggerEnter(engine::Object& other) {
  if (!other.CompareTag(tags::kCitizen)) return;
  if (engine::NavAgent* agent = other.GetComponent<engine::NavAgent>()) agent->setStopped(true);
  if (engine::Animator* animator = other.GetComponent<engine::Animator>()) animator->Play(kWatchState);
  other.transform().LookAt(DataCenter.BombBurstPos);
  // The delay runs from a citizen's entry, not from the volume's opening, so a volume that meets
  // no living citizen stays on.
  Invoke("ColliderOut", kOpenAfterFirst, [this] { ColliderOut(); });
}

void CitizenCheck::ColliderOut() { object().SetActive(false); }
