#include "dog/DogSkill_5.h"

#include "engine/core/Object.h"
#include "engine/log/Log.h"
#include "play/ClickBadCitizen.h"
#include "sound/SoundManager.h"

namespace {
constexpr const char* kBadGuyName = "BadCitizen";
}

void DogSkill_5::OnTriggerEnter(engine::Object& other) {
  if (other.name() != kBadGuyName) return;
  SoundManager::Play(&SoundManager::Attack_BadGuy);
  // The hit goes to the registered bad guy, not necessarily the one touched.
  ClickBadCitizen* badGuy = ClickBadCitizen::CBC.get();
  if (!badGuy) {
    if (!warned_) engine::DebugLog("Dog 5 bit a bad guy, but no bad guy is registered to take the hit");
    warned_ = true;
    return;
  }
  badGuy->HPDown();
  badGuy->DieCheck();
}
