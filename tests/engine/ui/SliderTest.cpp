// A slider's value stays inside its range whatever is asked of it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/ui/Slider.h"

namespace {

TEST(SliderTest, EverySetKeepsTheValueInRange) {
  struct Case {
    const char* name;
    float set;
    float expected;
  };
  const Case cases[] = {
      {"inside", 42.5f, 42.5f},
      {"below the minimum", -3.0f, 0.0f},
      {"above the maximum", 250.0f, 100.0f},
      {"on the maximum", 100.0f, 100.0f},
      {"infinite", std::numeric_limits<float>::infinity(), 100.0f},
      {"not a number is ignored", std::nanf(""), 10.0f},
  };
  for (const Case& c : cases) {
    engine::Slider s(0.0f, 100.0f, 10.0f);
    s.SetValue(c.set);
    EXPECT_EQ(s.value(), c.expected) << c.name;
  }
}

TEST(SliderTest, MovingTheRangeReclampsTheValue) {
  // The mission timer: a maximum lowered under the value pulls the value down with it.
  engine::Slider timer(0.0f, 120.0f, 90.0f);
  timer.SetMaximum(60.0f);
  EXPECT_EQ(timer.value(), 60.0f);
  EXPECT_EQ(timer.fillFraction(), 1.0f);
  timer.SetMaximum(240.0f);  // raising it again does not give the time back
  EXPECT_EQ(timer.value(), 60.0f);
  EXPECT_EQ(timer.fillFraction(), 0.25f);
  timer.SetMinimum(80.0f);
  EXPECT_EQ(timer.value(), 80.0f);

  // Upside down or empty: the minimum wins and nothing is filled.
  engine::Slider bar(10.0f, 20.0f, 15.0f);
  bar.SetMaximum(5.0f);
  EXPECT_EQ(bar.value(), 10.0f);
  EXPECT_EQ(bar.fillFraction(), 0.0f);
  bar.SetMaximum(10.0f);
  EXPECT_EQ(bar.fillFraction(), 0.0f);
}

}  // namespace
