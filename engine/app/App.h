// The program: options, the profile store, the front end and the console put together.
#pragma once

#include <functional>
#include <string>

#include "engine/app/FrontEnd.h"

namespace engine {

class Engine;
class Scene;

struct GameSetup {
  // Registers the game's scenes and shared-state fields with the engine.
  std::function<void(Engine&)> registerGame;
  std::string firstScene;
  // The scenes that freeze behind the pause panel when the player leaves the window (the
  // missions); the menus keep running. Console runs never pause.
  std::function<bool(const Scene&)> pausesWhenAway;
  // What the keyboard and gamepad helpers of the windowed front end press.
  ControlBindings controls;
};

// What a run came to. Each reason has its exit status; ExitStatus picks the one that matters most.
struct RunOutcome {
  bool refused = false;       // 2: the program could not start (bad option, unreadable script,
                              //    unusable or busy profile store, no display)
  bool unsaved = false;       // 3: a write to the profile store failed during the run
  bool scriptFailed = false;  // 1: a script line failed
};
// 2 before 3 before 1; 0 when nothing went wrong.
int ExitStatus(const RunOutcome& outcome);

// Returns the process exit status (ExitStatus).
int RunApp(int argc, const char* const* argv, const GameSetup& game);

}  // namespace engine
