// Short sweeps on fixed seeds: the first mission stays winnable for a new player, and the city
// keeps the figures it was balanced to.
#include <gtest/gtest.h>

#include <vector>

#include "tools/balance/Sweep.h"

namespace {

using balance::MissionRecord;
using balance::MissionPlan;

std::vector<MissionRecord> Sweep(int grade, int mission, int seeds, bool plays = true) {
  std::vector<MissionPlan> plans;
  for (int s = 1; s <= seeds; ++s) {
    MissionPlan plan;
    plan.grade = grade;
    plan.mission = mission;
    plan.seed = s;
    plan.plays = plays;
    plans.push_back(plan);
  }
  return balance::RunSweep(plans, 2);
}

int Wins(const std::vector<MissionRecord>& records) {
  int wins = 0;
  for (const MissionRecord& r : records) {
    EXPECT_TRUE(r.launched) << "seed " << r.plan.seed;
    wins += r.won;
  }
  return wins;
}

TEST(BalanceSweep, CitizenFirstMissionIsWonFourTimesInFive) {
  const auto records = Sweep(0, 1, 10);
  EXPECT_GE(Wins(records), 8);
}

// The figures the city was balanced to, on the hardest board: nobody playing, a God mission
// still puts down most of the bombs it asks for; with the bot playing, no walker stands still
// with somewhere to go for over 3 s, and the following dog is never over 25 m behind for 5 s.
TEST(BalanceSweep, TheCityKeepsItsFigures) {
  for (const MissionRecord& r : Sweep(4, 1, 2, false)) {
    EXPECT_TRUE(r.launched);
    EXPECT_GE(r.bombsDropped, 50) << "seed " << r.plan.seed;
  }
  for (const MissionRecord& r : Sweep(4, 1, 2)) {
    EXPECT_TRUE(r.launched);
    EXPECT_EQ(r.stillOver3, 0) << "seed " << r.plan.seed << ": longest stands " << r.badGuyStill << " / "
                               << r.citizenStill << " / " << r.dogStill << " s";
    EXPECT_EQ(r.dogFarOver5, 0) << "seed " << r.plan.seed << ": " << r.dogFar << " s behind";
    EXPECT_EQ(r.trapBombsEnd, 0) << "seed " << r.plan.seed;
  }
}

}  // namespace
