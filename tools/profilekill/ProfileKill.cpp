// The kill test: a game process is killed at random moments while it plays the actions that write
// several profile keys, and then exactly between each write of each of those actions. After every
// kill the profile must open cleanly and hold whole actions only: each one's writes all or none.
//
//   profile_kill [--kills N] [--seed N] [--actions win,buy,lose,first-run]
//
// Prints its figures and exits 1 when any kill left a torn action, lost writes or a damaged file.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/log/Log.h"
#include "engine/store/ProfileStore.h"
#include "tools/profilekill/KillRig.h"

namespace {
namespace fs = std::filesystem;
using engine::ProfileStore;
using killrig::Action;
using killrig::Snapshot;

constexpr int kRoundsPerFile = 25;   // a new file now and then, so creating one gets killed too
constexpr int kMaxSteps = 400;       // a child stops there and waits to be killed
constexpr double kMinDelayUs = 1000;  // the child is still starting
constexpr double kMaxDelayUs = 100000;

struct Options {
  int kills = 1000;
  uint32_t seed = 0;
  bool seedGiven = false;
  std::vector<Action> actions = killrig::AllActions();
};

// One atomic step of a round: an action's preparation, or the action itself.
struct Step {
  bool prepare;
  Action action;
  int round;
};

std::vector<Step> Steps(const std::vector<Action>& cycle) {
  std::vector<Step> steps;
  for (int i = 0; static_cast<int>(steps.size()) < kMaxSteps; ++i) {
    const Action a = cycle[static_cast<size_t>(i) % cycle.size()];
    if (a == Action::FirstRun) steps.push_back({true, a, i});
    steps.push_back({false, a, i});
  }
  return steps;
}

void RunStep(killrig::Game& game, const Step& step) {
  if (step.prepare) {
    game.Prepare(step.action, step.round);
  } else {
    game.Run(step.action, step.round);
  }
}

std::unique_ptr<ProfileStore> OpenFile(const fs::path& file, std::string* error) {
  return ProfileStore::Open(file, error);
}

std::unique_ptr<killrig::Game> Replay(const Snapshot& from, uint32_t seed) {
  auto store = ProfileStore::OpenInMemory();
  killrig::Load(*store, from);
  return std::make_unique<killrig::Game>(std::move(store), seed);
}

pid_t Spawn(const std::function<void()>& body) {
  std::cout.flush();
  const pid_t child = fork();
  if (child == 0) {
    body();
    for (;;) pause();
  }
  return child;
}

bool Reap(pid_t child) {
  int status = 0;
  if (waitpid(child, &status, 0) != child) return false;
  return WIFSIGNALED(status);
}

std::optional<Options> Parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--kills" && hasValue) {
      o.kills = std::atoi(argv[++i]);
    } else if (arg == "--seed" && hasValue) {
      o.seed = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
      o.seedGiven = true;
    } else if (arg == "--actions" && hasValue) {
      o.actions.clear();
      std::string list = argv[++i];
      for (size_t start = 0; start <= list.size();) {
        const size_t comma = std::min(list.find(',', start), list.size());
        const std::string name = list.substr(start, comma - start);
        bool known = false;
        for (Action a : killrig::AllActions()) {
          if (name == killrig::NameOf(a)) {
            o.actions.push_back(a);
            known = true;
          }
        }
        if (!known) {
          std::cerr << "profile_kill: unknown action '" << name << "' (win, buy, lose, first-run)\n";
          return std::nullopt;
        }
        start = comma + 1;
      }
    } else {
      std::cerr << "usage: profile_kill [--kills N] [--seed N] [--actions win,buy,lose,first-run]\n";
      return std::nullopt;
    }
  }
  if (o.kills < 0) o.kills = 0;
  return o;
}

// Random kills. Returns the number of bad kills.
int RandomKills(const Options& o, const fs::path& dir) {
  std::mt19937 random(o.seed);
  std::uniform_real_distribution<double> logDelay(std::log(kMinDelayUs), std::log(kMaxDelayUs));
  const std::vector<Step> steps = Steps(o.actions);
  std::map<Action, int> done, torn;
  int bad = 0, withProgress = 0;
  fs::path file;
  Snapshot held;
  for (int round = 0; round < o.kills; ++round) {
    if (round % kRoundsPerFile == 0) {
      file = dir / ("profile-" + std::to_string(round / kRoundsPerFile) + ".db");
      std::string error;
      auto store = OpenFile(file, &error);
      if (!store) {
        std::cerr << error << "\n";
        return o.kills;
      }
      killrig::Load(*store, killrig::StartingProfile());
      held = killrig::Read(*store);
    }
    const uint32_t seed = o.seed + static_cast<uint32_t>(round);
    const pid_t child = Spawn([&] {
      auto store = OpenFile(file, nullptr);
      if (!store) _exit(2);
      killrig::Game game(std::move(store), seed);
      for (const Step& step : steps) RunStep(game, step);
    });
    std::this_thread::sleep_for(std::chrono::microseconds(static_cast<long>(std::exp(logDelay(random)))));
    kill(child, SIGKILL);
    if (!Reap(child)) {
      std::cerr << "round " << round << ": the game stopped by itself\n";
      ++bad;
      continue;
    }

    std::string error;
    auto store = OpenFile(file, &error);
    if (!store) {
      std::cerr << "round " << round << ": " << error << "\n";
      ++bad;
      continue;
    }
    const Snapshot now = killrig::Read(*store);
    store.reset();
    // Step through the same round in memory until it holds what the file holds.
    auto replay = Replay(held, seed);
    Snapshot before = killrig::Read(replay->store());
    bool matched = before == now;
    size_t reached = 0;
    std::optional<size_t> tornStep;  // the first step whose before and after the file mixes
    for (; !matched && reached < steps.size(); ++reached) {
      RunStep(*replay, steps[reached]);
      const Snapshot after = killrig::Read(replay->store());
      matched = after == now;
      if (!matched && !tornStep) {
        bool between = true;
        for (const auto& [key, value] : now) {
          const auto b = before.find(key);
          const auto a = after.find(key);
          between = between && ((b != before.end() && b->second == value) || (a != after.end() && a->second == value));
        }
        for (const auto& [key, value] : before) between = between && now.count(key) > 0;
        if (between) tornStep = reached;
      }
      before = after;
    }
    if (matched) {
      for (size_t i = 0; i < reached; ++i) {
        if (!steps[i].prepare) ++done[steps[i].action];
      }
      if (reached > 0) ++withProgress;
    } else {
      ++bad;
      if (tornStep) {
        ++torn[steps[*tornStep].action];
        std::cerr << "round " << round << ": killed inside " << killrig::NameOf(steps[*tornStep].action)
                  << ", the profile holds part of it: " << killrig::Describe(now) << "\n";
      } else {
        std::cerr << "round " << round << ": the profile matches no point of the game: " << killrig::Describe(now)
                  << "\n";
      }
    }
    held = now;
  }
  std::cout << "random kills: " << o.kills << " (seed " << o.seed << "), " << withProgress
            << " after whole actions were stored\n";
  for (Action a : o.actions) {
    std::cout << "  " << killrig::NameOf(a) << ": " << done[a] << " stored whole, " << torn[a]
              << " kills landed between its writes\n";
  }
  return bad;
}

// Kills right before each action, after each step of each of its writes, and after it. Returns
// the number of kills that left anything but all or none of the action.
int ExactKills(const Options& o, const fs::path& dir) {
  int bad = 0, points = 0;
  std::cout << "kills at every write step:\n";
  for (Action action : o.actions) {
    std::cout << "  " << killrig::NameOf(action) << ":";
    for (const killrig::KillPoint& p : killrig::KillAtEveryWriteStep(action, dir, o.seed)) {
      ++points;
      if (!p.allowed) ++bad;
      std::cout << " [" << p.where << ": " << killrig::NameOf(p.left) << "]";
    }
    std::cout << "\n";
  }
  std::cout << "  " << points << " kill points, " << bad << " left part of an action or the wrong part\n";
  return bad;
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<Options> options = Parse(argc, argv);
  if (!options) return 2;
  if (!options->seedGiven) options->seed = std::random_device{}();
  engine::SetLogToStderr(false);
  const fs::path dir = fs::temp_directory_path() / ("dogwatch-kill-" + std::to_string(getpid()));
  fs::create_directories(dir);
  int bad = RandomKills(*options, dir);
  bad += ExactKills(*options, dir);
  std::error_code ec;
  fs::remove_all(dir, ec);
  std::cout << (bad == 0 ? "every kill left whole actions only\n" : "FAILED: " + std::to_string(bad) + " bad kills\n");
  return bad == 0 ? 0 : 1;
}
