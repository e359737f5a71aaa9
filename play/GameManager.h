// The mission controller of "Play": the timer, the four objective counters, the target display,
// the item buttons, the time bonus offer, the back-key pop-up, and the end of a mission (the
// result text, the one continue offer after a time-out, and the move to the result screen).
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"

class GameManager : public engine::BehaviourOf<GameManager> {
 public:
  static inline engine::Ref<GameManager> GM;  // the registered controller

  static constexpr std::string_view kSuccess = "Sucess";
  static constexpr std::string_view kFail = "Fail";

  // Scene data.
  std::vector<engine::Object*> Dogs;  // entry n - 1 is dog n
  engine::Slider* Timer = nullptr;    // maximum: the play time; value: the time left
  engine::Object* TimerImage = nullptr;
  engine::Object* Explain = nullptr;
  std::vector<engine::Object*> Citizens;  // templates of the target display
  engine::Object* FindCitizenPos = nullptr;
  engine::Label* ReviveCitizen = nullptr;
  engine::Label* RemoveBomb = nullptr;
  engine::Label* RemoveBadGuy = nullptr;
  engine::Label* FindCitizen = nullptr;
  engine::Object* SpeedUpItem = nullptr;
  engine::Object* GoDogItem = nullptr;
  engine::Label* SpeedUpItemCount = nullptr;
  engine::Label* GoDogItemCount = nullptr;
  engine::Object* BackKeyPopUp = nullptr;
  int TimeUpShowCheck = 0;  // 0: the time bonus item may still be offered in this mission
  engine::Object* TimeUpBonusItem = nullptr;
  engine::Label* ResultTxt = nullptr;  // its parent is the result panel
  engine::Object* FailPopUp = nullptr;

  void Awake() override;
  void Start() override;
  void Update() override;

  // Time given back: a revived citizen, the time bonus item, a watched continue video.
  void TimeUpdate();
  void BonusTimeUpdate();
  void AdsTimeUpdate();

  // The counters show the shared state's objective counts.
  void RC_Update();
  void RB_Update();
  void RBG_Update();
  void FC_Update();
  // After a find: a new target display, or none once no citizen is left to find.
  void FCOB_Update();

  void ResultText(std::string_view result);
  void MoveResultScene();

  // Run after an objective count was lowered: all four at 0 wins the mission.
  static void CompletionCheck();

  float elapsed() const { return Times; }
  engine::Object* targetDisplay() const { return GB.get(); }

 private:
  void ExplainOut();
  void ShowTarget(float scale);

  float Times = 0.0f;  // elapsed mission time; time bonuses can take it below 0
  engine::Ref<engine::Object> GB;
  bool FailPopUpOnCheck = false;  // a result was announced: the time-out cannot fire
  bool FailPopUpOned = false;     // the continue has been offered in this mission
};
