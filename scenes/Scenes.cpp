#include "scenes/Scenes.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/ui/Label.h"

namespace scenes {
namespace {
// Stands in for the title screen until the game's own scenes exist.
void BuildBoot(engine::Scene& scene) {
  engine::Object& title = scene.CreateObject("Title");
  title.AddComponent<engine::Label>("Dogwatch");
}
}  // namespace

void RegisterAll(engine::Engine& engine) { engine.scenes().Register("Boot", BuildBoot); }

}  // namespace scenes
