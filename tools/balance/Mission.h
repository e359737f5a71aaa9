// One mission played from a fresh profile: the board of the grade, the dog picked in the roster,
// the mission started from its button, then "Play" run headless with the fair bot (or nobody) at
// the controls until "Result" loads. What the mission asked, what the city produced, how the
// agents and the dog fared and how it ended come back as one record.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace balance {

inline constexpr std::array<std::string_view, 5> kGradeNames = {"Citizen", "Offical", "Nobleman", "King", "God"};
// Points that put a profile in each grade (the Citizen figure lets its three start buttons work).
inline constexpr std::array<int, 5> kGradePoints = {900, 1000, 4000, 7000, 10000};

struct MissionPlan {
  int grade = 0;    // 0 "Citizen" .. 4 "God"
  int mission = 1;  // 1..3
  int dog = 1;      // 1..5
  int seed = 1;
  bool items = true;           // the bot uses speed-ups and go-dogs
  bool plays = true;           // false: nobody plays
  bool buildingsHide = true;   // buildings in the way hide what is behind them
  double stopAfter = 0;        // seconds of play before the mission is left undecided; 0: to its end
};

struct MissionRecord {
  MissionPlan plan;
  bool launched = false;  // "Play" was reached
  int Su = 0, Fa = 0, RC = 0, RB = 0, RBG = 0, FC = 0;
  bool won = false;
  double seconds = 0;     // of play, until the result was decided
  double playTime = 0;    // the grade's time limit
  double bonusTime = 0;   // seconds given back (revives, the bonus item)
  int revived = 0, bombsRemoved = 0, badGuysBeaten = 0, found = 0;
  int bombsDropped = 0, deaths = 0, taps = 0;
  // Agent health: the longest stand (seconds) with a remaining distance above the stopping
  // distance and the stopped flag clear, and how many stands lasted over 3 s.
  double badGuyStill = 0, citizenStill = 0, dogStill = 0;
  int stillOver3 = 0, badGuyStill10 = 0;
  // The following dog: its longest stretch more than 25 m behind, and stretches over 5 s and 10 s.
  double dogFar = 0;
  int dogFarOver5 = 0, dogFar10 = 0;
  // The last bad guy beaten while bombs were still due (the bombs end), and how often dog 5 did it.
  int trapBombsEnd = 0, trapDog5 = 0;
};

struct TapRecord;
// `taps`, when given, receives every tap that the bot made.
MissionRecord RunMission(const MissionPlan& plan, std::vector<TapRecord>* taps = nullptr);

std::string CsvHeader();
std::string CsvRow(const MissionRecord& r);
// Parses what CsvRow wrote; false for anything else.
bool ParseCsvRow(const std::string& line, MissionRecord* out);

}  // namespace balance
