// The bad guy on the move: he walks from move point to move point and drops a bomb where he
// arrives, at most one every 2 s, speeding up or slowing down with each bomb.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
class NavAgent;
}  // namespace engine

class MoveBadCitizen : public engine::BehaviourOf<MoveBadCitizen> {
 public:
  // Scene data: the bomb pool, the same objects in the same order as the maker's.
  std::vector<engine::Object*> Bombs;

  void Start() override;
  void Update() override;

  // Ends the bomb cooldown.
  void MakeBombCheck();

 private:
  void NextDestination();

  engine::NavAgent* navAgent = nullptr;
  engine::Animator* Ani = nullptr;
  float MoveSpeed = 0.0f;
  bool MakeBomb = false;  // true from a bomb drop until 2 s later
  glm::vec3 pos{0.0f};
  bool warned_ = false;
};
