// The bad guy's hit points, one rule for the mission and the training room: every tap (or a bite
// of the dog) costs one, and at none he is beaten: he leaves, and the behaviour's Beaten() says
// what follows. His hit-point bar shows for a fixed time after a hit, however many hits follow,
// turning as it floats over his head.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/ui/Slider.h"
#include "sound/SoundManager.h"

template <class Derived>
class BadGuyHits : public engine::BehaviourOf<Derived> {
 public:
  static constexpr int kFullHP = 10;
  static constexpr float kBarSpinDegreesPerSecond = 40.0f;
  static constexpr float kBarShowSeconds = 3.0f;

  int HP = kFullHP;
  // Scene data: the bar, whose first child carries the slider that shows HP.
  engine::Object* HPBar = nullptr;

  void Start() override { HP = kFullHP; }

  void Update() override {
    if (HPBar) HPBar->transform().Rotate(glm::vec3(0, kBarSpinDegreesPerSecond * this->time().deltaTime(), 0));
  }

  void OnPointerUp(const engine::PointerEvent&) override {
    SoundManager::Play(&SoundManager::Attack_BadGuy);
    HPDown();
    DieCheck();
  }

  void HPDown() {
    HP -= 1;
    if (engine::Object* fill = HPBar ? HPBar->child(0) : nullptr) {
      if (engine::Slider* bar = fill->template GetComponent<engine::Slider>()) bar->SetValue(static_cast<float>(HP));
    }
  }

  void DieCheck() {
    if (HP <= 0) {
      SoundManager::Play(&SoundManager::Remove_BadGuy);
      this->object().SetActive(false);
      static_cast<Derived*>(this)->Beaten();
    }
    if (HPBar && !HPBar->activeSelf()) {
      HPBar->SetActive(true);
      this->Invoke("HPBarOut", kBarShowSeconds, [this] { HPBarOut(); });
    }
  }

 private:
  void HPBarOut() {
    if (HPBar) HPBar->SetActive(false);
  }
};
