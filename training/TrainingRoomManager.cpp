#include "training/TrainingRoomManager.h"

#include <glm/vec3.hpp>

#include "engine/anim/Animator.h"
#include "engine/log/Log.h"
#include "play/TargetDisplay.h"
#include "training/ClickCitizenTraining.h"

namespace {
constexpr float kHintSeconds = 2.0f;      // the title and each of the first five hints
constexpr float kLastHintSeconds = 3.0f;  // the sixth hint stays a little longer
constexpr float kDisplayScale = 0.25f;
constexpr float kDisplayTurnDegrees = 1.0f;  // per frame
constexpr const char* kCount = "1";          // one of each task in the room
constexpr const char* kTitle = "Training \n Start";
constexpr const char* kFallState = "f_death_B";

void SetActive(engine::Object* o, bool on) {
  if (o) o->SetActive(on);
}
}  // namespace

void TrainingRoomManager::Start() {
  for (engine::Label* count :
       {MissionRemoveBombCount, MissionFindCitizenCount, MissionREmoveBadGuyCount, MissionReviveCitizenCount}) {
    if (count) count->setText(kCount);
  }
  if (FindCitizen) {
    engine::Object& display = BuildTargetDisplay(*FindCitizen, FindCitizenPos, kDisplayScale);
    // The template may be a training citizen itself: the copy must not answer taps either.
    display.RemoveComponent<ClickCitizenTraining>();
    GB = &display;
  } else {
    engine::DebugLog("TrainingRoomManager has no citizen to show; the room runs without a target display");
  }
  if (TrainingStart) TrainingStart->setText(kTitle);
  InvokeRepeating("StartOut", kHintSeconds, kHintSeconds, [this] { StartOut(); });
}

void TrainingRoomManager::Update() {
  if (engine::Object* display = GB.get()) display->transform().Rotate(glm::vec3(0, kDisplayTurnDegrees, 0));
}

void TrainingRoomManager::StartOut() {
  if (PosNo < 1 || PosNo > kHintCount) return;
  // Step n hides what step n - 1 showed (the title before the first hint) and shows hint n.
  if (PosNo == 1) {
    if (TrainingStart) TrainingStart->object().SetActive(false);
  } else {
    SetActive(TouchHere[size_t(PosNo - 2)], false);
  }
  SetActive(TouchHere[size_t(PosNo - 1)], true);
  if (PosNo < kHintCount) {
    PosNo += 1;
    return;
  }
  CancelInvoke();
  Invoke("TouchHereOut", kLastHintSeconds, [this] { TouchHereOut(); });
}

void TrainingRoomManager::TouchHereOut() {
  SetActive(TouchHere[kHintCount - 1], false);
  if (DieCitizen) {
    DieCitizen->SetActive(true);
    if (auto* ani = DieCitizen->GetComponent<engine::Animator>()) ani->Play(kFallState);
  }
  SetActive(ReviveTxt, true);
}
