// The one seeded random source of the game.
#pragma once

#include <cstdint>
#include <random>

#include <glm/vec3.hpp>

namespace engine {

class Random {
 public:
  explicit Random(uint32_t seed = 1) : gen_(seed) {}
  void Seed(uint32_t seed) { gen_.seed(seed); }

  // An integer in [min, max): min itself when min == max. Reversed bounds are swapped.
  int Int(int min, int max);
  // A real number in [min, max], both ends included.
  float Real(float min, float max);
  // A point inside the unit sphere (uniform in its volume).
  glm::vec3 InsideUnitSphere();

  // Maps 32 random bits onto [min, max] so that 0 gives min and all ones gives max.
  static float RealFromBits(uint32_t bits, float min, float max);
  // A real number in [min, max) from 32 random bits, exactly as the desktop's
  // std::uniform_real_distribution<float> makes it, on every standard library (the city's layout
  // draws with it, so that it is the same in the browser).
  static float UniformFromBits(uint32_t bits, float min, float max);

 private:
  std::mt19937 gen_;
};

}  // namespace engine
