#include "engine/core/Random.h"

#include <glm/geometric.hpp>
#include <utility>

namespace engine {

int Random::Int(int min, int max) {
  if (min == max) return min;
  if (max < min) std::swap(min, max);
  std::uniform_int_distribution<long long> dist(min, static_cast<long long>(max) - 1);
  return static_cast<int>(dist(gen_));
}

float Random::RealFromBits(uint32_t bits, float min, float max) {
  const double unit = static_cast<double>(bits) / 4294967295.0;
  const double value = static_cast<double>(min) + (static_cast<double>(max) - min) * unit;
  return static_cast<float>(value);
}

float Random::Real(float min, float max) { return RealFromBits(gen_(), min, max); }

glm::vec3 Random::InsideUnitSphere() {
  for (;;) {
    glm::vec3 p(Real(-1.0f, 1.0f), Real(-1.0f, 1.0f), Real(-1.0f, 1.0f));
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

}  // namespace engine
