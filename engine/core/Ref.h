// A weak reference to a scene object or a component: it reads as null once its target is gone
// (destroyed, or dropped with its scene), so a stale reference never dangles.
#pragma once

#include <memory>

namespace engine {

// Carried by everything a Ref can point at; it expires when its owner is destroyed.
class LifeToken {
 public:
  LifeToken() : token_(std::make_shared<char>(0)) {}
  // A copy is a new thing with a life of its own.
  LifeToken(const LifeToken&) : LifeToken() {}
  LifeToken& operator=(const LifeToken&) { return *this; }

  std::weak_ptr<const char> watch() const { return token_; }
  // Every Ref to the owner reads as null from now on.
  void expire() { token_.reset(); }

 private:
  std::shared_ptr<char> token_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) {
    if (target) {
      ptr_ = target;
      life_ = target->lifeToken().watch();
    }
  }

  T* get() const { return life_.expired() ? nullptr : ptr_; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  void reset() { *this = Ref(); }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<const char> life_;
};

}  // namespace engine
