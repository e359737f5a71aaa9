// A per-scene engine service (physics world, navigation, input dispatch) with hooks at fixed
// points of the frame. Systems live and die with their scene.
#pragma once

#include <atomic>
#include <concepts>
#include <functional>
#include <string>
#include <type_traits>

namespace engine {

// What a preparation job is handed: `report(f)` takes the job's own progress in [0, 1];
// `Fail(why)` says the scene cannot be used (the load then ends failed instead of switching);
// `cancelled()` turns true when a newer load replaced this one, and a long job may stop early.
class PrepareReport {
 public:
  PrepareReport() = default;
  // Progress only (tests, benchmarks, an immediate load): any callable taking a float.
  template <class F>
    requires(std::invocable<F, float> && !std::same_as<std::remove_cvref_t<F>, PrepareReport>)
  PrepareReport(F progress) : progress_(std::move(progress)) {}
  PrepareReport(std::function<void(float)> progress, std::function<void(std::string)> fail,
                const std::atomic<bool>* cancelled)
      : progress_(std::move(progress)), fail_(std::move(fail)), cancelled_(cancelled) {}
  void operator()(float progress) const {
    if (progress_) progress_(progress);
  }
  void Fail(std::string why) const {
    if (fail_) fail_(std::move(why));
  }
  bool cancelled() const { return cancelled_ && cancelled_->load(); }

 private:
  std::function<void(float)> progress_;
  std::function<void(std::string)> fail_;
  const std::atomic<bool>* cancelled_ = nullptr;
};

// Work done while a scene loads (a navmesh bake). It runs off the main thread and must touch
// only data that its system collected for it.
using PrepareJob = std::function<void(const PrepareReport& report)>;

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
