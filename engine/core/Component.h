// Components: the parts an object is made of. Engine components (colliders, labels, agents) and
// the game's behaviours both derive from Component.
#pragma once

#include <memory>

#include "engine/core/Ref.h"

namespace engine {

class Object;
class Scene;
class Engine;

class Component {
 public:
  Component() = default;
  // A copy belongs to no object yet; the engine attaches it.
  Component(const Component&) {}
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  Object& object() const { return *object_; }
  Scene& scene() const;
  Engine& engine() const;
  const LifeToken& lifeToken() const { return life_; }
  // False once the component was removed or its object destroyed (it may still be in memory
  // until the end of the frame).
  bool alive() const { return alive_; }

  // A deep copy for Instantiate; nullptr means "not copied". Cloneable<> implements it.
  virtual std::unique_ptr<Component> Clone() const { return nullptr; }

  // Engine hooks, called on the main thread.
  virtual void OnAttach() {}   // just added to its object
  virtual void OnEnable() {}   // its object became active in the hierarchy of a live scene
  virtual void OnDisable() {}  // its object stopped being active in the hierarchy
  virtual void OnDestroy() {}  // removed, destroyed with its object, or dropped with its scene

 private:
  friend class Object;
  friend class Scene;
  Object* object_ = nullptr;
  LifeToken life_;
  bool alive_ = true;
  bool enabledCalled_ = false;
};

// Implements Clone() for a component type by copying it.
template <class Derived, class Base = Component>
class Cloneable : public Base {
 public:
  using Base::Base;
  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
};

}  // namespace engine
