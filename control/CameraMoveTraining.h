// The player rig of the training room: moves like the mission's rig but starts where the room
// places it, so the script's first steps always find it in the same spot.
#pragma once

#include "control/CameraMoveBase.h"

class CameraMoveTraining : public engine::Cloneable<CameraMoveTraining, CameraMoveBase> {
 public:
  static inline engine::Ref<CameraMoveTraining> CMT;  // the registered rig
  static inline float ShipRotate = 0.0f;              // the rig's heading: it never turns, so nothing reads it

  void Awake() override;
};
