// How a citizen looks when it lies dead: its figure turns grey and a pulsing marker floats over
// it, so that a player finds the fallen at a glance. It also keeps the citizens that matter in
// view (buildings in the way turn see-through, an arrow at the screen's edge points to them):
// the fallen, and those who look like the citizen to find. Purely visual: it changes no rule.
#pragma once

#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class KeepInSight;
class MeshRenderer;
}  // namespace engine

class FallenLook : public engine::BehaviourOf<FallenLook> {
 public:
  engine::Object* Marker = nullptr;  // a child over the head, hidden while the citizen lives

  void Start() override;
  void Update() override;

  // Whether a citizen of this name looks like the citizen to find (the same test as a tap's).
  static bool LooksLikeTarget(const std::string& citizenName);

 private:
  void Show(bool fallen);
  std::vector<engine::MeshRenderer*> parts_;
  std::vector<glm::vec4> colours_;
  engine::KeepInSight* sight_ = nullptr;
  // What this look last wrote into its mark (nobody else writes a citizen's mark after it is
  // built), so that a frame that changes nothing leaves the mark's memory alone.
  const engine::KeepInSight* sightWritten_ = nullptr;
  bool sightOn_ = false;
  bool sightFallen_ = false;
  bool fallen_ = false;
  float pulse_ = 0.0f;
};
