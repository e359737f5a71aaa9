// The training bad guy: each tap costs him a hit point and shows his bar for a while; at none he
// falls, and a second later the three citizens of the find task come out.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/Label.h"

class ClickBadGuyTraining : public engine::BehaviourOf<ClickBadGuyTraining> {
 public:
  static constexpr int kFullHP = 10;

  int HP = kFullHP;
  // Scene data.
  engine::Object* HPBar = nullptr;  // its first child carries the slider that shows HP
  engine::Label* BadGuyCount = nullptr;
  engine::Object* BadTxt = nullptr;       // the bad-guy hint
  engine::Object* FindCitizen = nullptr;  // the one to find
  engine::Object* FindCitizen2 = nullptr;
  engine::Object* FindCitizen3 = nullptr;
  engine::Object* FindCitizenTxt = nullptr;

  void Start() override;
  void Update() override;
  void OnPointerUp(const engine::PointerEvent&) override;

  void HPDown();
  void DieCheck();

 private:
  void HPBarOut();
  void ShowFindCitizen();
};
