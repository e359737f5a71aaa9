#include "scenes/Scenes.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "scenes/MainScene.h"
#include "scenes/PlayScene.h"
#include "scenes/ResultScene.h"
#include "scenes/StartScene.h"
#include "scenes/TrainingScene.h"

namespace scenes {

void RegisterAll(engine::Engine& engine) {
  engine::SceneManager& s = engine.scenes();
  s.Register(std::string(SceneNames::Start), BuildStartScene);
  s.Register(std::string(SceneNames::TrainingRoom), BuildTrainingScene);
  s.Register(std::string(SceneNames::Main), BuildMainScene);
  s.Register(std::string(SceneNames::Play), BuildPlayScene);
  s.Register(std::string(SceneNames::Result), BuildResultScene);
}

engine::ControlBindings Controls() {
  return {.joystick = "Joystick", .turnLeft = "LeftTurnBtn", .turnRight = "RightTurnBtn", .action1 = "SpeedUpItem",
          .action2 = "GoDogItem"};
}

bool PausesWhenAway(const engine::Scene& scene) { return scene.name() == SceneNames::Play; }

}  // namespace scenes
