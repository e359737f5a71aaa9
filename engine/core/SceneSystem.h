// A per-scene engine service (physics world, navigation, input dispatch) with hooks at fixed
// points of the frame. Systems live and die with their scene.
#pragma once

#include <functional>

namespace engine {

// Work done while a scene loads (a navmesh bake). It runs off the main thread and must touch
// only data that its system collected for it; `report` takes the job's own progress in [0, 1].
using PrepareJob = std::function<void(const std::function<void(float)>& report)>;

class SceneSystem {
 public:
  virtual ~SceneSystem() = default;

  // Lower runs first within each hook.
  virtual int order() const { return 0; }
  // Called once per physics step, after every behaviour's FixedUpdate.
  virtual void PhysicsStep(float dt) { (void)dt; }
  // Called once per frame after the physics steps, before Update.
  virtual void DispatchInput() {}
  // Called once per frame after Update, before the timers (scaled delta).
  virtual void AfterUpdate(float dt) { (void)dt; }
  // Called on the main thread when the scene has been built; the job may be empty.
  virtual PrepareJob Prepare() { return {}; }
};

}  // namespace engine
