#include "training/BombTouchTtraining.h"

#include "city/BombCount.h"
#include "sound/SoundManager.h"

namespace {
constexpr float kBadGuyDelay = 1.0f;  // the bad guy comes out this long after the defuse
constexpr int kCounterChild = 0;      // the bomb's child that carries its countdown
constexpr const char* kDone = "0";

void SetActive(engine::Object* o, bool on) {
  if (o) o->SetActive(on);
}
}  // namespace

void BombTouchTtraining::OnPointerUp(const engine::PointerEvent&) {
  SoundManager::Play(&SoundManager::Remove_Bomb);
  // Nothing arms the training bomb, but a defused bomb must never burst whatever armed it.
  if (engine::Object* counter = object().child(kCounterChild)) {
    if (auto* count = counter->GetComponent<::BombCount>()) count->TimerOut();
  }
  object().SetActive(false);
  if (BombCount) BombCount->setText(kDone);
  Invoke("ShowBadGuy", kBadGuyDelay, [this] { ShowBadGuy(); });
}

void BombTouchTtraining::ShowBadGuy() {
  SetActive(BombTxt, false);
  SetActive(BadGuy, true);
  SetActive(BadGuyTxt, true);
  object().SetActive(false);
}
