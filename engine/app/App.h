// The program: options, the profile store, the front end and the console put together.
#pragma once

#include <functional>
#include <string>

namespace engine {

class Engine;

struct GameSetup {
  // Registers the game's scenes and shared-state fields with the engine.
  std::function<void(Engine&)> registerGame;
  std::string firstScene;
};

// Returns the process exit status (see ExitStatus.h): 0, 1 when a script line failed, 2 when the
// program could not start (bad option, unreadable script, unusable profile store, no display), 4
// when the game quit with script lines left unrun.
int RunApp(int argc, const char* const* argv, const GameSetup& game);

}  // namespace engine
