// A training citizen's answer to a tap: the fallen one gets up and opens the bomb task; the one
// that matches the target display is found, which ends the training and leads to the menu.
#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Label.h"
#include "play/TimeUpSign.h"

class ClickCitizenTraining : public timeup::ShowsTimeUp<ClickCitizenTraining> {
 public:
  // The name test drops this many characters from the end of the display's name: the copy suffix
  // and seven more. The room's citizens are named to match what is left.
  static constexpr size_t kStrippedLength = 14;

  // Scene data (and the marker, TimeUp).
  engine::Label* DieCitizenCount = nullptr;
  engine::Label* FindCitizenCount = nullptr;
  engine::Object* FindCitizen2 = nullptr;  // the two others of the find task
  engine::Object* FindCitizen3 = nullptr;
  engine::Object* ReviveTxt = nullptr;
  engine::Object* RemoveBombTxt = nullptr;
  engine::Object* Bomb = nullptr;
  engine::Object* FindCitizenTxt = nullptr;
  engine::Label* Result = nullptr;  // the end text

  void OnPointerUp(const engine::PointerEvent&) override;

  // The text a citizen's name must contain to count as found; false when the display's name is
  // too short to hold one.
  static bool SearchText(const std::string& displayName, std::string* text);

 private:
  void Revive();
  void Found();
  void ShowBomb();
  void GoMain();

  bool warned_ = false;  // a broken display name is reported once
};
