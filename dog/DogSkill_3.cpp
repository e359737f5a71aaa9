#include "dog/DogSkill_3.h"

#include <array>

#include "dog/DogCompletion.h"
#include "engine/core/Saturate.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "play/GameManager.h"
#include "sound/SoundManager.h"
#include "play/TimeUpSign.h"
#include "state/DataCenter.h"

namespace {
constexpr const char* kDeadTag = "Die_Citizen";
constexpr const char* kLivingTag = "Citizen";
// What a revived citizen does as it gets up, one drawn at random.
constexpr std::array<const char*, 5> kReviveStates = {"f_idle_A", "f_interact_A", "m_damage", "f_throw", "m_wave"};
}  // namespace

void DogSkill_3::OnTriggerEnter(engine::Object& other) {
  if (!other.CompareTag(kDeadTag)) return;
  engine::DebugLog("Dog Skill Do!!!");
  SoundManager::Play(&SoundManager::Remove_Citizen);
  if (GameManager* gm = GameManager::GM.get()) gm->TimeUpdate();
  DataCenter.TotalReviveCitizen = engine::SaturatingAdd(DataCenter.TotalReviveCitizen, 1);
  ShowOK();
  // Only the tag and the pose change: a blast victim keeps its stopped agent and gets up where it fell.
  const int state = random().Int(0, static_cast<int>(kReviveStates.size()));
  if (engine::Animator* ani = other.GetComponent<engine::Animator>()) ani->Play(kReviveStates[static_cast<size_t>(state)]);
  other.setTag(kLivingTag);
  DataCenter.ReviveCitizenCount = engine::SaturatingAdd(DataCenter.ReviveCitizenCount, -1);
  if (DataCenter.ReviveCitizenCount < 0) DataCenter.ReviveCitizenCount = 0;
  DogCompletionTest(scenes());
  if (GameManager* gm = GameManager::GM.get()) gm->RC_Update();
}

void DogSkill_3::ShowOK() {
  if (!TimeUp) return;
  timeup::ShowOver(*TimeUp, object().transform().position());
  Invoke("TimeUpOut", timeup::kSeconds, [this] { TimeUpOut(); });
}

void DogSkill_3::TimeUpOut() {
  if (TimeUp) timeup::Park(*TimeUp);
}
