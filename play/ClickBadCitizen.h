// The bad guy's hit points: every tap (or a bite of the dog) costs one; at none he is beaten and,
// while more bad guys are due, the next one comes out. The hit-point bar shows for 3 s after a hit.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

class ClickBadCitizen : public engine::BehaviourOf<ClickBadCitizen> {
 public:
  // The bad guy brought out most recently for the first time.
  static inline engine::Ref<ClickBadCitizen> CBC;
  static constexpr int kFullHP = 10;

  int HP = kFullHP;
  // Scene data: the bar, whose first child carries the slider that shows HP.
  engine::Object* HPBar = nullptr;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnPointerUp(const engine::PointerEvent&) override;

  void HPDown();
  void DieCheck();

 private:
  void HPBarOut();
};
