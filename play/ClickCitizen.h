// A citizen's answer to a tap: a dead citizen comes back to life and gives time back; a living one
// that matches the target display counts as found.
#pragma once

#include "engine/core/Object.h"
#include "play/TimeUpSign.h"

class ClickCitizen : public timeup::ShowsTimeUp<ClickCitizen> {
 public:
  void OnPointerUp(const engine::PointerEvent&) override;

 private:
  void Revive();
  void Find();
};
