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

// The engine services every run has, for the program and for tools that play the game in-process
// (the stress tools): the settings, the offline ads (their overlays drawn only with a window) and
// the ads' pointer layer in every scene.
struct Settings;
void ProvideGameServices(Engine& engine, const Settings& settings, bool headless);
// The devices of a run with no window: sound requests recorded, figures' joints left unposed.
void ProvideHeadlessDevices(Engine& engine);

// Every console command group, for a run with a script (`renderer` is nullptr without a window).
class Console;
class Renderer;
void AddConsoleCommands(Console& console, Renderer* renderer);
// One last try at what could not be saved; true, with one line on standard error, when any write
// failed during the run.
class ProfileStore;
bool ReportUnsavedProfile(ProfileStore& store);

// Returns the process exit status (see ExitStatus.h): 0, 1 when a script line failed, 2 when the
// program could not start (bad option, unreadable script, unusable profile store, no display), 4
// when the game quit with script lines left unrun, 3 when a write to the profile failed.
int RunApp(int argc, const char* const* argv, const GameSetup& game);

}  // namespace engine
