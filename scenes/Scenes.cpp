/*
 * Ties each scene name to its builder and answers two questions for the program around them: which
 * widgets the keyboard and gamepad drive, and which scene pauses. Registration only stores a
 * function; the scene is built when that function is called.
 */
#include "scenes/Scenes.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "scenes/MainScene.h"
#include "scenes/Parts.h"
#include "scenes/PlayScene.h"
#include "scenes/ResultScene.h"
#include "scenes/StartScene.h"
#include "scenes/TrainingScene.h"

namespace scenes {

void RegisterAll(engine::Engine& engine) {
  engine::SceneManager& s = engine.scenes();
  // Every scene gets the save notice, built last so that it draws over the scene's own widgets.
  auto withNotice = [&s](std::string_view name, void (*build)(engine::Scene&)) {
    // The builder pointer is captured by value because this function outlives the call to
    // withNotice, whose parameters are gone by then.
    s.Register(std::string(name), [build](engine::Scene& scene) {
      build(scene);
      SaveNoticeOverlay(scene);
    });
  };
  withNotice(SceneNames::Start, BuildStartScene);
  withNotice(SceneNames::TrainingRoom, BuildTrainingScene);
  withNotice(SceneNames::Main, BuildMainScene);
  withNotice(SceneNames::Play, BuildPlayScene);
  withNotice(SceneNames::Result, BuildResultScene);
}

engine::ControlBindings Controls() {
  return {.joystick = "Joystick", .turnLeft = "LeftTurnBtn", .turnRight = "RightTurnBtn", .action1 = "SpeedUpItem",
          .action2 = "GoDogItem"};
}

bool PausesWhenAway(const engine::Scene& scene) { return scene.name() == SceneNames::Play; }

}  // namespace scenes
