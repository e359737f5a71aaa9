#include "dog/FindBadCitizen.h"

#include <string>

#include "dog/MoveDog.h"
#include "engine/core/Saturate.h"
#include "engine/core/Object.h"
#include "engine/log/Log.h"
#include "engine/store/ProfileStore.h"
#include "engine/ui/Label.h"
#include "sound/SoundManager.h"
#include "state/DataCenter.h"
#include "state/Profile.h"

void FindBadCitizen::OnPointerDown(const engine::PointerEvent&) {
  // The dog is already out: the press spends nothing.
  if (DataCenter.GoDogItemUse) return;
  MoveDog* dog = MoveDog::MD.get();
  if (!dog || !DataCenter.DogTarget) {
    // Nobody to send, or nobody to send it after: keep the player's item.
    engine::DebugLog(std::string("Go-dog button: ") + (dog ? "no bad guy to chase" : "no dog in this scene") +
                     "; no item spent");
    return;
  }
  SoundManager::Play(&SoundManager::Dog_Shout);
  dog->DogBark();
  DataCenter.GoDogItemUse = true;
  const int left = engine::SaturatingAdd(prefs().GetInt(ProfileKeys::GoDog, 0), -1);
  prefs().SetInt(ProfileKeys::GoDog, left);
  if (txtItemCount) txtItemCount->setText(std::to_string(left));
  if (left == 0) object().SetActive(false);
  dog->FollowChange2();
  // The find time is taken now; timers run on while the button is hidden, so the dog comes back.
  Invoke("EndFallow", DataCenter.DogFallowTime, [this] { EndFallow(); });
}

void FindBadCitizen::EndFallow() {
  if (MoveDog* dog = MoveDog::MD.get()) dog->FollowChange();
  else DataCenter.GoDogItemUse = false;  // the dog is gone; let the button work again
}
