#include "engine/core/SceneManager.h"

#include <algorithm>
#include <system_error>

#include "engine/core/Assert.h"
#include "engine/core/Engine.h"
#include "engine/core/FreeMemory.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"

namespace engine {

// The part of a load's progress that the preparation covers; the switch itself is the rest.
constexpr float kPreparedProgress = 0.9f;

SceneManager::SceneManager(Engine& engine) : engine_(engine) {}

SceneManager::~SceneManager() {
  RetireBackground();
  ReapRetired(true);
  Unload();
}

void SceneManager::Register(std::string name, SceneBuilder build) {
  builders_.insert_or_assign(std::move(name), std::move(build));
}

bool SceneManager::Has(std::string_view name) const { return builders_.find(name) != builders_.end(); }

std::vector<std::string> SceneManager::names() const {
  std::vector<std::string> out;
  for (const auto& [name, build] : builders_) out.push_back(name);
  return out;
}

bool SceneManager::LoadScene(std::string_view name) {
  if (!Has(name)) {
    DebugLog("Scene '" + std::string(name) + "' is not registered; staying in the current scene");
    return false;
  }
  pendingName_ = std::string(name);
  return true;
}

std::unique_ptr<Scene> SceneManager::Build(std::string_view name) {
  builtThisFrame_ = true;
  auto scene = std::make_unique<Scene>(engine_, std::string(name));
  builders_.find(name)->second(*scene);
  if (setup_) setup_(*scene);
  return scene;
}

namespace {
std::vector<PrepareJob> CollectJobs(Scene& scene) {
  std::vector<PrepareJob> jobs;
  for (const auto& s : scene.systems()) {
    if (PrepareJob job = s->Prepare()) jobs.push_back(std::move(job));
  }
  return jobs;
}
}  // namespace

// The jobs of one load and where they stand. A worker thread runs Step until it returns false; a
// sliced load runs it a few times a frame on the main thread. Only one thread ever runs it.
class SceneManager::Preparation {
 public:
  Preparation(std::shared_ptr<SceneLoad> load, std::vector<PrepareJob> jobs, bool threads)
      : load_(std::move(load)), jobs_(std::move(jobs)), threads_(threads) {}

  // The load could not have its thread after all: the jobs must not start any either.
  void RunInSlices() { threads_ = false; }

  // One step of the job at hand; false once the preparation has ended (done, failed or
  // cancelled), when the load is marked prepared.
  bool Step() {
    if (ended_) return false;
    if (!Over()) {
      if (!jobs_[index_].Step(ReportFor(index_))) ++index_;
      if (!Over()) return true;
    }
    ended_ = true;
    if (!failed_) load_->progress_.store(kPreparedProgress);
    load_->failed_.store(failed_);
    load_->prepared_.store(true);
    return false;
  }

 private:
  bool Over() const { return index_ >= jobs_.size() || failed_ || load_->cancelled_.load(); }

  PrepareReport ReportFor(size_t i) {
    const float base = static_cast<float>(i);
    const float n = static_cast<float>(jobs_.size());
    return PrepareReport(
        [this, base, n](float f) {
          f = std::clamp(f, 0.0f, 1.0f);
          load_->progress_.store((base + f) / n * kPreparedProgress);
        },
        [this](std::string why) {
          if (failed_) return;
          failed_ = true;
          load_->error_ = std::move(why);
        },
        &load_->cancelled_, threads_);
  }

  std::shared_ptr<SceneLoad> load_;
  std::vector<PrepareJob> jobs_;
  bool threads_;
  size_t index_ = 0;
  bool failed_ = false;
  bool ended_ = false;
};

std::shared_ptr<const SceneLoad> SceneManager::LoadSceneAsync(std::string_view name) {
  if (!Has(name)) {
    DebugLog("Scene '" + std::string(name) + "' is not registered; staying in the current scene");
    return nullptr;
  }
  RetireBackground();
  auto bg = std::make_unique<Background>();
  bg->load = std::make_shared<SceneLoad>();
  bg->load->name_ = std::string(name);
  bg->scene = Build(name);
  bg->preparation = std::make_shared<Preparation>(bg->load, CollectJobs(*bg->scene), prepareOnThreads_);
  if (prepareOnThreads_) {
    try {
      bg->worker = std::thread([preparation = bg->preparation] {
        while (preparation->Step()) {
        }
      });
    } catch (const std::system_error& e) {
      DebugLog("Scene '" + std::string(name) + "': no thread to load it on (" + e.what() +
               "); it loads in slices over frames");
      bg->preparation->RunInSlices();
    }
  }
  background_ = std::move(bg);
  return background_->load;
}

bool SceneManager::switchPending() const { return !pendingName_.empty() || background_ != nullptr; }

void SceneManager::RetireBackground() {
  if (!background_) return;
  background_->load->cancelled_.store(true);
  retired_.push_back(std::move(background_));
}

void SceneManager::ReapRetired(bool wait) {
  std::erase_if(retired_, [wait](const std::unique_ptr<Background>& bg) {
    // A sliced load has no worker: it simply stops being run.
    if (!wait && bg->worker.joinable() && !bg->load->prepared_.load()) return false;
    if (bg->worker.joinable()) bg->worker.join();
    return true;  // its scene goes here, on the main thread
  });
}

void SceneManager::Activate(std::unique_ptr<Scene> scene) {
  ENGINE_ASSERT(!active_ || !active_->walking(), "the running scene was replaced from inside one of its own "
                                                 "callbacks; use LoadScene, which switches at the next frame");
  active_.reset();  // the old scene goes entirely before the new one wakes
  active_ = std::move(scene);
  ReturnFreeMemory();  // the old scene's and the load's
  active_->GoLive();
}

bool SceneManager::ApplyPending() {
  builtThisFrame_ = false;
  ReapRetired(false);
  if (!pendingName_.empty()) {
    // An immediate load wins over a background one still in flight.
    RetireBackground();
    std::string name = std::move(pendingName_);
    pendingName_.clear();
    LoadNow(name);
    return true;
  }
  if (!background_) return false;
  bool prepared = background_->load->prepared_.load();
  if (!prepared && !background_->worker.joinable()) {
    const bool spare = RunSlice(*background_, waitForBackground_);
    prepared = background_->load->prepared_.load();
    // A frame whose budget the slices spent leaves the switch to the next one.
    if (!spare) return false;
  }
  if (waitForBackground_ || prepared) {
    if (background_->worker.joinable()) background_->worker.join();
    std::unique_ptr<Background> bg = std::move(background_);
    if (bg->load->failed_.load()) {
      DebugLog("Scene '" + bg->load->name_ + "' could not be prepared: " + bg->load->error_);
      return false;  // the running scene stays; the load reports the failure
    }
    builtThisFrame_ = true;
    Activate(std::move(bg->scene));
    bg->load->progress_.store(1.0f);
    bg->load->done_.store(true);
    return true;
  }
  return false;
}

bool SceneManager::RunSlice(Background& bg, bool wait) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  for (;;) {
    const Clock::time_point before = Clock::now();
    const bool more = bg.preparation->Step();
    const Clock::time_point after = Clock::now();
    if (!more) return wait || after - start < sliceBudget_;
    // The next step is taken to last as long as this one: it starts only if it would end
    // within the budget.
    if (!wait && (after - start) + (after - before) > sliceBudget_) return false;
  }
}

void SceneManager::LoadNow(std::string_view name) {
  if (!Has(name)) {
    DebugLog("Scene '" + std::string(name) + "' is not registered");
    return;
  }
  std::unique_ptr<Scene> scene = Build(name);
  for (PrepareJob& job : CollectJobs(*scene)) {
    std::string failure;
    job(PrepareReport({}, [&](std::string why) { failure = std::move(why); }, nullptr, prepareOnThreads_));
    // An immediate load has no one to tell but the log; the scene runs without what failed.
    if (!failure.empty()) DebugLog("Scene '" + std::string(name) + "': " + failure);
  }
  Activate(std::move(scene));
}

void SceneManager::Unload() {
  ENGINE_ASSERT(!active_ || !active_->walking(), "the running scene was dropped from inside one of its own callbacks");
  active_.reset();
}

}  // namespace engine
