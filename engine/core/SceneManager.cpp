#include "engine/core/SceneManager.h"

#include <algorithm>

#include "engine/core/Assert.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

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
  std::vector<PrepareJob> jobs = CollectJobs(*bg->scene);
  std::shared_ptr<SceneLoad> load = bg->load;
  bg->worker = std::thread([load, jobs = std::move(jobs)] {
    const float n = static_cast<float>(jobs.size());
    bool failed = false;
    for (size_t i = 0; i < jobs.size() && !failed && !load->cancelled_.load(); ++i) {
      const float base = static_cast<float>(i);
      PrepareReport report(
          [&](float f) {
            f = std::clamp(f, 0.0f, 1.0f);
            load->progress_.store((base + f) / n * kPreparedProgress);
          },
          [&](std::string why) {
            if (failed) return;
            failed = true;
            load->error_ = std::move(why);
          },
          &load->cancelled_);
      jobs[i](report);
    }
    if (!failed) load->progress_.store(kPreparedProgress);
    load->failed_.store(failed);
    load->prepared_.store(true);
  });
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
    if (!wait && !bg->load->prepared_.load()) return false;
    if (bg->worker.joinable()) bg->worker.join();
    return true;  // its scene goes here, on the main thread
  });
}

void SceneManager::Activate(std::unique_ptr<Scene> scene) {
  ENGINE_ASSERT(!active_ || !active_->walking(), "the running scene was replaced from inside one of its own "
                                                 "callbacks; use LoadScene, which switches at the next frame");
  active_.reset();  // the old scene goes entirely before the new one wakes
  active_ = std::move(scene);
  active_->GoLive();
}

bool SceneManager::ApplyPending() {
  ReapRetired(false);
  if (!pendingName_.empty()) {
    // An immediate load wins over a background one still in flight.
    RetireBackground();
    std::string name = std::move(pendingName_);
    pendingName_.clear();
    LoadNow(name);
    return true;
  }
  if (background_ && (waitForBackground_ || background_->load->prepared_.load())) {
    background_->worker.join();
    std::unique_ptr<Background> bg = std::move(background_);
    if (bg->load->failed_.load()) {
      DebugLog("Scene '" + bg->load->name_ + "' could not be prepared: " + bg->load->error_);
      return false;  // the running scene stays; the load reports the failure
    }
    Activate(std::move(bg->scene));
    bg->load->progress_.store(1.0f);
    bg->load->done_.store(true);
    return true;
  }
  return false;
}

void SceneManager::LoadNow(std::string_view name) {
  if (!Has(name)) {
    DebugLog("Scene '" + std::string(name) + "' is not registered");
    return;
  }
  std::unique_ptr<Scene> scene = Build(name);
  for (PrepareJob& job : CollectJobs(*scene)) {
    std::string failure;
    job(PrepareReport({}, [&](std::string why) { failure = std::move(why); }, nullptr));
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
