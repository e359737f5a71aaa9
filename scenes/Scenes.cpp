#include "scenes/Scenes.h"

#include "engine/core/Engine.h"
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

}  // namespace scenes
