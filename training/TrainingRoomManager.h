// The training room's conductor: at start it sets the four counters to one, builds the turning
// copy of the citizen to find in front of the camera and shows the title; then six hints follow
// one another on time alone, and the fallen citizen of the first task appears after the last.
#pragma once

#include <array>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/ui/Label.h"

class TrainingRoomManager : public engine::BehaviourOf<TrainingRoomManager> {
 public:
  static constexpr int kHintCount = 6;

  // Scene data.
  engine::Label* MissionReviveCitizenCount = nullptr;
  engine::Label* MissionRemoveBombCount = nullptr;
  engine::Label* MissionREmoveBadGuyCount = nullptr;
  engine::Label* MissionFindCitizenCount = nullptr;
  engine::Object* FindCitizenPos = nullptr;             // where the target display stands
  engine::Label* TrainingStart = nullptr;               // the opening title
  std::array<engine::Object*, kHintCount> TouchHere{};  // TouchHere1..TouchHere6, shown in turn
  engine::Object* DieCitizen = nullptr;                 // tagged "Die_Citizen", carries ClickCitizenTraining
  engine::Object* ReviveTxt = nullptr;
  engine::Object* FindCitizen = nullptr;  // the template of the target display

  void Start() override;
  void Update() override;

  engine::Object* targetDisplay() const { return GB.get(); }
  int posNo() const { return PosNo; }

 private:
  void StartOut();      // the hints' repeating call
  void TouchHereOut();  // the fallen citizen comes up after the last hint

  engine::Ref<engine::Object> GB;
  int PosNo = 1;  // the next hint step
};
