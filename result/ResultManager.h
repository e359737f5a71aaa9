// The result screen: when it starts it shows the mission's level, outcome and totals, pays the
// gold, moves the player's points by the mission's success or fail points, stores both, and
// shows the points and grades before and after. The back key returns to the menu.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/Label.h"

class ResultManager : public engine::BehaviourOf<ResultManager> {
 public:
  // Scene data. Labels that the settlement leaves alone (no outcome, an unknown level) keep the
  // text the scene gave them.
  engine::Label* MissionLevel = nullptr;        // "Easy", "Middle" or "Hard"
  engine::Label* Result = nullptr;              // "Sucess" or "Fail"
  engine::Label* ResultPoint = nullptr;         // points the mission adds, negative on failure
  engine::Label* GoldCount = nullptr;           // gold paid
  engine::Label* ReviveCitizenCount = nullptr;  // the mission's four totals
  engine::Label* RemoveBomb = nullptr;
  engine::Label* RemoveBadGuy = nullptr;
  engine::Label* FindCitizen = nullptr;
  engine::Label* BeforePoint = nullptr;
  engine::Label* AfterPoint = nullptr;          // may go below 0 on failure; the stored points do not
  engine::Label* NextLevelPoint = nullptr;      // the next threshold of the grade before
  engine::Label* BeforeGrade = nullptr;
  engine::Label* AfterGrade = nullptr;
  engine::Label* NextLevelGrade = nullptr;      // the grade after the grade after
  int MinusFailPoint = 0;                       // the mission's fail points, copied on failure

  void Start() override;
  void Update() override;

 private:
  void Settle();
};
