/*
 * Colours the plate each frame by matching the outcome label's text exactly.
 */
#include "result/OutcomeBadge.h"

#include "play/GameManager.h"

void OutcomeBadge::Update() {
  if (!Outcome || !Badge) return;
  const std::string& text = Outcome->text();
  Badge->colour = text == GameManager::kSuccess ? successColour : text == GameManager::kFail ? failColour : otherColour;
}
