// The target display: a still, turning copy of a citizen template held in front of the camera,
// showing the player which citizen to look for.
#pragma once

namespace engine {
class Object;
}

// Copies `citizen`, records the copy's name as the one to find, hangs it under the object named
// "Camera" at scale (scale, scale, scale), strips what would make it walk, animate or answer taps,
// and puts it at the anchor's position. Its owner turns it every frame.
engine::Object& BuildTargetDisplay(const engine::Object& citizen, const engine::Object* anchor, float scale);
