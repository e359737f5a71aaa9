/*
 * Routes a tap by the citizen's tag: a fallen one is revived, any other is compared with the
 * wanted target.
 */
#include "play/ClickCitizen.h"

#include "engine/core/Saturate.h"
#include "play/GameManager.h"
#include "play/Revive.h"
#include "sound/SoundManager.h"
#include "state/DataCenter.h"
#include "state/FindTarget.h"
#include "state/Tags.h"

void ClickCitizen::OnPointerUp(const engine::PointerEvent&) {
  if (object().CompareTag(tags::kFallenCitizen)) Revive();
  else Find();
}

void ClickCitizen::Revive() {
  ShowOK();
  // The completion check travels as a callback, so revive::InMission determines when it runs.
  revive::InMission(object(), random(), [] { GameManager::CompletionCheck(); });
}

void ClickCitizen::Find() {
  // Leaving at a count of 0 also keeps the decrement below from going negative.
  if (!NamedLikeTarget(object().name(), DataCenter.FindCitizenName) || DataCenter.FindCitizenCount <= 0) return;
  SoundManager::Play(&SoundManager::Find_Citizen);
  ShowOK();
  DataCenter.FindCitizenCount = engine::SaturatingAdd(DataCenter.FindCitizenCount, -1);
  DataCenter.TotalFindCitizen = engine::SaturatingAdd(DataCenter.TotalFindCitizen, 1);
  GameManager::CompletionCheck();
  if (GameManager* gm = GameManager::GM.get()) {
    // Both calls read the lowered count, so they must follow the decrement.
    gm->FC_Update();
    gm->FCOB_Update();
  }
}
