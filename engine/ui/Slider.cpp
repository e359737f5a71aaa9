/*
 * Keeps a value inside a range by clamping after each accepted change, and turns it into a fill
 * fraction.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace engine {

// The value goes last, so it is clamped to the final range rather than to the default maximum of
// 1.
Slider::Slider(float minimum, float maximum, float value) {
  SetMinimum(minimum);
  SetMaximum(maximum);
  SetValue(value);
}

void Slider::Clamp() {
  // Upside-down range: std::clamp would be undefined, the minimum wins.
  value_ = max_ < min_ ? min_ : std::clamp(value_, min_, max_);
}

void Slider::SetValue(float value) {
  if (std::isnan(value)) return;
  value_ = value;
  Clamp();
}

void Slider::SetMinimum(float minimum) {
  if (std::isnan(minimum)) return;
  min_ = minimum;
  Clamp();
}

void Slider::SetMaximum(float maximum) {
  if (std::isnan(maximum)) return;
  max_ = maximum;
  Clamp();
}

float Slider::fillFraction() const {
  const float range = max_ - min_;
  // Two equal infinities make the range NaN, which the negated comparison catches.
  if (!(range > 0.0f) || !std::isfinite(range)) return 0.0f;
  return std::clamp((value_ - min_) / range, 0.0f, 1.0f);
}

}  // namespace engine
