/*
 * Finds a grade by trying the bands from the highest down; the first lower bound reached wins.
 */
#include "state/Grade.h"

#include <array>

namespace {
struct Band {
  int from;  // lowest point count of the band
  Grade grade;
};
// Rows must stay in ascending order of their lowest count, or the search stops at the wrong one.
constexpr std::array<Band, 5> kGrades{{
    {0, {"Citizen", "1000", "Offical", 120.0f, 3.0f, 0}},
    {1000, {"Offical", "4000", "Nobleman", 150.0f, 2.5f, 1}},
    {4000, {"Nobleman", "7000", "King", 180.0f, 2.0f, 2}},
    {7000, {"King", "10000", "God", 210.0f, 1.5f, 3}},
    {10000, {"God", "@.@", "@.@", 210.0f, 1.5f, 4}},
}};
}  // namespace

const Grade& GradeOf(int points) {
  // Ends at row 1, as row 0 is the fallback: 5000 misses 10000 and 7000, then takes 4000,
  // "Nobleman".
  for (size_t i = kGrades.size(); i-- > 1;) {
    if (points >= kGrades[i].from) return kGrades[i].grade;
  }
  return kGrades[0].grade;
}
