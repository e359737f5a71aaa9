// Dogwatch: the program's entry point. It hands the game's scenes and shared state to the engine.
#include "engine/app/App.h"
#include "engine/core/Engine.h"
#include "scenes/Scenes.h"
#include "state/DataCenter.h"

int main(int argc, char** argv) {
  engine::GameSetup game;
  game.registerGame = [](engine::Engine& engine) {
    RegisterDataCenterFields(engine.fields());
    scenes::RegisterAll(engine);
  };
  game.firstScene = std::string(scenes::kFirstScene);
  game.pausesWhenAway = scenes::PausesWhenAway;
  game.controls = scenes::Controls();
  return engine::RunApp(argc, argv, game);
}
