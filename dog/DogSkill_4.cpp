/*
 * Turns a touch on a tagged bomb into a removal: its counter gets TimerOut, the bomb is
 * deactivated, and the shared counts are updated before the completion test and the game manager's
 * refresh read them.
 */
#include "dog/DogSkill_4.h"

#include "city/BombCount.h"
#include "dog/DogCompletion.h"
#include "engine/core/Saturate.h"
#include "engine/core/Object.h"
#include "play/GameManager.h"
#include "sound/SoundManager.h"
#include "state/DataCenter.h"
#include "state/Tags.h"

void DogSkill_4::OnTriggerEnter(engine::Object& other) {
  // The bomb's root carries the tag; its counter is its first child.
  if (!other.CompareTag(tags::kBomb)) return;
  SoundManager::Play(&SoundManager::Remove_Bomb);
  if (engine::Object* counter = other.child(0)) {
    if (BombCount* count = counter->GetComponent<BombCount>()) count->TimerOut();
  }
  other.SetActive(false);
  DataCenter.RemoveBombCount = engine::SaturatingAdd(DataCenter.RemoveBombCount, -1);
  DataCenter.TotalRemoveBomb = engine::SaturatingAdd(DataCenter.TotalRemoveBomb, 1);
  // With the count already at 0 the step above gives -1. The completion test needs exactly 0, so a
  // negative count would block the win.
  if (DataCenter.RemoveBombCount < 0) DataCenter.RemoveBombCount = 0;
  DogCompletionTest(scenes());
  if (GameManager* gm = GameManager::GM.get()) gm->RB_Update();
}
