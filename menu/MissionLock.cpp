/*
 * Mirrors the start button's state onto the lock every frame and builds the caption from the
 * success points label.
 */
#include "menu/MissionLock.h"

std::string MissionLock::Caption(std::string_view points) {
  if (points.empty()) return "Locked";
  return "Locked\n" + std::string(points) + " points";
}

void MissionLock::Update() {
  if (!Lock || !StartBtn) return;
  const bool locked = !StartBtn->activeSelf();
  Lock->SetActive(locked);
  if (locked && LockText) LockText->setText(Caption(Su ? Su->text() : std::string_view{}));
}
