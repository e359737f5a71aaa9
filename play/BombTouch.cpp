/*
 * Handles a tap on a bomb by stopping its countdown, hiding it and updating the remaining and
 * removed counts in DataCenter. The completion check and the display refresh come last, so both
 * see the new counts.
 */
#include "play/BombTouch.h"

#include "city/BombCount.h"
#include "engine/core/Saturate.h"
#include "engine/core/Object.h"
#include "play/GameManager.h"
#include "sound/SoundManager.h"
#include "state/DataCenter.h"

void BombTouch::OnPointerUp(const engine::PointerEvent&) {
  SoundManager::Play(&SoundManager::Remove_Bomb);
  // The counter is the bomb's first child.
  if (engine::Object* counter = object().child(0)) {
    if (BombCount* count = counter->GetComponent<BombCount>()) count->TimerOut();
  }
  object().SetActive(false);
  DataCenter.RemoveBombCount = engine::SaturatingAdd(DataCenter.RemoveBombCount, -1);
  DataCenter.TotalRemoveBomb = engine::SaturatingAdd(DataCenter.TotalRemoveBomb, 1);
  // A bomb tapped when none are due would leave -1 here. CompletionCheck tests for exactly 0, so
  // this has to come before it.
  if (DataCenter.RemoveBombCount < 0) DataCenter.RemoveBombCount = 0;
  GameManager::CompletionCheck();
  if (GameManager* gm = GameManager::GM.get()) gm->RB_Update();
}
