// How a citizen looks when it lies dead: its figure turns grey and a pulsing marker floats over
// it, so that a player finds the fallen at a glance. Purely visual: it changes no rule.
#pragma once

#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class MeshRenderer;
}

class FallenLook : public engine::BehaviourOf<FallenLook> {
 public:
  engine::Object* Marker = nullptr;  // a child over the head, hidden while the citizen lives

  void Start() override;
  void Update() override;

 private:
  void Show(bool fallen);
  std::vector<engine::MeshRenderer*> parts_;
  std::vector<glm::vec4> colours_;
  bool fallen_ = false;
  float pulse_ = 0.0f;
};
