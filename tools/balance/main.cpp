// balance: plays a sweep of missions with the fair bot (and with nobody playing), runs careers on
// the win rates found, and writes missions.csv, careers.csv, summary.md and the plots.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tools/balance/Sweep.h"

namespace fs = std::filesystem;
using namespace balance;

namespace {

const char* kUsage =
    "usage: balance [options]\n"
    "  --grades LIST         grades to play, by name or 1-5 (default: all five)\n"
    "  --missions LIST       missions 1-3 (default: 1,2,3)\n"
    "  --dogs LIST           dogs 1-5 (default: 1)\n"
    "  --seeds N             bot missions per cell (default: 20)\n"
    "  --other-dog-seeds N   bot missions per cell for every dog after the first (default: as --seeds)\n"
    "  --first-seed N        first seed (default: 1)\n"
    "  --idle-seeds N        missions per grade and mission with nobody playing (default: as --seeds)\n"
    "  --no-items-seeds N    bot missions per cell without items (default: 0)\n"
    "  --careers N           careers to run on the win rates (default: 5)\n"
    "  --career-missions N   a career's longest run (default: 1000)\n"
    "  --jobs N              worker processes (default: every core)\n"
    "  --opaque-buildings    a building between the camera and a target hides it (the game draws\n"
    "                        buildings in the way see-through, so by default the view alone decides)\n"
    "  --out DIR             where the results go (default: balance-out)\n"
    "  --no-plots            leave out the PNG plots\n";

// Status 2 covers wrong options and an output folder that takes no files; failed plots give 1.
// Because this does not return, Number can end on a call to it.
[[noreturn]] void Bad(const std::string& message) {
  std::cerr << "balance: " << message << "\n";
  std::exit(2);
}

// std::stoi stops at the first character it cannot use, so `used` must cover the whole text: "12x"
// gives 12 with `used` 2 of 3 and is refused. Text without a number and values too large for int
// throw, and the empty catch leads them to the same message.
int Number(const std::string& option, const std::string& text, int least, int most) {
  try {
    size_t used = 0;
    const int n = std::stoi(text, &used);
    if (used == text.size() && n >= least && n <= most) return n;
  } catch (...) {
  }
  Bad(option + " takes a number from " + std::to_string(least) + " to " + std::to_string(most) + ", not '" + text + "'");
}

// Empty parts in the middle are kept, but a trailing comma adds none: "1,,2" becomes "1", "", "2"
// and "1," becomes "1". Grades and List refuse the empty part, and also a list with no parts.
std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> parts;
  std::stringstream in(text);
  for (std::string p; std::getline(in, p, ',');) parts.push_back(p);
  return parts;
}

// Turns names or numbers from 1 into indexes from 0, as the plans and kGradeNames use them: "King"
// and "4" both give 3. Names must match in case.
std::vector<int> Grades(const std::string& text) {
  std::vector<int> out;
  for (const std::string& p : Split(text)) {
    int found = -1;
    for (size_t g = 0; g < kGradeNames.size(); ++g) {
      if (p == kGradeNames[g] || p == std::to_string(g + 1)) found = static_cast<int>(g);
    }
    if (found < 0) Bad("unknown grade '" + p + "' (Citizen, Offical, Nobleman, King, God)");
    out.push_back(found);
  }
  if (out.empty()) Bad("--grades names no grade");
  return out;
}

// Unlike in Grades, the numbers stay counted from 1. The order matters for dogs: the first gets
// --seeds missions and the supply table. The result is not empty, so dogs.front() can be called.
std::vector<int> List(const std::string& option, const std::string& text, int most) {
  std::vector<int> out;
  for (const std::string& p : Split(text)) {
    int n = -1;
    try {
      size_t used = 0;
      n = std::stoi(p, &used);
      if (used != p.size()) n = -1;
    } catch (...) {
    }
    // The noun is the option without its two dashes and last letter: "--missions" has 10
    // characters, so substr(2, 7) gives "mission". An option passed here must therefore be a
    // plural in s.
    if (n < 1 || n > most) Bad("unknown " + option.substr(2, option.size() - 3) + " '" + p + "' (1 to " + std::to_string(most) + ")");
    out.push_back(n);
  }
  if (out.empty()) Bad(option + " names nothing");
  return out;
}

// Writes through a temporary name in the same folder and renames at the end, so a reader never
// finds half a file.
bool WriteWhole(const fs::path& path, const std::string& content) {
  // The temporary file sits beside its target because a rename replaces a file in one step only
  // within one filesystem.
  const fs::path temp = path.parent_path() / ("." + path.filename().string() + ".part");
  {
    std::ofstream out(temp, std::ios::binary);
    if (!out) return false;
    out << content;
    if (!out.flush()) return false;
  }
  std::error_code ec;
  fs::rename(temp, path, ec);
  if (ec) fs::remove(temp, ec);
  return !ec;
}

// Running mean and range without keeping the values. The extremes start far outside, so the first
// Add sets both; after 2, 3 and 7, Text() gives "4.0 (2.0-7.0)". Without values it gives "-" and
// divides by nothing.
struct Stat {
  double sum = 0, least = 1e18, most = -1e18;
  int n = 0;
  void Add(double v) {
    sum += v;
    least = std::min(least, v);
    most = std::max(most, v);
    ++n;
  }
  std::string Text(int precision = 1) const {
    if (!n) return "-";
    char buf[96];
    std::snprintf(buf, sizeof buf, "%.*f (%.*f-%.*f)", precision, sum / n, precision, least, precision, most);
    return buf;
  }
};

// The lists choose the rows, columns and tables, while the health section counts all launched bot
// missions. main adds the title for the file only.
std::string Summary(const std::vector<MissionRecord>& records, const std::vector<int>& grades,
                    const std::vector<int>& missions, const std::vector<int>& dogs,
                    const std::vector<std::vector<CareerStep>>& careers) {
  std::ostringstream o;
  // Picks the launched records of one cell. With nobody playing, `d` and `items` are ignored, so
  // the supply table can pass dog 0. The pointers lead into `records` and last as long as it does.
  auto cell = [&](int g, int m, int d, bool plays, bool items) {
    std::vector<const MissionRecord*> out;
    for (const MissionRecord& r : records) {
      const MissionPlan& s = r.plan;
      if (r.launched && s.grade == g && s.mission == m && s.plays == plays && (!plays || (s.dog == d && s.items == items)))
        out.push_back(&r);
    }
    return out;
  };
  for (int items = 1; items >= 0; --items) {
    for (int d : dogs) {
      // The table is built in `t` and joins the report only if one of its cells has a mission, so
      // --no-items-seeds 0 gives no tables without items.
      bool any = false;
      std::ostringstream t;
      t << "\n## Win rate, dog " << d << (items ? ", with items" : ", without items") << "\n\n| grade |";
      for (int m : missions) t << " M" << m << " |";
      t << "\n|---|";
      for (size_t i = 0; i < missions.size(); ++i) t << "---|";
      t << "\n";
      for (int g : grades) {
        t << "| " << kGradeNames[size_t(g)] << " |";
        for (int m : missions) {
          const auto c = cell(g, m, d, true, items);
          int wins = 0;
          for (auto* r : c) wins += r->won;
          if (!c.empty()) any = true;
          // Empty cells are caught before the division by their size. The share rounds down: 2
          // wins of 3 read "2/3 (66 %)".
          if (c.empty()) t << " - |";
          else t << " " << wins << "/" << c.size() << " (" << (100 * wins / static_cast<int>(c.size())) << " %) |";
        }
        t << "\n";
      }
      if (any) o << t.str();
    }
  }
  o << "\n## Supply against goals (mean, least-most), dog " << dogs.front() << "\n\n"
    << "| cell | goal RB | goal RC | bombs, nobody | deaths, nobody | bombs, bot | deaths, bot | seconds, bot |\n"
    << "|---|---|---|---|---|---|---|---|\n";
  for (int g : grades) {
    for (int m : missions) {
      // The goals come from the first dog's bot missions, not from the idle ones. With
      // --idle-seeds 0 the two "nobody" columns show "-".
      Stat rb, rc, bi, di, bb, db, sb;
      for (auto* r : cell(g, m, 0, false, true)) {
        bi.Add(r->bombsDropped);
        di.Add(r->deaths);
      }
      for (auto* r : cell(g, m, dogs.front(), true, true)) {
        rb.Add(r->RB);
        rc.Add(r->RC);
        bb.Add(r->bombsDropped);
        db.Add(r->deaths);
        sb.Add(r->seconds);
      }
      o << "| " << kGradeNames[size_t(g)] << " M" << m << " | " << rb.Text(0) << " | " << rc.Text(0) << " | "
        << bi.Text() << " | " << di.Text() << " | " << bb.Text() << " | " << db.Text() << " | " << sb.Text(0) << " |\n";
    }
  }
  // These figures span all dogs, with and without items. Each comparison adds 0 or 1, so the
  // counters count missions, not how often something happened in one.
  int bot = 0, bad10 = 0, over3 = 0, far5 = 0, far10 = 0, traps = 0, trapDog = 0, dog5 = 0;
  double badMax = 0, citizenMax = 0, dogMax = 0, farMax = 0;
  for (const MissionRecord& r : records) {
    if (!r.launched || !r.plan.plays) continue;
    ++bot;
    bad10 += r.badGuyStill10 > 0;
    over3 += r.stillOver3 > 0;
    far5 += r.dogFarOver5 > 0;
    far10 += r.dogFar10 > 0;
    traps += r.trapBombsEnd > 0;
    trapDog += r.trapDog5 > 0;
    dog5 += r.plan.dog == 5;
    badMax = std::max(badMax, r.badGuyStill);
    citizenMax = std::max(citizenMax, r.citizenStill);
    dogMax = std::max(dogMax, r.dogStill);
    farMax = std::max(farMax, r.dogFar);
  }
  o << "\n## Agent health and traps (bot missions: " << bot << ")\n\n"
    << "- missions with an agent standing over 3 s with somewhere to go: " << over3 << "\n"
    << "- missions with the bad guy standing 10 s or longer: " << bad10 << "\n"
    << "- longest stands: bad guy " << badMax << " s, citizen " << citizenMax << " s, dog " << dogMax << " s\n"
    << "- missions with the following dog over 25 m behind for over 5 s: " << far5 << " (10 s or longer: " << far10
    << "); longest " << farMax << " s\n"
    << "- missions in which the last bad guy fell while bombs were due (the bombs end): " << traps << "\n"
    << "- of those, by dog 5 alone: " << trapDog << " (of " << dog5 << " missions with dog 5)\n";
  if (!careers.empty()) {
    o << "\n## Careers\n\n| seed | missions | points | missions to Offical, Nobleman, King, God |\n|---|---|---|---|\n";
    for (const auto& c : careers) {
      if (c.empty()) continue;
      // The mission at which each grade first shows up, or -1 if it does not. Grade 0 is preset
      // and not printed. Later steps do not overwrite: grades 0, 0, 1, 2 over missions 1 to 4 read
      // "3, 4, never, never".
      int reach[5] = {0, -1, -1, -1, -1};
      for (const CareerStep& s : c) {
        if (reach[s.grade] < 0) reach[s.grade] = s.mission;
      }
      o << "| " << c.front().seed << " | " << c.size() << " | " << c.back().points << " | ";
      for (int g = 1; g < 5; ++g) o << (reach[g] < 0 ? std::string("never") : std::to_string(reach[g])) << (g < 4 ? ", " : "");
      o << " |\n";
    }
  }
  return o.str();
}

}  // namespace

// The folder is tried before the missions are played, careers need the win rates of the finished
// sweep, and the tables are written before the plots, so that failed plots (status 1) do not cost
// the results.
int main(int argc, char** argv) {
  std::vector<int> grades = {0, 1, 2, 3, 4}, missions = {1, 2, 3}, dogs = {1};
  // -1 marks a count that was not given; it takes the value of --seeds after the loop, wherever
  // --seeds stands on the command line.
  int seeds = 20, otherDogSeeds = -1, firstSeed = 1, idleSeeds = -1, noItemSeeds = 0, careers = 5, careerMissions = 1000;
  int jobs = static_cast<int>(std::max(1L, sysconf(_SC_NPROCESSORS_ONLN)));
  bool seeThrough = true, plots = true;
  fs::path out = "balance-out";
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Takes the next argument and moves `i` past it, so that the loop does not read it as an
    // option.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) Bad(a + " needs a value");
      return argv[++i];
    };
    if (a == "--help" || a == "-h") {
      std::cout << kUsage;
      return 0;
    } else if (a == "--grades") {
      grades = Grades(value());
    } else if (a == "--missions") {
      missions = List(a, value(), 3);
    } else if (a == "--dogs") {
      dogs = List(a, value(), 5);
    } else if (a == "--seeds") {
      seeds = Number(a, value(), 1, 100000);
    } else if (a == "--other-dog-seeds") {
      otherDogSeeds = Number(a, value(), 1, 100000);
    } else if (a == "--first-seed") {
      // The limit leaves room for the additions below: 2^30 plus at most 99,999 still fits in an
      // int.
      firstSeed = Number(a, value(), 0, 1 << 30);
    } else if (a == "--idle-seeds") {
      idleSeeds = Number(a, value(), 0, 100000);
    } else if (a == "--no-items-seeds") {
      noItemSeeds = Number(a, value(), 0, 100000);
    } else if (a == "--careers") {
      careers = Number(a, value(), 0, 1000);
    } else if (a == "--career-missions") {
      careerMissions = Number(a, value(), 1, 100000);
    } else if (a == "--jobs") {
      jobs = Number(a, value(), 1, 1024);
    } else if (a == "--out") {
      out = value();
    } else if (a == "--opaque-buildings") {
      seeThrough = false;
    } else if (a == "--no-plots") {
      plots = false;
    } else {
      Bad("unknown option '" + a + "'\n" + kUsage);
    }
  }
  if (idleSeeds < 0) idleSeeds = seeds;
  if (otherDogSeeds < 0) otherDogSeeds = seeds;

  // The output folder must take files before anything is played.
  std::error_code ec;
  fs::create_directories(out, ec);
  const fs::path probe = out / ".balance-probe";
  // The stream lives only for this condition, so the probe is closed before it is removed. `ec`
  // from create_directories is not looked at, since a folder that could not be made fails here as
  // well.
  if (!std::ofstream(probe)) Bad("cannot write to the output folder '" + out.string() + "'");
  fs::remove(probe, ec);

  std::vector<MissionPlan> plans;
  for (int g : grades) {
    for (int m : missions) {
      // The two flags are items, then plays. Missions with nobody playing are made once per grade
      // and mission, not per dog. With the defaults, 5 grades x 3 missions x (20 idle + 20 bot)
      // make 600 plans.
      for (int s = 0; s < idleSeeds; ++s) plans.push_back({g, m, 1, firstSeed + s, false, false, !seeThrough});
      for (int d : dogs) {
        const int n = d == dogs.front() ? seeds : otherDogSeeds;
        // Each kind of mission starts at firstSeed in each cell, so cells are compared over the
        // same seeds as far as their counts go.
        for (int s = 0; s < n; ++s) plans.push_back({g, m, d, firstSeed + s, true, true, !seeThrough});
        for (int s = 0; s < noItemSeeds; ++s) plans.push_back({g, m, d, firstSeed + s, false, true, !seeThrough});
      }
    }
  }
  std::cerr << "balance: " << plans.size() << " missions on " << jobs << " workers\n";
  const std::vector<MissionRecord> records = RunSweep(plans, jobs);

  std::ostringstream csv;
  csv << CsvHeader() << "\n";
  int lost = 0;
  // Missions that did not start are only reported: Summary skips them too, and they do not change
  // the exit status.
  for (const MissionRecord& r : records) {
    if (r.launched) csv << CsvRow(r) << "\n";
    else ++lost;
  }
  if (lost) std::cerr << "balance: " << lost << " missions did not start and are left out\n";

  const WinRates rates(records);
  std::vector<std::vector<CareerStep>> careerRuns;
  std::ostringstream careerCsv;
  careerCsv << "seed,mission,points,gold,grade,dogs,level,dog,won\n";
  // Career seeds run from 1 and do not follow --first-seed, which moves only the missions.
  for (int c = 1; c <= careers; ++c) {
    careerRuns.push_back(RunCareer(rates, c, careerMissions));
    for (const CareerStep& s : careerRuns.back()) {
      careerCsv << s.seed << ',' << s.mission << ',' << s.points << ',' << s.gold << ',' << kGradeNames[size_t(s.grade)]
                << ',' << s.dogs << ',' << s.level << ',' << s.dog << ',' << s.won << "\n";
    }
  }
  const std::string summary = Summary(records, grades, missions, dogs, careerRuns);
  if (!WriteWhole(out / "missions.csv", csv.str()) || !WriteWhole(out / "careers.csv", careerCsv.str()) ||
      !WriteWhole(out / "summary.md", "# Balance report\n" + summary)) {
    Bad("cannot write the results into '" + out.string() + "'");
  }
  std::cout << summary;
  if (plots) {
    // Debian's own interpreter, where python3-matplotlib lives, before any other on the path.
    const std::string python = fs::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
    // BALANCE_PLOT_SCRIPT must be a string literal, since it is joined to its neighbours at
    // compile time. The single quotes keep a path with spaces in one argument.
    const std::string command = python + " '" BALANCE_PLOT_SCRIPT "' '" + out.string() + "'";
    if (std::system(command.c_str()) != 0) {
      std::cerr << "balance: the plots could not be drawn (python3 with matplotlib is needed); the tables are written\n";
      return 1;
    }
  }
  return 0;
}
