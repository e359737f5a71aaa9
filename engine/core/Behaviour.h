// Behaviours: the game's logic, attached to objects. All callbacks are optional.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"

namespace engine {

class Camera;
class Time;
class Random;
class SceneManager;
class ProfileStore;

// A pointer (finger or mouse) acting on an object's collider or on a widget.
struct PointerEvent {
  int pointerId = 0;
  glm::vec2 position{0.0f};  // screen pixels, origin bottom-left
  glm::vec2 delta{0.0f};     // movement since the previous event of this pointer
  const Camera* camera = nullptr;  // the camera the event was seen through (widgets: the canvas's)
};

class Behaviour : public Component {
 public:
  Behaviour() = default;
  Behaviour(const Behaviour& other)
      : Component(other), hasUpdate_(other.hasUpdate_), hasFixedUpdate_(other.hasFixedUpdate_) {}

  // Lifecycle, in the engine's fixed frame order.
  virtual void Awake() {}        // the first time its object is active in the hierarchy
  virtual void Start() {}        // once, before the first Update
  virtual void Update() {}       // every frame
  virtual void FixedUpdate() {}  // every physics step (0.02 s of game time)

  // Pointer on this object's collider. Drag comes every frame while held; release goes to the
  // object where the press began, wherever the pointer is by then.
  virtual void OnPointerDown(const PointerEvent&) {}
  virtual void OnPointerDrag(const PointerEvent&) {}
  virtual void OnPointerUp(const PointerEvent&) {}
  // Another collider entered a trigger volume on this object.
  virtual void OnTriggerEnter(Object& other) { (void)other; }

  bool started() const { return started_; }
  bool isActiveAndEnabled() const;

 protected:
  // Named timers on game time, owned by this behaviour: frozen at time scale 0, still running
  // while the object is inactive, dropped with the behaviour or its scene.
  void Invoke(std::string_view name, float delay, std::function<void()> call);
  void InvokeRepeating(std::string_view name, float delay, float interval, std::function<void()> call);
  void CancelInvoke(std::string_view name);  // every call of that name
  void CancelInvoke();                        // every call of this behaviour
  bool IsInvoking(std::string_view name) const;

  // The engine's services, reached through this behaviour's scene.
  Time& time() const;
  Random& random() const;
  SceneManager& scenes() const;
  ProfileStore& prefs() const;

 private:
  friend class Scene;
  friend class Object;

  // Object::AddComponent tells the behaviour its own class: the scene calls Update and
  // FixedUpdate only where that class has them (a copy keeps its original's answer).
  template <class T>
  void NoteOwnClass() {
    hasUpdate_ = !requires { requires std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>; };
    hasFixedUpdate_ = !requires { requires std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>; };
  }

  bool awoken_ = false;
  bool started_ = false;
  // True unless the behaviour's class is known to keep Behaviour's empty ones.
  bool hasUpdate_ = true;
  bool hasFixedUpdate_ = true;
  bool registered_ = false;  // counted by its scene
  int updateIndex_ = -1;  // slot in the scene's list of those with an Update
  int fixedIndex_ = -1;   // and of those with a FixedUpdate
};

template <class Derived>
using BehaviourOf = Cloneable<Derived, Behaviour>;

}  // namespace engine
