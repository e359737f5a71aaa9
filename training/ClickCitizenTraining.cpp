/*
 * Sorts a tap on a training citizen by tag, then by name. A fallen citizen is revived and after a
 * delay gives way to the bomb task; another is compared with DataCenter.FindCitizenName, and a
 * match shows the end text and later loads the menu.
 */
#include "training/ClickCitizenTraining.h"

#include <glm/vec3.hpp>

#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"
#include "menu/SceneNames.h"
#include "play/Revive.h"
#include "sound/SoundManager.h"
#include "state/DataCenter.h"
#include "state/Tags.h"

namespace {
constexpr const char* kGetUpState = "f_idle_A";
constexpr float kBombDelay = 1.0f;  // the bomb task opens this long after the revive
constexpr float kMenuDelay = 3.5f;  // the end text shows this long before the menu
constexpr const char* kDone = "0";
constexpr const char* kEndText = "Training \n End!";

void SetActive(engine::Object* o, bool on) {
  if (o) o->SetActive(on);
}
}  // namespace

// A 20-character name leaves its first 6; one of exactly 14 leaves the empty text, which matches
// every citizen. Lengths 1 to 13 return false and leave *text untouched.
bool ClickCitizenTraining::SearchText(const std::string& displayName, std::string* text) {
  if (displayName.empty()) {
    text->clear();  // no display: every name holds the empty text
    return true;
  }
  if (displayName.size() < kStrippedLength) return false;
  *text = displayName.substr(0, displayName.size() - kStrippedLength);
  return true;
}

void ClickCitizenTraining::OnPointerUp(const engine::PointerEvent&) {
  std::string search;
  const bool searchable = SearchText(DataCenter.FindCitizenName, &search);
  // Tested before searchable, so a display name that is too short does not block the revive.
  if (object().CompareTag(tags::kFallenCitizen)) {
    Revive();
    return;
  }
  if (!searchable) {
    if (!warned_) {
      engine::DebugLog("Training citizen '" + object().name() + "': the target display's name '" +
                       DataCenter.FindCitizenName + "' is too short to search for; the tap finds no one");
    }
    warned_ = true;
    return;
  }
  if (object().name().find(search) != std::string::npos) Found();
}

void ClickCitizenTraining::Revive() {
  SoundManager::Play(&SoundManager::Remove_Citizen);
  ShowOK();
  revive::GetUp(object(), kGetUpState);
  if (DieCitizenCount) DieCitizenCount->setText(kDone);
  Invoke("ShowBomb", kBombDelay, [this] { ShowBomb(); });
}

void ClickCitizenTraining::Found() {
  SoundManager::Play(&SoundManager::Find_Citizen);
  ShowOK();
  if (FindCitizenCount) FindCitizenCount->setText(kDone);
  object().SetActive(false);
  SetActive(FindCitizen2, false);
  SetActive(FindCitizen3, false);
  SetActive(FindCitizenTxt, false);
  if (Result) {
    Result->setText(kEndText);
    Result->object().SetActive(true);
  }
  // This object is already inactive, so reaching the menu relies on the delayed call still running
  // for an inactive object.
  Invoke("GoMain", kMenuDelay, [this] { GoMain(); });
}

void ClickCitizenTraining::ShowBomb() {
  SetActive(ReviveTxt, false);
  SetActive(Bomb, true);
  SetActive(RemoveBombTxt, true);
  object().SetActive(false);
}

void ClickCitizenTraining::GoMain() { scenes().LoadScene(SceneNames::Main); }
