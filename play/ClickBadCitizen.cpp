#include "play/ClickBadCitizen.h"

#include "city/MakeBadCitizen.h"
#include "engine/core/Saturate.h"
#include "engine/core/Time.h"
#include "engine/ui/Slider.h"
#include "play/GameManager.h"
#include "sound/SoundManager.h"
#include "state/DataCenter.h"

namespace {
constexpr float kBarSpinDegreesPerSecond = 40.0f;
constexpr float kBarShowSeconds = 3.0f;
}  // namespace

void ClickBadCitizen::Awake() { CBC = this; }

void ClickBadCitizen::Start() { HP = kFullHP; }

void ClickBadCitizen::Update() {
  if (HPBar) HPBar->transform().Rotate(glm::vec3(0, kBarSpinDegreesPerSecond * time().deltaTime(), 0));
}

void ClickBadCitizen::OnPointerUp(const engine::PointerEvent&) {
  SoundManager::Play(&SoundManager::Attack_BadGuy);
  HPDown();
  DieCheck();
}

void ClickBadCitizen::HPDown() {
  HP -= 1;
  if (!HPBar) return;
  if (engine::Object* fill = HPBar->child(0)) {
    if (engine::Slider* bar = fill->GetComponent<engine::Slider>()) bar->SetValue(static_cast<float>(HP));
  }
}

void ClickBadCitizen::DieCheck() {
  if (HP <= 0) {
    SoundManager::Play(&SoundManager::Remove_BadGuy);
    object().SetActive(false);
    HP = kFullHP;  // the bar catches up at the next hit
    DataCenter.RemoveBadGuyCount = engine::SaturatingAdd(DataCenter.RemoveBadGuyCount, -1);
    DataCenter.TotalRemoveBadGuy = engine::SaturatingAdd(DataCenter.TotalRemoveBadGuy, 1);
    if (DataCenter.RemoveBadGuyCount <= 0) {
      DataCenter.RemoveBadGuyCount = 0;
    } else if (MakeBadCitizen* maker = MakeBadCitizen::MBC.get()) {
      maker->MakeBadC();
    }
    GameManager::CompletionCheck();
    if (GameManager* gm = GameManager::GM.get()) gm->RBG_Update();
  }
  if (HPBar && !HPBar->activeSelf()) {
    HPBar->SetActive(true);
    Invoke("HPBarOut", kBarShowSeconds, [this] { HPBarOut(); });
  }
}

void ClickBadCitizen::HPBarOut() {
  if (HPBar) HPBar->SetActive(false);
}
