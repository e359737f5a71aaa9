// A scene: the object tree, its behaviours, its timers, its systems and its game clock.
// Everything here dies with the scene; only static state, the profile store and registered
// instances outlive it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneSystem.h"
#include "engine/core/TimerQueue.h"

namespace engine {

class Engine;
class Behaviour;

class Scene {
 public:
  Scene(Engine& engine, std::string name);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  Engine& engine() const { return *engine_; }
  // Game time since the scene started (scaled; frozen at time scale 0).
  double time() const { return time_; }
  // True once the scene is the running one (its objects have been activated).
  bool live() const { return live_; }

  // A new object, active, at the origin; a root of the scene unless a parent is given.
  Object& CreateObject(std::string name, Object* parent = nullptr);
  // A deep copy of an object and its children with their components, named after the
  // template with the seven-character suffix "(Clone)". Without a parent it keeps the
  // template's world placement; with one it keeps the template's local placement under it.
  Object& Instantiate(const Object& original, Object* parent = nullptr);
  static constexpr std::string_view kCloneSuffix = "(Clone)";
  // The object goes away at the end of the frame, with its children.
  void Destroy(Object& object);

  // The first object active in the hierarchy with this name, in scene order.
  Object* Find(std::string_view name) const;
  // Depth first, children in order, inactive objects too.
  void ForEachObject(const std::function<void(Object&)>& visit) const;
  const std::vector<std::unique_ptr<Object>>& roots() const { return roots_; }

  // The scene's instance of a system, created on first use.
  template <class S>
  S& System() {
    for (auto& s : systems_) {
      if (auto* typed = dynamic_cast<S*>(s.get())) return *typed;
    }
    auto owned = std::make_unique<S>(*this);
    S& ref = *owned;
    AddSystem(std::move(owned));
    return ref;
  }
  template <class S>
  S* FindSystem() const {
    for (auto& s : systems_) {
      if (auto* typed = dynamic_cast<S*>(s.get())) return typed;
    }
    return nullptr;
  }
  const std::vector<std::unique_ptr<SceneSystem>>& systems() const { return systems_; }

  TimerQueue& timers() { return timers_; }

  // --- Driven by the engine's frame loop ---------------------------------------------------
  void GoLive();  // Awake and enable every object active in the hierarchy, in scene order
  void AdvanceClock(double dt) { time_ += dt; }
  void RunStarts();
  void RunFixedUpdates();
  void RunUpdates();
  void RunTimers() {
    Walk walk(*this, false);
    timers_.RunDue(time_);
  }
  void FlushDestroys();
  size_t behaviourCount() const { return behaviourCount_; }

  // True while the scene walks its object tree or its behaviours (an Update, a Start, a timer,
  // a visit of ForEachObject is running). Structural changes then are programmer errors that
  // debug builds stop at: freeing objects (FlushDestroys), dropping the scene itself, moving an
  // object to another parent from inside a walk of the tree. The changes that the game makes
  // from its callbacks stay immediate and are always allowed: removing a component (its slot is
  // skipped, and compacted at the end of the frame), activating and deactivating objects
  // (Awake and OnEnable run at once, as taps and triggers need), creating or copying objects
  // (their behaviours start in the next pass), destroying (queued to the end of the frame),
  // scheduling timers (due from the next frame), loading a scene (switched at the next frame).
  bool walking() const { return walks_ > 0; }
  bool walkingObjects() const { return objectWalks_ > 0; }
  // Counts a walk for as long as it lives (the frame loop marks its system hooks with it, since
  // they call the game's pointer and trigger callbacks).
  class Walk {
   public:
    Walk(const Scene& scene, bool overObjects) : scene_(scene), objects_(overObjects) {
      ++scene_.walks_;
      if (objects_) ++scene_.objectWalks_;
    }
    ~Walk() {
      --scene_.walks_;
      if (objects_) --scene_.objectWalks_;
    }
    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;

   private:
    const Scene& scene_;
    bool objects_;
  };

 private:
  friend class Object;
  friend class Transform;
  void AddSystem(std::unique_ptr<SceneSystem> system);
  void Register(Behaviour& b);
  void Unregister(Behaviour& b);
  void Awoken(Behaviour& b) { pendingStart_.push_back(&b); }
  void Compact();

  Engine* engine_;
  std::string name_;
  double time_ = 0.0;
  bool live_ = false;
  bool tearingDown_ = false;
  std::vector<std::unique_ptr<Object>> roots_;
  // The behaviours that have an Update, and those that have a FixedUpdate: registration order,
  // nullptr where one was removed.
  std::vector<Behaviour*> updates_;
  std::vector<Behaviour*> fixedUpdates_;
  size_t behaviourCount_ = 0;
  bool behavioursHaveHoles_ = false;
  std::vector<Behaviour*> pendingStart_;
  std::vector<Ref<Object>> destroyQueue_;
  std::vector<Ref<Object>> objectsWithRemovedComponents_;
  mutable int walks_ = 0;        // walks of any list under way
  mutable int objectWalks_ = 0;  // of those, walks of the object tree
  std::vector<std::unique_ptr<SceneSystem>> systems_;
  TimerQueue timers_;
};

}  // namespace engine
