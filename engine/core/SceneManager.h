// Scenes registered by name; loading replaces the whole running scene at the start of the next
// frame. A background load builds the scene at once, runs its systems' preparation (the navmesh
// bake) with real progress, and switches when that is done. The preparation runs on a worker
// thread, or, where no thread can be started (a browser page that is not cross-origin
// isolated), in slices on the main thread at the start of each frame, each within a time budget.
// Both ways run the same steps and give the same scene.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace engine {

class Engine;
class Scene;

using SceneBuilder = std::function<void(Scene&)>;

// A background load as its caller sees it. Progress runs from 0 to 0.9 while the scene is being
// prepared and is 1 once it has replaced the running scene, when done() turns true. A load whose
// preparation failed never switches: failed() turns true with the reason in error(). A load
// replaced by a newer one (or by an immediate load) is cancelled and never switches either.
class SceneLoad {
 public:
  float progress() const { return progress_.load(); }
  bool done() const { return done_.load(); }
  bool failed() const { return failed_.load(); }
  bool cancelled() const { return cancelled_.load(); }
  // Set once failed() is true; read it on the main thread.
  const std::string& error() const { return error_; }
  const std::string& sceneName() const { return name_; }

 private:
  friend class SceneManager;
  std::string name_;
  std::string error_;  // written by the preparation before it sets prepared_
  std::atomic<float> progress_{0.0f};
  std::atomic<bool> prepared_{false};
  std::atomic<bool> done_{false};
  std::atomic<bool> failed_{false};
  std::atomic<bool> cancelled_{false};
};

class SceneManager {
 public:
  // Well inside a 40 fps frame, leaving time to draw the loading screen; a single step longer
  // than that (one navmesh tile) still runs whole.
  static constexpr std::chrono::microseconds kDefaultSliceBudget{12000};

  explicit SceneManager(Engine& engine);
  ~SceneManager();

  void Register(std::string name, SceneBuilder build);
  // Runs after every scene's own builder (the program adds engine-wide scene systems there).
  void SetSceneSetup(SceneBuilder setup) { setup_ = std::move(setup); }
  bool Has(std::string_view name) const;
  std::vector<std::string> names() const;

  // Replaces the running scene at the start of the next frame. An unknown name logs a line and
  // changes nothing.
  bool LoadScene(std::string_view name);
  // Nullptr (and a log line) for an unknown name. A background load still in flight is cancelled
  // without waiting for it: its preparation finishes (or stops early) on its own and its scene is
  // dropped at a later frame.
  std::shared_ptr<const SceneLoad> LoadSceneAsync(std::string_view name);

  // Headless runs wait for a background load at the start of the next frame, so that a scripted
  // run takes the same frames on any machine.
  void setWaitForBackgroundLoads(bool wait) { waitForBackground_ = wait; }
  // Off: background loads prepare in slices over frames on the main thread instead of on a
  // worker thread (a load already in flight keeps its way). On by default where threads exist.
  void setPrepareOnThreads(bool threads) { prepareOnThreads_ = threads; }
  bool prepareOnThreads() const { return prepareOnThreads_; }
  // How long the slices of one frame may run: a frame runs at least one step, and another only
  // if it would still end within the budget, were it as long as the one before.
  void setSliceBudget(std::chrono::microseconds budget) { sliceBudget_ = budget; }
  std::chrono::microseconds sliceBudget() const { return sliceBudget_; }

  Scene* active() const { return active_.get(); }
  // Whether this frame built a scene or switched to one: a long frame, whose picture a front end
  // may leave undrawn (the screen keeps the last one) so that the page or window answers sooner.
  bool builtSceneThisFrame() const { return builtThisFrame_; }
  bool switchPending() const;

  // Engine side: called at the start of each frame. Returns true if the scene was replaced.
  bool ApplyPending();
  // Builds and starts a scene right now (program start, tests).
  void LoadNow(std::string_view name);
  // Drops the running scene (program end).
  void Unload();

 private:
  class Preparation;
  struct Background {
    std::shared_ptr<SceneLoad> load;
    std::unique_ptr<Scene> scene;
    std::shared_ptr<Preparation> preparation;
    std::thread worker;  // none when the load runs in slices
  };
  std::unique_ptr<Scene> Build(std::string_view name);
  void Activate(std::unique_ptr<Scene> scene);
  // Runs steps of a sliced load within the budget (with `wait`, until it is prepared); true
  // when the preparation ended with budget to spare.
  bool RunSlice(Background& bg, bool wait);
  // Cancels the load in flight and keeps it until its worker has finished.
  void RetireBackground();
  // Drops the retired loads whose workers have finished; with `wait`, all of them.
  void ReapRetired(bool wait);

  Engine& engine_;
  std::map<std::string, SceneBuilder, std::less<>> builders_;
  SceneBuilder setup_;
  bool waitForBackground_ = false;
  bool builtThisFrame_ = false;
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  bool prepareOnThreads_ = false;  // a build without threads cannot start one
#else
  bool prepareOnThreads_ = true;
#endif
  std::chrono::microseconds sliceBudget_ = kDefaultSliceBudget;
  std::unique_ptr<Scene> active_;
  std::string pendingName_;
  std::unique_ptr<Background> background_;
  std::vector<std::unique_ptr<Background>> retired_;
};

}  // namespace engine
