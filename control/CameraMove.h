// The player rig of "Play": starts each mission at a random spot near the middle of the city,
// then moves as the joystick and the view direct it (CameraMoveBase).
#pragma once

#include "control/CameraMoveBase.h"

class CameraMove : public engine::Cloneable<CameraMove, CameraMoveBase> {
 public:
  static inline engine::Ref<CameraMove> CM;  // the registered rig
  static inline float ShipRotate = 0.0f;     // the rig's heading: it never turns, so nothing reads it

  void Awake() override;

 protected:
  void PlaceAtStart() override;
};
