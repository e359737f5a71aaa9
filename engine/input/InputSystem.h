// Dispatches pointers to what they touch, once a frame after the physics steps: widgets before
// world objects. A press picks its target through the layers; drags follow every frame while the
// pointer is held, and the release goes to the object where the press began.
#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneSystem.h"

namespace engine {

class Object;
class Scene;

// Something pointers can land on: the widgets of the canvas, or the colliders of the world.
class PointerLayer {
 public:
  virtual ~PointerLayer() = default;
  // Layers of higher priority pick first (widgets over world objects, an ad overlay over both).
  virtual int priority() const = 0;
  // The object under a screen point and the camera it was seen through, or nullptr.
  virtual Object* Hit(glm::vec2 screen, const Camera** camera) = 0;
  // Whether events for this object go through this layer (a scripted tap names the object).
  virtual bool Owns(const Object& object) const = 0;
  // A layer that swallows every pointer while it is up (a full-screen overlay).
  virtual bool Blocks() const { return false; }
  // Delivery; the default sends the object's behaviours their pointer callbacks.
  virtual void Press(Object& target, const PointerEvent& e) { target.SendPointerDown(e); }
  virtual void Drag(Object& target, const PointerEvent& e) { target.SendPointerDrag(e); }
  virtual void Release(Object& target, const PointerEvent& e) { target.SendPointerUp(e); }
};

class InputSystem : public SceneSystem {
 public:
  explicit InputSystem(Scene& scene) : scene_(scene) {}
  int order() const override { return -100; }

  void AddLayer(PointerLayer& layer);
  void RemoveLayer(PointerLayer& layer);
  void DispatchInput() override;

 private:
  struct Capture {
    int pointerId;
    Ref<Object> target;
    PointerLayer* layer;
    const Camera* camera;
  };
  PointerLayer* LayerFor(const Object& o) const;
  Scene& scene_;
  std::vector<PointerLayer*> layers_;  // by falling priority
  std::vector<Capture> captures_;
};

}  // namespace engine
