#include "control/LeftTurn.h"

namespace {
// Degrees per press, and per frame of holding: the turn speed follows the frame rate.
constexpr float kPressStep = -0.3f;
constexpr float kDragStep = -0.8f;
}  // namespace

LeftTurn::LeftTurn() : Cloneable(kPressStep, kDragStep) {}
