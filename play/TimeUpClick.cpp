/*
 * Turns a press into bonus time: the item hides itself, cheers, then calls the registered
 * controller, if any.
 */
#include "play/TimeUpClick.h"

#include "engine/core/Object.h"
#include "play/GameManager.h"
#include "sound/SoundManager.h"

void TimeUpClick::OnPointerDown(const engine::PointerEvent&) {
  object().SetActive(false);
  for (int i = 0; i < kCheers; ++i) SoundManager::Play(&SoundManager::Remove_Citizen);
  if (GameManager* gm = GameManager::GM.get()) gm->BonusTimeUpdate();
}
