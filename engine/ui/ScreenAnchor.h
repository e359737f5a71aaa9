// Keeps an object that rides with a camera (a child of the camera's object) at a fixed depth in
// front of it, under a point of the screen given like a widget's: canvas units of the 1280x720
// reference from a corner of the screen. On any screen shape the object then shows where the
// overlay's widgets expect it (the citizen to find under its caption, top right), instead of
// drifting off a narrow screen's edge.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"

namespace engine {

class Camera;

class ScreenAnchor : public BehaviourOf<ScreenAnchor> {
 public:
  ScreenAnchor() = default;
  ScreenAnchor(glm::vec2 corner, glm::vec2 offset, float depth) : corner(corner), offset(offset), depth(depth) {}

  glm::vec2 corner{1.0f, 1.0f};  // which corner, as fractions of the screen from its bottom-left
  glm::vec2 offset{0.0f};        // canvas units from the corner, towards the middle
  float depth = 4.0f;            // in front of the camera, local units

  void Awake() override { Place(); }
  void Update() override { Place(); }

  // The local position for a camera of vertical field of view `fovDegrees` on a screen of `screen`
  // pixels.
  glm::vec3 LocalPosition(glm::vec2 screen, float fovDegrees) const;

 private:
  void Place();
};

}  // namespace engine
