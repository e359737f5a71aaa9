#include "engine/core/Engine.h"

#include "engine/core/Scene.h"
#include "engine/store/ProfileStore.h"

namespace engine {
namespace {
// Over a snapshot: a hook may create a system (which then joins from the next hook on).
template <class Fn>
void ForEachSystem(Scene& scene, Fn&& fn) {
  Scene::Walk walk(scene, false);
  std::vector<SceneSystem*> systems;
  systems.reserve(scene.systems().size());
  for (const auto& s : scene.systems()) systems.push_back(s.get());
  for (SceneSystem* s : systems) fn(*s);
}
}  // namespace

Engine::Engine(uint32_t seed) : random_(seed), store_(ProfileStore::OpenInMemory()), scenes_(*this) {}

Engine::~Engine() { scenes_.Unload(); }

void Engine::SetStore(std::unique_ptr<ProfileStore> store) {
  if (store) store_ = std::move(store);
}

void Engine::Frame(float unscaledDelta) {
  // A write that failed earlier gets another try whenever the player moves on to another scene.
  if (scenes_.ApplyPending()) store_->Retry();
  input_.BeginFrame();
  const int steps = time_.BeginFrame(unscaledDelta);
  Scene* scene = scenes_.active();
  if (!scene) {
    input_.EndFrame();
    return;
  }
  scene->AdvanceClock(time_.deltaTime());
  scene->RunStarts();
  for (int i = 0; i < steps; ++i) {
    scene->RunFixedUpdates();
      ForEachSystem(*scene, [](SceneSystem& s) { s.PhysicsStep(Time::kFixedDeltaTime); });
  }
  ForEachSystem(*scene, [](SceneSystem& s) { s.DispatchInput(); });
  scene->RunUpdates();
  ForEachSystem(*scene, [&](SceneSystem& s) { s.AfterUpdate(time_.deltaTime()); });
  scene->RunTimers();
  if (renderHook_) renderHook_(*scene);
  scene->FlushDestroys();
  input_.EndFrame();
}

}  // namespace engine
