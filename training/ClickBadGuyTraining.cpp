#include "training/ClickBadGuyTraining.h"

#include <glm/vec3.hpp>

#include "engine/core/Time.h"
#include "engine/ui/Slider.h"
#include "sound/SoundManager.h"

namespace {
constexpr float kBarSpinDegreesPerSecond = 40.0f;
constexpr float kBarShowSeconds = 3.0f;
constexpr float kFindDelay = 1.0f;  // the find task opens this long after the fall
constexpr const char* kDone = "0";

void SetActive(engine::Object* o, bool on) {
  if (o) o->SetActive(on);
}
}  // namespace

void ClickBadGuyTraining::Start() { HP = kFullHP; }

void ClickBadGuyTraining::Update() {
  if (HPBar) HPBar->transform().Rotate(glm::vec3(0, kBarSpinDegreesPerSecond * time().deltaTime(), 0));
}

void ClickBadGuyTraining::OnPointerUp(const engine::PointerEvent&) {
  SoundManager::Play(&SoundManager::Attack_BadGuy);
  HPDown();
  DieCheck();
}

void ClickBadGuyTraining::HPDown() {
  HP -= 1;
  if (engine::Object* fill = HPBar ? HPBar->child(0) : nullptr) {
    if (auto* bar = fill->GetComponent<engine::Slider>()) bar->SetValue(static_cast<float>(HP));
  }
}

void ClickBadGuyTraining::DieCheck() {
  if (HP <= 0) {
    SoundManager::Play(&SoundManager::Remove_BadGuy);
    object().SetActive(false);
    if (BadGuyCount) BadGuyCount->setText(kDone);
    Invoke("ShowFindCitizen", kFindDelay, [this] { ShowFindCitizen(); });
  }
  // The bar shows on a hit and hides a fixed time later, however many hits follow.
  if (HPBar && !HPBar->activeSelf()) {
    HPBar->SetActive(true);
    Invoke("HPBarOut", kBarShowSeconds, [this] { HPBarOut(); });
  }
}

void ClickBadGuyTraining::HPBarOut() { SetActive(HPBar, false); }

void ClickBadGuyTraining::ShowFindCitizen() {
  SetActive(BadTxt, false);
  SetActive(FindCitizen, true);
  SetActive(FindCitizen2, true);
  SetActive(FindCitizen3, true);
  SetActive(FindCitizenTxt, true);
  object().SetActive(false);
}
