// The game's actions that write more than one profile key, run through their real scenes on a
// headless engine, and the profile read back as a value to compare: what the kill test needs to
// tell a whole action from half of one.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {
class ProfileStore;
}

namespace killrig {

enum class Action {
  Win,       // the result screen settles a won mission: gold, then points
  Lose,      // the result screen settles a lost one: gold, then points
  Buy,       // the menu's buy pop-up says yes: gold, then the dog
  FirstRun,  // the menu's first start on a new profile: five keys
};
const char* NameOf(Action action);
std::vector<Action> AllActions();

// Every key of the profile that is present, as "int 12" or "string No".
using Snapshot = std::map<std::string, std::string>;
Snapshot Read(const engine::ProfileStore& store);
// Writes the snapshot's keys in one transaction (keys it lacks are left as they are).
void Load(engine::ProfileStore& store, const Snapshot& snapshot);
std::string Describe(const Snapshot& snapshot);

// A profile from which every action writes something new: gold enough for a dog, some points, a
// finished first run, and a new-player marker only where FirstRun needs it.
Snapshot StartingProfile();

class Game {
 public:
  Game(std::unique_ptr<engine::ProfileStore> store, uint32_t seed);
  ~Game();
  engine::ProfileStore& store();

  // Puts the profile in the state the action needs to write all of its keys (in one transaction
  // of its own), without running the action.
  void Prepare(Action action, int round);
  // Runs the action as the player would reach it. `round` picks the dog that is bought.
  void Run(Action action, int round);

 private:
  engine::Engine engine_;
};

// What a kill at one point of an action left in the profile.
struct KillPoint {
  std::string where;  // "before", "after set Gold", "after stored Gold", "after committed", "after"
  enum class Left { None, All, Part, Unreadable } left;
  bool allowed;       // none or all inside the action; none before it; all after it
};
// Runs `action` from StartingProfile() in a child process that is killed before it, after each
// step of each of its writes, and after it, on files in `dir`; one entry per kill, in order.
std::vector<KillPoint> KillAtEveryWriteStep(Action action, const std::filesystem::path& dir, uint32_t seed);
const char* NameOf(KillPoint::Left left);

}  // namespace killrig
