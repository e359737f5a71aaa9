#include "city/BombCount.h"

#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Saturate.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/ui/Label.h"
#include "sound/SoundManager.h"
#include "state/DataCenter.h"

namespace {
constexpr float kSpinDegreesPerSecond = 45.0f;
constexpr float kFirstTick = 1.0f;     // seconds from arming to the first count
constexpr float kTickInterval = 1.0f;
constexpr float kBlastSeconds = 0.7f;  // the blast stays open this long after the burst
constexpr float kBurstShake = 1.0f;    // shake time a burst gives the camera
constexpr int kBlastChild = 1;         // the bomb's child that is its blast
constexpr int kCheckChild = 0;         // CameraPo's child that is the citizen-check volume
}  // namespace

void BombCount::Awake() { BC = this; }

void BombCount::Update() {
  object().transform().Rotate({0.0f, kSpinDegreesPerSecond * time().deltaTime(), 0.0f});
}

void BombCount::TimeSet() {
  TimeCount = DataCenter.BombBurstTime;
  InvokeRepeating("Count", kFirstTick, kTickInterval, [this] { Count(); });
}

void BombCount::TimerOut() { CancelInvoke("Count"); }

engine::Label* BombCount::Text() {
  // Looked up each time: a copied bomb must write its own number, not its template's.
  engine::Label* text = object().GetComponent<engine::Label>();
  if (!text && !textWarned_) {
    textWarned_ = true;
    engine::DebugLog("Bomb counter '" + object().name() + "' has no 3D text; its count stays unseen");
  }
  return text;
}

void BombCount::Count() {
  TimeCount = engine::SaturatingAdd(TimeCount, -1);
  if (TimeCount >= 0) {
    if (engine::Label* text = Text()) text->setText(std::to_string(TimeCount));
    return;
  }
  SoundManager::Play(&SoundManager::Bomb_Burst);
  engine::Object* blast = Bomb ? Bomb->child(kBlastChild) : nullptr;
  if (blast) blast->SetActive(true);
  DataCenter.BombBurstPos = Bomb ? Bomb->transform().position() : object().transform().position();
  if (engine::Object* check = CameraPo ? CameraPo->child(kCheckChild) : nullptr) check->SetActive(true);
  DataCenter.ShakeTime = kBurstShake;
  CancelInvoke("Count");
  Invoke("Bomb_Destroy", kBlastSeconds, [this] { Bomb_Destroy(); });
  if ((!blast || !CameraPo) && !partsWarned_) {
    partsWarned_ = true;
    engine::DebugLog("Bomb counter '" + object().name() + "' misses its bomb's blast or the camera's check volume");
  }
}

void BombCount::Bomb_Destroy() {
  if (!Bomb) return;
  Bomb->SetActive(false);
  if (engine::Object* blast = Bomb->child(kBlastChild)) blast->SetActive(false);
}
