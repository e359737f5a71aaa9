// A bar that shows a value between a minimum and a maximum (the mission timer, the points, the
// loading progress, a hit-point bar). It only shows: pointers pass through it unless one of
// its images catches them.
#pragma once

#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace engine {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Cloneable<Slider> {
 public:
  Slider() = default;
  Slider(float minimum, float maximum, float value);

  float value() const { return value_; }
  float minimum() const { return min_; }
  float maximum() const { return max_; }
  // Every set keeps the value inside [minimum, maximum]. A maximum below the minimum leaves the
  // value at the minimum; a NaN is ignored.
  void SetValue(float value);
  void SetMinimum(float minimum);
  void SetMaximum(float maximum);

  // How much of the bar is filled, in [0, 1]; 0 for an empty range.
  float fillFraction() const;

  // What the renderer draws: the whole rectangle in the background colour, the filled part
  // (from the start edge of `direction`) in the fill colour.
  SliderDirection direction = SliderDirection::LeftToRight;
  glm::vec4 backgroundColour{0.2f, 0.2f, 0.2f, 0.8f};
  glm::vec4 fillColour{0.3f, 0.85f, 0.35f, 1.0f};

 private:
  void Clamp();
  float min_ = 0.0f;
  float max_ = 1.0f;
  float value_ = 0.0f;
};

}  // namespace engine
