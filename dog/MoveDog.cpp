/*
 * Steers a navigation agent toward a switchable target and picks the animation from the distance
 * left. Start aims the dog at its base object, FollowChange2 swaps in the shared dog target, and
 * FollowChange restores the base object and clears the item flag. Update reads the target afresh
 * each frame, so a switch needs no further call.
 */
#include "dog/MoveDog.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/log/Log.h"
#include "engine/nav/NavAgent.h"
#include "sound/SoundManager.h"
#include "state/DataCenter.h"

namespace {
// The dog barks only at an object of this name: every bad guy carries it.
constexpr const char* kBadGuyName = "BadCitizen";
constexpr const char* kBark = "Bark";
constexpr const char* kIdle = "Idle";
constexpr const char* kRun = "Run";
}  // namespace

void MoveDog::Awake() { MD = this; }

void MoveDog::Start() {
  FollowObject = BaseFollowObject;
  navAgent = object().GetComponent<engine::NavAgent>();
  Ani = object().GetComponent<engine::Animator>();
  MoveSpeed = DataCenter.DogMoveSpeed;
  if (engine::NavAgent* agent = navAgent.get()) agent->setSpeed(MoveSpeed);
  else WarnOnce("it has no navigation agent and stays where it is");
}

void MoveDog::Update() {
  engine::NavAgent* agent = navAgent.get();
  engine::Object* target = FollowObject.get();
  if (!agent) return;
  if (!target) {
    WarnOnce("it has nothing to follow and waits");
    return;
  }
  pos = target->transform().position();
  // Set again every frame because pos is only a snapshot and the target may have moved since.
  agent->SetDestination(pos);

  if (agent->remainingDistance() <= agent->stoppingDistance() && target->name() == kBadGuyName) {
    SoundManager::Play(&SoundManager::Dog_Shout);
    if (engine::Animator* ani = Ani.get()) ani->Play(kBark);
  }
  // Asked for after the bark, so the bark plays out first and then hands over.
  if (engine::Animator* ani = Ani.get()) ani->Play(agent->remainingDistance() <= agent->stoppingDistance() ? kIdle : kRun);
}

void MoveDog::DogBark() {
  if (engine::Animator* ani = Ani.get()) ani->Play(kBark);
}

// FindBadCitizen checks DogTarget before calling this; an empty one would leave Update with
// nothing to follow.
void MoveDog::FollowChange2() { FollowObject = DataCenter.DogTarget.get(); }

void MoveDog::FollowChange() {
  FollowObject = BaseFollowObject;
  DataCenter.GoDogItemUse = false;
}

// Both messages share one flag, so only the first problem met is logged.
void MoveDog::WarnOnce(const char* what) {
  if (warned_) return;
  warned_ = true;
  engine::DebugLog("Dog '" + object().name() + "': " + what);
}
