#include "tools/balance/Sweep.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/core/Random.h"
#include "menu/MissionGenerator.h"
#include "shop/DogTable.h"
#include "state/Grade.h"

namespace balance {

std::vector<MissionRecord> RunSweep(const std::vector<MissionPlan>& plans, int workers) {
  std::vector<MissionRecord> out(plans.size());
  for (size_t i = 0; i < plans.size(); ++i) out[i].plan = plans[i];
  workers = std::max(1, std::min<int>(workers, static_cast<int>(plans.size())));
  if (workers == 1) {
    for (size_t i = 0; i < plans.size(); ++i) out[i] = RunMission(plans[i]);
    return out;
  }
  // Each worker plays every workers-th mission and sends "index row" lines up its pipe.
  std::vector<std::pair<pid_t, FILE*>> children;
  for (int w = 0; w < workers; ++w) {
    int fds[2];
    if (pipe(fds) != 0) break;
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) {
      close(fds[0]);
      close(fds[1]);
      break;
    }
    if (pid == 0) {
      close(fds[0]);
      FILE* up = fdopen(fds[1], "w");
      for (size_t i = static_cast<size_t>(w); i < plans.size(); i += static_cast<size_t>(workers)) {
        const MissionRecord r = RunMission(plans[i]);
        if (r.launched) std::fprintf(up, "%zu %s\n", i, CsvRow(r).c_str());
        std::fflush(up);
      }
      std::fclose(up);
      _exit(0);
    }
    close(fds[1]);
    children.emplace_back(pid, fdopen(fds[0], "r"));
  }
  if (children.empty()) {  // no processes to be had: play them here
    for (size_t i = 0; i < plans.size(); ++i) out[i] = RunMission(plans[i]);
    return out;
  }
  // Workers write little and often; reading one pipe to its end before the next is enough, as a
  // pipe's buffer holds many rows and a worker blocks only while its own pipe is full.
  for (auto& [pid, in] : children) {
    char* line = nullptr;
    size_t capacity = 0;
    while (getline(&line, &capacity, in) > 0) {
      std::string text(line);
      while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
      const size_t space = text.find(' ');
      if (space == std::string::npos) continue;
      const size_t index = std::stoul(text.substr(0, space));
      MissionRecord r;
      if (index < out.size() && ParseCsvRow(text.substr(space + 1), &r)) {
        r.plan.buildingsHide = plans[index].buildingsHide;
        out[index] = r;
      }
    }
    free(line);
    std::fclose(in);
    int status = 0;
    waitpid(pid, &status, 0);
  }
  return out;
}

WinRates::WinRates(const std::vector<MissionRecord>& records) {
  for (const MissionRecord& r : records) {
    const MissionPlan& s = r.plan;
    if (!r.launched || !s.plays || !s.items) continue;
    if (s.grade < 0 || s.grade > 4 || s.mission < 1 || s.mission > 3 || s.dog < 1 || s.dog > 5) continue;
    ++plays_[s.grade][s.mission - 1][s.dog - 1];
    wins_[s.grade][s.mission - 1][s.dog - 1] += r.won;
  }
}

double WinRates::Rate(int grade, int mission, int dog) const {
  const int n = plays_[grade][mission - 1][dog - 1];
  return n ? static_cast<double>(wins_[grade][mission - 1][dog - 1]) / n : -1.0;
}

namespace {
// The gold that the result screen pays for a success at M1, M2 and M3 (draws, the max excluded),
// and for a failure.
constexpr int kSuccessGold[3][2] = {{10, 50}, {60, 100}, {110, 150}};
constexpr int kFailGold = 10;
}  // namespace

std::vector<CareerStep> RunCareer(const WinRates& rates, int seed, int maxMissions) {
  std::vector<CareerStep> steps;
  engine::Random random(static_cast<uint32_t>(seed) * 2654435761u + 17u);
  int points = 0, gold = 0;
  bool owned[6] = {false, true, false, false, false, false};
  for (int n = 1; n <= maxMissions && GradeOf(points).index < 4; ++n) {
    const int grade = GradeOf(points).index;
    const auto missions = GenerateMissions(random, grade);
    int bestMission = 1, bestDog = 1;
    double bestValue = -1e18, bestRate = 0;
    for (int m = 1; m <= 3; ++m) {
      const MissionFigures& f = missions[size_t(m - 1)];
      if (grade == 0 && m > 1 && points < f.Su) continue;  // the board keeps its button off
      for (int d = 1; d <= 5; ++d) {
        if (!owned[d]) continue;
        double rate = rates.Rate(grade, m, d);
        if (rate < 0) rate = rates.Rate(grade, m, 1);
        if (rate < 0) rate = 0;
        const double value = rate * f.Su - (1.0 - rate) * f.Fa;
        if (value > bestValue) {
          bestValue = value;
          bestMission = m;
          bestDog = d;
          bestRate = rate;
        }
      }
    }
    const MissionFigures& f = missions[size_t(bestMission - 1)];
    const bool won = random.Real(0.0f, 1.0f) < bestRate;
    if (won) {
      points += f.Su;
      gold += random.Int(kSuccessGold[bestMission - 1][0], kSuccessGold[bestMission - 1][1]);
    } else {
      points = std::max(0, points - f.Fa);
      gold += kFailGold;
    }
    // The next dog as soon as it can be paid for.
    for (int d = 2; d <= 5; ++d) {
      if (owned[d]) continue;
      if (gold >= FindDog(d)->price) {
        gold -= FindDog(d)->price;
        owned[d] = true;
      }
      break;
    }
    int dogs = 0;
    for (int d = 1; d <= 5; ++d) dogs += owned[d];
    steps.push_back({seed, n, points, gold, GradeOf(points).index, dogs, std::string{'M', static_cast<char>('0' + bestMission)}, bestDog, won});
  }
  return steps;
}

}  // namespace balance
