#include "engine/core/SceneManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

// The part of a load's progress that the preparation covers; the switch itself is the rest.
constexpr float kPreparedProgress = 0.9f;

SceneManager::SceneManager(Engine& engine) : engine_(engine) {}

SceneManager::~SceneManager() {
  JoinBackground();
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
  JoinBackground();
  auto bg = std::make_unique<Background>();
  bg->load = std::make_shared<SceneLoad>();
  bg->load->name_ = std::string(name);
  bg->scene = Build(name);
  std::vector<PrepareJob> jobs = CollectJobs(*bg->scene);
  std::shared_ptr<SceneLoad> load = bg->load;
  bg->worker = std::thread([load, jobs = std::move(jobs)] {
    const float n = static_cast<float>(jobs.size());
    for (size_t i = 0; i < jobs.size(); ++i) {
      const float base = static_cast<float>(i);
      jobs[i]([&](float f) {
        f = std::clamp(f, 0.0f, 1.0f);
        load->progress_.store((base + f) / n * kPreparedProgress);
      });
    }
    load->progress_.store(kPreparedProgress);
    load->prepared_.store(true);
  });
  background_ = std::move(bg);
  return background_->load;
}

bool SceneManager::switchPending() const { return !pendingName_.empty() || background_ != nullptr; }

void SceneManager::JoinBackground() {
  if (background_ && background_->worker.joinable()) background_->worker.join();
  background_.reset();
}

void SceneManager::Activate(std::unique_ptr<Scene> scene) {
  active_.reset();  // the old scene goes entirely before the new one wakes
  active_ = std::move(scene);
  active_->GoLive();
}

bool SceneManager::ApplyPending() {
  if (!pendingName_.empty()) {
    // An immediate load wins over a background one still in flight.
    JoinBackground();
    std::string name = std::move(pendingName_);
    pendingName_.clear();
    LoadNow(name);
    return true;
  }
  if (background_ && (waitForBackground_ || background_->load->prepared_.load())) {
    background_->worker.join();
    std::unique_ptr<Background> bg = std::move(background_);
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
  for (PrepareJob& job : CollectJobs(*scene)) job([](float) {});
  Activate(std::move(scene));
}

void SceneManager::Unload() { active_.reset(); }

}  // namespace engine
