// Short sweeps on fixed seeds: the first mission stays winnable for a new player, and the city
// keeps the figures it was balanced to.
#include <gtest/gtest.h>

#include <vector>

#include "tools/balance/Sweep.h"

namespace {

using balance::MissionRecord;
using balance::MissionSpec;

std::vector<MissionRecord> Sweep(int grade, int mission, int seeds, bool plays = true) {
  std::vector<MissionSpec> specs;
  for (int s = 1; s <= seeds; ++s) {
    MissionSpec spec;
    spec.grade = grade;
    spec.mission = mission;
    spec.seed = s;
    spec.plays = plays;
    specs.push_back(spec);
  }
  return balance::RunSweep(specs, 2);
}

int Wins(const std::vector<MissionRecord>& records) {
  int wins = 0;
  for (const MissionRecord& r : records) {
    EXPECT_TRUE(r.launched) << "seed " << r.spec.seed;
    wins += r.won;
  }
  return wins;
}

TEST(BalanceSweep, CitizenFirstMissionIsWonFourTimesInFive) {
  const auto records = Sweep(0, 1, 10);
  EXPECT_GE(Wins(records), 8);
}

}  // namespace
