// The engine: the services every behaviour reaches through its scene, and the fixed frame loop.
//
// One frame, in this order: apply a pending scene switch; Start for behaviours that have not
// started; the physics steps that fall due (each: FixedUpdate, then the systems' step); input
// dispatch; Update; the systems' after-update; due timers; render; deferred destroys.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/FieldRegistry.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace engine {

class ProfileStore;
class Scene;

// An engine-wide service that a module provides (the audio device, the ad services, ...).
// Services outlive every scene.
class EngineService {
 public:
  virtual ~EngineService() = default;
};

// The phone edition answers Android (its back key acts); --platform desktop turns that off.
enum class Platform { Android, Desktop };

class Engine {
 public:
  explicit Engine(uint32_t seed = 1);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  Time& time() { return time_; }
  Random& random() { return random_; }
  SceneManager& scenes() { return scenes_; }
  FieldRegistry& fields() { return fields_; }
  Scene* activeScene() const { return scenes_.active(); }
  Input& input() { return input_; }

  // The drawable size in pixels (the headless front end keeps the 1280x720 reference).
  glm::vec2 screenSize() const { return screenSize_; }
  void setScreenSize(glm::vec2 size) { screenSize_ = size; }

  // The profile store; an in-memory one until the program gives it the player's file.
  ProfileStore& store() { return *store_; }
  void SetStore(std::unique_ptr<ProfileStore> store);

  // Engine-wide services by type; a second Provide of one type replaces the first.
  template <class T>
  T& Provide(std::unique_ptr<T> service) {
    T& ref = *service;
    for (auto& [type, s] : services_) {
      if (type == std::type_index(typeid(T))) {
        s = std::move(service);
        return ref;
      }
    }
    services_.emplace_back(std::type_index(typeid(T)), std::move(service));
    return ref;
  }
  template <class T>
  T* Find() const {
    for (auto& [type, s] : services_) {
      if (type == std::type_index(typeid(T))) return static_cast<T*>(s.get());
    }
    return nullptr;
  }

  // Runs one whole frame that lasted `unscaledDelta` seconds of real time.
  void Frame(float unscaledDelta);
  // Called in the render slot of every frame (the front end draws there).
  void SetRenderHook(std::function<void(Scene&)> hook) { renderHook_ = std::move(hook); }

  Platform platform() const { return platform_; }
  void setPlatform(Platform p) { platform_ = p; }
  bool isAndroid() const { return platform_ == Platform::Android; }

  void Quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

 private:
  Time time_;
  Random random_;
  FieldRegistry fields_;
  Input input_;
  glm::vec2 screenSize_{1280.0f, 720.0f};
  std::unique_ptr<ProfileStore> store_;
  std::vector<std::pair<std::type_index, std::unique_ptr<EngineService>>> services_;
  SceneManager scenes_;  // declared last of the owners: scenes go first, services after
  std::function<void(Scene&)> renderHook_;
  Platform platform_ = Platform::Android;
  bool quitRequested_ = false;
};

}  // namespace engine
