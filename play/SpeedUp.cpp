#include "play/SpeedUp.h"

#include <string>

#include "engine/core/Saturate.h"
#include "engine/core/Object.h"
#include "engine/store/ProfileStore.h"
#include "state/DataCenter.h"
#include "state/Profile.h"

void SpeedUp::OnPointerDown(const engine::PointerEvent&) {
  // A press during a boost spends nothing.
  if (DataCenter.MoveSpeedUpItemUse) return;
  DataCenter.MoveSpeedUpItemUse = true;
  const int left = engine::SaturatingAdd(prefs().GetInt(ProfileKeys::SpeedUp, 0), -1);
  prefs().SetInt(ProfileKeys::SpeedUp, left);
  if (txtItemCount) txtItemCount->setText(std::to_string(left));
  if (left == 0) object().SetActive(false);
  DataCenter.MoveSpeed = kBoostSpeed;
  // Timers run on while the button is hidden, so the boost still ends.
  Invoke("MoveSpeedBack", kBoostSeconds, [this] { MoveSpeedBack(); });
}

void SpeedUp::MoveSpeedBack() {
  DataCenter.MoveSpeed = kNormalSpeed;
  DataCenter.MoveSpeedUpItemUse = false;
}
