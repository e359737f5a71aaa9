// A figure that walks round a loop of points at a steady pace, facing where it goes, with its
// animation player running: the crowd of the city benchmark and the showcase.
#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/Behaviour.h"

namespace showcase {

class Walker : public engine::BehaviourOf<Walker> {
 public:
  Walker() = default;
  Walker(std::vector<glm::vec3> route, float metresPerSecond, float startMetres = 0.0f)
      : route(std::move(route)), speed(metresPerSecond), start(startMetres) {}

  std::vector<glm::vec3> route;  // visited in order, then from the last back to the first
  float speed = 1.6f;
  float start = 0.0f;  // how far along the route it starts, metres

  void Start() override;
  void Update() override;

 private:
  void Walk(float metres);
  size_t next_ = 0;
};

}  // namespace showcase
