#include "play/ClickCitizen.h"

#include <array>
#include <string>

#include "engine/core/Saturate.h"
#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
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

void ClickCitizen::OnPointerUp(const engine::PointerEvent&) {
  if (object().CompareTag(kDeadTag)) Revive();
  else Find();
}

void ClickCitizen::Revive() {
  SoundManager::Play(&SoundManager::Remove_Citizen);
  if (GameManager* gm = GameManager::GM.get()) gm->TimeUpdate();
  DataCenter.TotalReviveCitizen = engine::SaturatingAdd(DataCenter.TotalReviveCitizen, 1);
  ShowOK();
  const int state = random().Int(0, static_cast<int>(kReviveStates.size()));
  if (engine::Animator* ani = object().GetComponent<engine::Animator>()) ani->Play(kReviveStates[state]);
  object().setTag(kLivingTag);
  DataCenter.ReviveCitizenCount = engine::SaturatingAdd(DataCenter.ReviveCitizenCount, -1);
  if (DataCenter.ReviveCitizenCount < 0) DataCenter.ReviveCitizenCount = 0;
  GameManager::CompletionCheck();
  if (GameManager* gm = GameManager::GM.get()) gm->RC_Update();
}

void ClickCitizen::Find() {
  // The display's name carries the copy suffix; every citizen named after its template matches.
  const std::string& shown = DataCenter.FindCitizenName;
  const size_t suffix = engine::Scene::kCloneSuffix.size();
  const std::string base = shown.size() >= suffix ? shown.substr(0, shown.size() - suffix) : shown;
  if (object().name().find(base) == std::string::npos || DataCenter.FindCitizenCount <= 0) return;
  SoundManager::Play(&SoundManager::Find_Citizen);
  ShowOK();
  DataCenter.FindCitizenCount = engine::SaturatingAdd(DataCenter.FindCitizenCount, -1);
  DataCenter.TotalFindCitizen = engine::SaturatingAdd(DataCenter.TotalFindCitizen, 1);
  GameManager::CompletionCheck();
  if (GameManager* gm = GameManager::GM.get()) {
    gm->FC_Update();
    gm->FCOB_Update();
  }
}

void ClickCitizen::ShowOK() {
  if (!TimeUp) return;
  timeup::ShowOver(*TimeUp, object().transform().position());
  Invoke("TimeUpOut", timeup::kSeconds, [this] { TimeUpOut(); });
}

void ClickCitizen::TimeUpOut() {
  if (TimeUp) timeup::Park(*TimeUp);
}
