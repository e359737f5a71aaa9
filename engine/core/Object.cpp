/*
 * Runs the life of an object's components: attaching, activating, removing and sending them
 * events. Attach and a change of active state both lead to ActivateComponents, which wakes a
 * behaviour once and pairs OnEnable with a later OnDisable through enabledCalled_. Callbacks may
 * change the object midway, so its state is checked again after they return. A removed component
 * stays in components_, no longer alive, until CollectGarbage frees it.
 */
#include "engine/core/Object.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Behaviour.h"
#include "engine/core/Scene.h"

namespace engine {

Object::Object(Scene& scene, std::string name) : name_(std::move(name)), scene_(&scene) {}

Object::~Object() = default;

Object* Object::child(int index) const {
  if (index < 0 || index >= static_cast<int>(children_.size())) return nullptr;
  return children_[static_cast<size_t>(index)].get();
}

Component& Object::Attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  // Set before any hook runs, because object() dereferences it.
  c.object_ = this;
  components_.push_back(std::move(component));
  if (auto* b = dynamic_cast<Behaviour*>(&c)) scene_->Register(*b);
  c.OnAttach();
  // OnAttach may have removed the component again. In a scene that is not live, it is attached
  // without being woken.
  if (scene_->live() && activeInHierarchy_ && c.alive()) ActivateComponents(c);
  return c;
}

void Object::ActivateComponents(Component& c) {
  if (auto* b = dynamic_cast<Behaviour*>(&c); b && !b->awoken_) {
    // Set before Awake, so an Awake that switches the object off and on cannot be entered twice.
    b->awoken_ = true;
    scene_->Awoken(*b);
    b->Awake();
  }
  // Awake may have deactivated the object or removed the component.
  if (c.alive() && activeInHierarchy_ && !c.enabledCalled_) {
    c.enabledCalled_ = true;
    c.OnEnable();
  }
}

void Object::RemoveComponent(Component& component) {
  // A second removal, or one asked of the wrong object, does nothing.
  if (component.object_ != this || !component.alive_) return;
  if (component.enabledCalled_) {
    // Cleared before the call, so deactivating the object from OnDisable does not call it again.
    component.enabledCalled_ = false;
    component.OnDisable();
  }
  // Runs while the component still counts as alive, so GetComponent can find it from inside the
  // hook.
  component.OnDestroy();
  component.alive_ = false;
  component.life_.expire();
  if (auto* b = dynamic_cast<Behaviour*>(&component)) {
    scene_->timers().CancelAll(*b);
    scene_->Unregister(*b);
  }
  // The memory goes at the end of the frame: a caller up the stack may still be inside it.
  if (!hasRemovedComponents_) {
    hasRemovedComponents_ = true;
    scene_->objectsWithRemovedComponents_.emplace_back(this);
  }
}

void Object::CollectGarbage() {
  hasRemovedComponents_ = false;
  std::erase_if(components_, [](const std::unique_ptr<Component>& c) { return !c->alive(); });
}

void Object::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

void Object::RefreshActiveInHierarchy(bool parentActive) {
  const bool now = parentActive && activeSelf_;
  // Children depend only on this value and their own flag, so if it is unchanged the subtree is
  // too. Switching on a child of an inactive parent stops here.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  if (scene_->live()) {
    if (now) {
      // Index loops: a callback may add components or children.
      for (size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (c.alive()) ActivateComponents(c);
        if (!activeInHierarchy_) return;  // deactivated again from a callback
      }
    } else {
      for (size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (c.alive() && c.enabledCalled_) {
          c.enabledCalled_ = false;
          c.OnDisable();
        }
      }
    }
  }
  // Passes the member rather than now, since an OnDisable above may have made the object active
  // again.
  for (size_t i = 0; i < children_.size(); ++i) {
    children_[i]->RefreshActiveInHierarchy(activeInHierarchy_);
  }
}

namespace {
template <class Fn>
void ForLiveBehaviours(const std::vector<std::unique_ptr<Component>>& components, const Object& o,
                       Fn&& fn) {
  for (size_t i = 0; i < components.size(); ++i) {
    // Checked before each behaviour, so one that deactivates the object ends delivery for the
    // rest. A behaviour added during delivery still gets the event.
    if (!o.activeInHierarchy()) return;
    if (auto* b = dynamic_cast<Behaviour*>(components[i].get()); b && b->alive()) fn(*b);
  }
}
}  // namespace

void Object::SendPointerDown(const PointerEvent& e) {
  ForLiveBehaviours(components_, *this, [&](Behaviour& b) { b.OnPointerDown(e); });
}
void Object::SendPointerDrag(const PointerEvent& e) {
  ForLiveBehaviours(components_, *this, [&](Behaviour& b) { b.OnPointerDrag(e); });
}
void Object::SendPointerUp(const PointerEvent& e) {
  ForLiveBehaviours(components_, *this, [&](Behaviour& b) { b.OnPointerUp(e); });
}
void Object::SendTriggerEnter(Object& other) {
  ForLiveBehaviours(components_, *this, [&](Behaviour& b) { b.OnTriggerEnter(other); });
}

}  // namespace engine
