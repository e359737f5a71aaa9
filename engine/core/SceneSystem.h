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
// `cancelled()` turns true when a newer load replaced this one, and a long job may stop early;
// `threadsAllowed()` is false when the job runs in slices on the main thread (a browser page
// that cannot start threads): it must then start no threads of its own.
class PrepareReport {
 public:
  PrepareReport() = default;
  // Progress only (tests, benchmarks, an immediate load): any callable taking a float.
  template <class F>
    requires(std::invocable<F, float> && !std::same_as<std::remove_cvref_t<F>, PrepareReport>)
  PrepareReport(F progress) : progress_(std::move(progress)) {}
  PrepareReport(std::function<void(float)> progress, std::function<void(std::string)> fail,
                const std::atomic<bool>* cancelled, bool threadsAllowed = true)
      : progress_(std::move(progress)), fail_(std::move(fail)), cancelled_(cancelled), threads_(threadsAllowed) {}
  void operator()(float progress) const {
    if (progress_) progress_(progress);
  }
  void Fail(std::string why) const {
    if (fail_) fail_(std::move(why));
  }
  bool cancelled() const { return cancelled_ && cancelled_->load(); }
  bool threadsAllowed() const { return threads_; }

 private:
  std::function<void(float)> progress_;
  std::function<void(std::string)> fail_;
  const std::atomic<bool>* cancelled_ = nullptr;
  bool threads_ = true;
};

// Work done while a scene loads (a navmesh bake). It runs in steps: each call of Step does a
// bounded piece and says whether more remains (a step that fails says no). A threaded load runs
// the steps one after another on its worker thread; a sliced load runs as many a frame as fit
// its time budget, on the main thread. Either way the job touches only data that its system
// collected for it. A callable returning nothing is a job of one step.
class PrepareJob {
 public:
  using StepFunction = std::function<bool(const PrepareReport& report)>;
  PrepareJob() = default;
  template <class F>
    requires(std::invocable<F&, const PrepareReport&> && !std::same_as<std::remove_cvref_t<F>, PrepareJob>)
  PrepareJob(F job) {
    if constexpr (std::same_as<std::invoke_result_t<F&, const PrepareReport&>, bool>) {
      step_ = std::move(job);
    } else {
      step_ = [job = std::move(job)](const PrepareReport& report) mutable {
        job(report);
        return false;
      };
    }
  }
  explicit operator bool() const { return static_cast<bool>(step_); }
  // One step; true while more remains.
  bool Step(const PrepareReport& report) const { return step_(report); }
  // Every step that remains, one after another.
  void operator()(const PrepareReport& report) const {
    while (step_(report)) {
    }
  }

 private:
  StepFunction step_;
};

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
