/*
 * Turns a grade index into three missions by means of a table of draw ranges. GenerateMissions
 * draws the work counts first, because the success points are a weighted sum of them and the fail
 * points a share of that sum.
 */
#include "menu/MissionGenerator.h"

#include "engine/core/Random.h"

namespace {
constexpr std::array<GradeRanges, 5> kRanges{{
    {{1, 5}, {5, 10}, {10, 15}, {1, 3}},      // Citizen
    {{10, 15}, {15, 20}, {14, 25}, {2, 5}},   // Offical: M3 starts at 14, below M2
    {{25, 30}, {30, 35}, {35, 40}, {4, 7}},   // Nobleman
    {{40, 45}, {45, 50}, {50, 60}, {6, 10}},  // King
    {{60, 65}, {60, 65}, {60, 65}, {10, 13}}, // God
}};

int Draw(engine::Random& r, DrawRange range) { return r.Int(range.min, range.max); }
}  // namespace

const GradeRanges& RangesForGrade(int gradeIndex) {
  if (gradeIndex < 0) gradeIndex = 0;
  // Indexes outside the table fall back to its nearest row, so 7 uses row 4.
  if (gradeIndex >= static_cast<int>(kRanges.size())) gradeIndex = static_cast<int>(kRanges.size()) - 1;
  return kRanges[static_cast<size_t>(gradeIndex)];
}

std::array<MissionFigures, 3> GenerateMissions(engine::Random& r, int gradeIndex) {
  const GradeRanges& g = RangesForGrade(gradeIndex);
  std::array<MissionFigures, 3> m{};

  m[0].RC = Draw(r, g.m1);
  m[0].RB = Draw(r, g.m1);
  // With RC 2 and RB 4 this gives 6 + 20 = 26, and the integer divisions below then limit Fa to 6
  // or 7.
  m[0].Su = 3 * m[0].RC + 5 * m[0].RB;
  m[0].Fa = r.Int(m[0].Su / 4, m[0].Su / 3);

  m[1].RC = Draw(r, g.m2);
  m[1].RB = Draw(r, g.m2);
  m[1].RBG = Draw(r, g.badGuy);
  m[1].Su = 3 * m[1].RC + 5 * m[1].RB + 10 * m[1].RBG;
  m[1].Fa = r.Int(m[1].Su / 3, m[1].Su / 2);

  m[2].RC = Draw(r, g.m3);
  m[2].RB = Draw(r, g.m3);
  m[2].RBG = Draw(r, g.badGuy);
  m[2].FC = Draw(r, g.badGuy);
  m[2].Su = 3 * m[2].RC + 5 * m[2].RB + 10 * m[2].RBG + 7 * m[2].FC;
  // M3 has the highest share: from half of Su up to Su - 1.
  m[2].Fa = r.Int(m[2].Su / 2, m[2].Su);
  return m;
}
