// The grade table: what a point count is worth.
#pragma once

#include <string_view>

struct Grade {
  std::string_view name;           // shown to the player as written ("Offical" included)
  std::string_view nextThreshold;  // fixed text, not a formatted number
  std::string_view nextGrade;
  float playTime;                  // mission time limit, seconds
  float plusTime;                  // seconds given back per revived citizen
  int index;                       // 0 "Citizen" .. 4 "God"
};

// The row for a point count; below 0 counts as "Citizen".
const Grade& GradeOf(int points);
