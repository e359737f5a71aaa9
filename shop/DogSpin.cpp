/*
 * Turns the object about its vertical axis, scaled by frame time so the speed does not depend on
 * the frame rate.
 */
#include "shop/DogSpin.h"

#include "engine/core/Object.h"
#include "engine/core/Time.h"

void DogSpin::Update() { object().transform().Rotate({0.0f, kDegreesPerSecond * time().deltaTime(), 0.0f}); }
