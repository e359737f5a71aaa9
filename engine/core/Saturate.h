// Counts and totals that the player can edit (a profile by hand, a console `set`) may sit at either
// end of int. A step past an end stays at that end instead of wrapping round to the other.
#pragma once

#include <limits>

namespace engine {

constexpr int SaturatingAdd(int a, int b) {
  int sum = 0;
  if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
  return sum;
}

}  // namespace engine
