// Pointers on widgets. The scene's UiSystem is the pointer layer of its canvases, above the
// world's colliders: a press lands on the topmost widget under it that takes pointers, and only
// a press that finds none goes on to the world.
//
// Taking pointers: a Button, an object with a Behaviour, or an Image with raycastTarget, active
// in the hierarchy, under an active canvas, and never the canvas's own object. Overlay canvases
// lie over world-space ones; within each, later in scene order is on top (the draw order).
// A press on a widget with no Button or Behaviour of its own (a joystick's knob, a button's
// icon) goes to the nearest ancestor below the canvas that has one, or else is swallowed.
// Events carry the canvas's camera (nullptr for an overlay).
#pragma once

#include <functional>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/SceneSystem.h"
#include "engine/input/InputSystem.h"

namespace engine {

class Canvas;
class RectTransform;
class Scene;

class UiSystem : public SceneSystem, public PointerLayer {
 public:
  static constexpr int kPriority = 10;  // world objects pick at 0

  // Registers itself with the scene's InputSystem.
  explicit UiSystem(Scene& scene);

  int priority() const override { return kPriority; }
  Object* Hit(glm::vec2 screen, const Camera** camera) override;
  bool Owns(const Object& object) const override;  // it has a RectTransform or a Button
  void Press(Object& target, const PointerEvent& e) override;
  void Drag(Object& target, const PointerEvent& e) override;
  void Release(Object& target, const PointerEvent& e) override;

  // Every widget active in the hierarchy under an active canvas, in draw order (scene order,
  // later on top), with its canvas. The canvas's own RectTransform, if any, is included.
  static void ForEachWidget(const Scene& scene, const std::function<void(RectTransform&, Canvas&)>& visit);
  // Whether an object catches pointers by itself (before the canvas and activity checks).
  static bool TakesPointers(const Object& object);

 private:
  friend class Canvas;
  Scene& scene_;
  std::vector<Canvas*> canvases_;  // every canvas of the scene: widgets live under them only
};

}  // namespace engine
