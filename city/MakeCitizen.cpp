#include "city/MakeCitizen.h"

#include <array>
#include <string_view>

#include "city/CitizenMovePoint.h"
#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/log/Log.h"
#include "engine/nav/NavAgent.h"
#include "engine/store/ProfileStore.h"
#include "state/DataCenter.h"
#include "state/Grade.h"
#include "state/Profile.h"
#include "state/Tags.h"

namespace {
// Spawn interval by grade row ("Citizen" .. "God"): the better the player, the thinner the crowd.
constexpr std::array<float, 5> kSpawnIntervalByGrade = {1.5f, 1.8f, 2.1f, 2.4f, 2.7f};
constexpr float kFirstCheck = 3.0f;     // seconds from the start to the first arrival check
constexpr float kCheckInterval = 2.0f;
constexpr float kMinStopping = 7.0f;    // a citizen counts as arrived this far (or more) out
constexpr float kMaxStopping = 30.0f;
constexpr float kMinSpeed = 3.5f;
constexpr float kMaxSpeed = 12.0f;
constexpr std::string_view kWalkState = "f_fight_run";

// What an arrived citizen does, by an even draw of 0..5; one in six collapses.
constexpr std::array<std::string_view, 6> kArrivalState = {"f_idle_A", "f_interact_A", "m_damage",
                                                           "f_death_B", "f_throw",     "m_wave"};
constexpr int kCollapse = 3;
}  // namespace

float MakeCitizen::SpawnInterval(int points) {
  return kSpawnIntervalByGrade[static_cast<size_t>(GradeOf(points).index)];
}

void MakeCitizen::Start() {
  BornTime = SpawnInterval(prefs().GetInt(ProfileKeys::Point, 0));
  InvokeRepeating("BornCitizen", 0.0f, BornTime, [this] { BornCitizen(); });
  InvokeRepeating("CitizenMoveCheck", kFirstCheck, kCheckInterval, [this] { CitizenMoveCheck(); });
}

void MakeCitizen::BornCitizen() {
  const int poolSize = static_cast<int>(ReadyCitizens.size());
  if (poolSize == 0) {
    if (!warned_) {
      warned_ = true;
      engine::DebugLog("Crowd '" + object().name() + "' has no citizens in its pool; nobody walks");
    }
    return;
  }
  if (No < poolSize) {
    engine::Object* citizen = ReadyCitizens[static_cast<size_t>(No)];
    if (citizen) {
      citizen->SetActive(true);
      DataCenter.Citizens.emplace_back(citizen);
      PosNo = random().Int(0, static_cast<int>(BornPoint.size()));
      if (PosNo < static_cast<int>(BornPoint.size()) && BornPoint[static_cast<size_t>(PosNo)]) {
        citizen->transform().setPosition(BornPoint[static_cast<size_t>(PosNo)]->transform().position());
      }
      SendOff(*citizen);
    }
    No += 1;
    return;
  }
  // The pool is used up: the next citizen sets off again from wherever it is, in whatever state.
  if (No2 >= poolSize) No2 = 0;
  if (engine::Object* citizen = ReadyCitizens[static_cast<size_t>(No2)]) {
    DataCenter.Citizens.emplace_back(citizen);
    SendOff(*citizen);
  }
  No2 += 1;
  if (No2 == poolSize) No2 = 0;
}

void MakeCitizen::SendOff(engine::Object& citizen) {
  engine::NavAgent* agent = citizen.GetComponent<engine::NavAgent>();
  CitizenMovePoint* points = CitizenMovePoint::CMP.get();
  pos = points ? points->Pos() : citizen.transform().position();
  if (agent) agent->SetDestination(pos);
  const float stopping = random().Real(kMinStopping, kMaxStopping);
  if (agent) agent->setStoppingDistance(stopping);
  MoveSpeed = random().Real(kMinSpeed, kMaxSpeed);
  if (agent) agent->setSpeed(MoveSpeed);
  if (engine::Animator* animator = citizen.GetComponent<engine::Animator>()) animator->Play(kWalkState);
  if ((!agent || !points) && !warned_) {
    warned_ = true;
    engine::DebugLog("Crowd '" + object().name() + "': citizen '" + citizen.name() +
                     (agent ? "' has nowhere to go (no move points)" : "' has no navigation agent"));
  }
}

void MakeCitizen::CitizenMoveCheck() {
  auto& walking = DataCenter.Citizens;
  // The index moves on after a removal too, so the citizen that slides into the freed place waits
  // for the next check.
  for (size_t i = 0; i < walking.size(); ++i) {
    engine::Object* citizen = walking[i].get();
    engine::NavAgent* agent = citizen ? citizen->GetComponent<engine::NavAgent>() : nullptr;
    if (!agent) continue;  // gone from the scene: nothing to measure
    if (agent->remainingDistance() > agent->stoppingDistance()) continue;
    const int draw = random().Int(0, static_cast<int>(kArrivalState.size()));
    if (engine::Animator* animator = citizen->GetComponent<engine::Animator>()) {
      animator->Play(kArrivalState[static_cast<size_t>(draw)]);
    }
    if (draw == kCollapse) citizen->setTag(tags::kFallenCitizen);
    walking.erase(walking.begin() + static_cast<std::ptrdiff_t>(i));
  }
}
