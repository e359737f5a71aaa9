/*
 * Drives a navigation agent from one move point to the next and drops a pooled bomb on arrival.
 * Start draws a speed and sets the first destination; after that Update waits for arrival, bombs
 * unless the cooldown flag is set, and asks for the next point. A delayed call clears the flag.
 */
#include "city/MoveBadCitizen.h"

#include <string_view>

#include "city/BombDrop.h"
#include "city/CitizenMovePoint.h"
#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/log/Log.h"
#include "engine/nav/NavAgent.h"

namespace {
constexpr float kMinStartSpeed = 5.0f;
constexpr float kMaxStartSpeed = 10.0f;
constexpr float kMinBombSpeed = 5.3f;  // a new speed is drawn with every bomb
constexpr float kMaxBombSpeed = 12.0f;
constexpr float kBombCooldown = 2.0f;  // seconds between two bombs at the most
constexpr std::string_view kWalkState = "f_fight_run";
}  // namespace

void MoveBadCitizen::Start() {
  navAgent = object().GetComponent<engine::NavAgent>();
  Ani = object().GetComponent<engine::Animator>();
  if (!navAgent) engine::DebugLog("Bad guy '" + object().name() + "' has no navigation agent; he stands still");
  MoveSpeed = random().Real(kMinStartSpeed, kMaxStartSpeed);
  if (navAgent) navAgent->setSpeed(MoveSpeed);
  NextDestination();
}

void MoveBadCitizen::Update() {
  // Arrived means the remaining distance is no longer above the stopping distance. Without an
  // agent nothing below runs, so no bomb falls either.
  if (!navAgent || navAgent->remainingDistance() > navAgent->stoppingDistance()) return;
  if (!MakeBomb) {
    DropBomb(Bombs, object().transform().position());
    MoveSpeed = random().Real(kMinBombSpeed, kMaxBombSpeed);
    navAgent->setSpeed(MoveSpeed);
    MakeBomb = true;
    Invoke("MakeBombCheck", kBombCooldown, [this] { MakeBombCheck(); });
  }
  // Runs on arrival even during the cooldown: a point reached 1 s after a bomb gets no bomb, and
  // he leaves it at his old speed.
  NextDestination();
}

void MoveBadCitizen::MakeBombCheck() { MakeBomb = false; }

void MoveBadCitizen::NextDestination() {
  if (CitizenMovePoint* points = CitizenMovePoint::CMP.get()) {
    pos = points->Pos();
  } else {
    pos = object().transform().position();
    if (!warned_) {
      warned_ = true;
      engine::DebugLog("Bad guy '" + object().name() + "' finds no move points; he stays where he is");
    }
  }
  if (navAgent) navAgent->SetDestination(pos);
  if (Ani) Ani->Play(kWalkState);
}
