/*
 * While the shared shake time is positive, Update adds a random offset to the local position and
 * writes the reduced time back for the next frame.
 */
#include "control/CameraShake.h"

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "state/DataCenter.h"

namespace {
constexpr float kShakeAmount = 0.5f;
// A burst's shake time of 1 lasts 1 / 0.8 = 1.25 s.
constexpr float kDecreaseFactor = 0.8f;
}  // namespace

CameraShake::CameraShake() : shakeAmount(kShakeAmount), decreaseFactor(kDecreaseFactor) {}

void CameraShake::Update() {
  shake = DataCenter.ShakeTime;
  if (shake > 0.0f) {
    engine::Transform& t = object().transform();
    originalPos = t.localPosition();
    t.setLocalPosition(originalPos + random().InsideUnitSphere() * shakeAmount);
    DataCenter.ShakeTime = DataCenter.ShakeTime - time().deltaTime() * decreaseFactor;
  } else {
    // The last decrement can overshoot: 0.01 - 0.016 * 0.8 = -0.0028, which becomes 0 here.
    DataCenter.ShakeTime = 0.0f;
  }
}
