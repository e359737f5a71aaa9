// Scene objects: a name, a tag, an active flag, a transform, components and children.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;
class Behaviour;
struct PointerEvent;

class Object {
 public:
  Object(Scene& scene, std::string name);
  ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene& scene() const { return *scene_; }
  Object* parent() const { return parent_; }
  const std::vector<std::unique_ptr<Object>>& children() const { return children_; }
  Object* child(int index) const;
  // Destroyed at the end of the frame (Scene::Destroy).
  bool destroyPending() const { return destroyPending_; }
  const LifeToken& lifeToken() const { return life_; }

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    if constexpr (std::is_base_of_v<Behaviour, T>) owned->template NoteOwnClass<T>();
    T& ref = *owned;
    Attach(std::move(owned));
    return ref;
  }
  // Adds a component made elsewhere (a copy, for instance).
  Component& Attach(std::unique_ptr<Component> component);

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (c->alive()) {
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
      }
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
      if (c->alive()) {
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
      }
    }
    return out;
  }
  // This object first, then its descendants depth first; inactive ones too.
  template <class T>
  T* GetComponentInChildren() const {
    if (T* t = GetComponent<T>()) return t;
    for (const auto& c : children_) {
      if (T* t = c->GetComponentInChildren<T>()) return t;
    }
    return nullptr;
  }
  // Removes a component at once: it gets no further callbacks and Refs to it read null.
  void RemoveComponent(Component& component);
  template <class T>
  bool RemoveComponent() {
    if (T* t = GetComponent<T>()) {
      RemoveComponent(*t);
      return true;
    }
    return false;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Event delivery to the live behaviours of this object.
  void SendPointerDown(const PointerEvent& e);
  void SendPointerDrag(const PointerEvent& e);
  void SendPointerUp(const PointerEvent& e);
  void SendTriggerEnter(Object& other);

 private:
  friend class Scene;
  friend class Transform;

  void RefreshActiveInHierarchy(bool parentActive);
  void ActivateComponents(Component& c);
  void CollectGarbage();  // frees removed components

  // What the frame reads of thousands of objects (under which parent, whether it is active,
  // where it stands, its tag) comes first, within the lines that a prefetch of the object brings.
  Object* parent_ = nullptr;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyPending_ = false;
  bool hasRemovedComponents_ = false;
  Transform transform_{*this};
  std::string tag_ = "Untagged";
  std::string name_;
  Scene* scene_;
  std::vector<std::unique_ptr<Object>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  LifeToken life_;
};

}  // namespace engine
