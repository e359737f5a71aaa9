#include "engine/core/Random.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <utility>

namespace engine {

int Random::Int(int min, int max) {
  if (min == max) return min;
  if (max < min) std::swap(min, max);
  // Standard libraries draw std::uniform_int_distribution each their own way, and the browser
  // edition's is not the desktop's: this is the desktop's way (multiply by the range, reject the
  // few low words that would make some values likelier), spelled out so that a seed plays the
  // same game everywhere.
  const auto range = static_cast<uint32_t>(static_cast<long long>(max) - min);
  uint64_t product = static_cast<uint64_t>(static_cast<uint32_t>(gen_())) * range;
  auto low = static_cast<uint32_t>(product);
  if (low < range) {
    const uint32_t threshold = (0u - range) % range;
    while (low < threshold) {
      product = static_cast<uint64_t>(static_cast<uint32_t>(gen_())) * range;
      low = static_cast<uint32_t>(product);
    }
  }
  return static_cast<int>(min + static_cast<long long>(product >> 32));
}

float Random::UniformFromBits(uint32_t bits, float min, float max) {
  // As std::uniform_real_distribution<float> draws from one 32-bit word on the desktop: the word
  // as a fraction of 2^32, rounded to a float and kept below 1.
  float unit = static_cast<float>(static_cast<double>(bits) / 4294967296.0);
  if (unit >= 1.0f) unit = std::nextafter(1.0f, 0.0f);
  return unit * (max - min) + min;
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
