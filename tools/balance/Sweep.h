// Many missions at once, and the careers that their win rates make.
#pragma once

#include <string>
#include <vector>

#include "tools/balance/Mission.h"

namespace balance {

// Plays every mission, in worker processes (the game's shared state is one per process), and
// returns the records in the order of `plans`. Missions that a worker could not report come back
// with `launched` false.
std::vector<MissionRecord> RunSweep(const std::vector<MissionPlan>& plans, int workers);

// Win rate of one grade, mission and dog over the bot's missions with items; -1 without any.
class WinRates {
 public:
  explicit WinRates(const std::vector<MissionRecord>& records);
  double Rate(int grade, int mission, int dog) const;

 private:
  int wins_[5][3][5] = {};
  int plays_[5][3][5] = {};
};

struct CareerStep {
  int seed, mission;  // the career and its mission number from 1
  int points, gold, grade, dogs;
  std::string level;  // "M1".."M3"
  int dog;
  bool won;
};

// A new profile that always takes the mission and owned dog with the best expected points
// (rate x Su - (1 - rate) x Fa), wins by the cell's rate, is paid and settled as the result screen
// does, buys the next dog whenever its gold allows, and stops at "God" or after `maxMissions`.
std::vector<CareerStep> RunCareer(const WinRates& rates, int seed, int maxMissions);

}  // namespace balance
