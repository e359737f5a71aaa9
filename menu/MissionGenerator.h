// The three missions that the board offers, drawn from the grade's ranges.
#pragma once

#include <array>

namespace engine {
class Random;
}

// The six figures of one mission, named after the board's label suffixes.
struct MissionFigures {
  int Su = 0;   // success points
  int RC = 0;   // dead citizens to revive
  int RB = 0;   // bombs to remove
  int RBG = 0;  // bad guys to beat (M2 and M3 only)
  int FC = 0;   // marked citizens to find (M3 only)
  int Fa = 0;   // fail points, positive here; the board shows them with a leading "-"
};

// Integer draw bounds, the max excluded.
struct DrawRange {
  int min;
  int max;
};

struct GradeRanges {
  DrawRange m1, m2, m3;  // RC and RB of each mission
  DrawRange badGuy;      // M2's RBG, M3's RBG and FC
};

// The ranges of a grade by its index in the grade table (0 "Citizen" .. 4 "God").
const GradeRanges& RangesForGrade(int gradeIndex);

// Twelve draws from the one random source, in the board's order: M1 RC, RB, Fa; M2 RC, RB, RBG,
// Fa; M3 RC, RB, RBG, FC, Fa.
std::array<MissionFigures, 3> GenerateMissions(engine::Random& random, int gradeIndex);
