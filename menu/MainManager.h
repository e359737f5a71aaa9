// The mission board of the menu: on every visit it completes a new player's profile, resets the
// per-mission shared state, shows the points and grade, sets the grade's times, and writes three
// freshly drawn missions into the board's labels (the labels are the only record of them).
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "menu/MissionGenerator.h"

class MainManager : public engine::BehaviourOf<MainManager> {
 public:
  static inline engine::Ref<MainManager> MM;  // the registered board

  // Scene data.
  engine::Slider* PointSlider = nullptr;
  engine::Label* UserGrade = nullptr;
  engine::Label* UserPoint = nullptr;
  engine::Label *M1_Su = nullptr, *M1_RC = nullptr, *M1_RB = nullptr, *M1_RBG = nullptr, *M1_FC = nullptr,
                *M1_Fa = nullptr;
  engine::Label *M2_Su = nullptr, *M2_RC = nullptr, *M2_RB = nullptr, *M2_RBG = nullptr, *M2_FC = nullptr,
                *M2_Fa = nullptr;
  engine::Label *M3_Su = nullptr, *M3_RC = nullptr, *M3_RB = nullptr, *M3_RBG = nullptr, *M3_FC = nullptr,
                *M3_Fa = nullptr;
  engine::Object* M2StartBtn = nullptr;
  engine::Object* M3StartBtn = nullptr;
  engine::Label* SpeedUpCount = nullptr;
  engine::Label* GoDogCount = nullptr;
  engine::Object* GetSpeedUpItem = nullptr;
  engine::Object* GetGoDogItem = nullptr;
  engine::Label* GoldCount = nullptr;

  void Awake() override;
  void Start() override;
  void Update() override;

  void ReSpeedUpCount();
  void ReGoDogCount();

 private:
  void MenuReset();
  void WriteMission(const MissionFigures& m, engine::Label* su, engine::Label* rc, engine::Label* rb,
                    engine::Label* rbg, engine::Label* fc, engine::Label* fa);
};
