/*
 * Turns the frame's pointer states into press, drag and release calls on objects. A press looks
 * through the layers from the highest priority down and records a capture; later events for that
 * pointer follow the capture without picking again. Layers are held as plain pointers, so each
 * must be removed before it is destroyed.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace engine {

void InputSystem::AddLayer(PointerLayer& layer) {
  layers_.push_back(&layer);
  // A stable sort keeps layers of equal priority in the order they were added.
  std::stable_sort(layers_.begin(), layers_.end(),
                   [](const PointerLayer* a, const PointerLayer* b) { return a->priority() > b->priority(); });
}

void InputSystem::RemoveLayer(PointerLayer& layer) {
  std::erase(layers_, &layer);
  // Captures point at the layer too, so they go with it; a pointer still held then gets no further
  // drag or release.
  std::erase_if(captures_, [&](const Capture& c) { return c.layer == &layer; });
}

PointerLayer* InputSystem::LayerFor(const Object& o) const {
  for (PointerLayer* l : layers_) {
    if (l->Owns(o)) return l;
  }
  return nullptr;
}

void InputSystem::DispatchInput() {
  Input& input = scene_.engine().input();
  // Copy: a callback may feed new input (it lands in the next frame's dispatch).
  const std::vector<Input::Pointer> pointers = input.pointers();
  for (const Input::Pointer& p : pointers) {
    PointerEvent e;
    e.pointerId = p.id;
    e.position = p.position;
    e.delta = p.delta;
    if (p.pressed) {
      // Drops any capture left from an earlier press with this id, which the search below would
      // find first.
      std::erase_if(captures_, [&](const Capture& c) { return c.pointerId == p.id; });
      Object* target = nullptr;
      PointerLayer* layer = nullptr;
      const Camera* camera = nullptr;
      if (p.forced) {
        target = p.forcedTarget.get();
        layer = target ? LayerFor(*target) : nullptr;
        // A full-screen overlay still has the last word.
        for (PointerLayer* l : layers_) {
          // A blocking layer above the target's own cancels the tap. The walk ends at the target's
          // layer, so blockers beneath it have no effect.
          if (l->Blocks() && l != layer) target = nullptr;
          if (l->Blocks() || l == layer) break;
        }
      } else {
        for (PointerLayer* l : layers_) {
          // Asked before Blocks, so a blocking layer can still receive presses on its own objects.
          if (Object* hit = l->Hit(p.position, &camera)) {
            target = hit;
            layer = l;
            break;
          }
          if (l->Blocks()) break;
        }
      }
      if (target && layer && target->activeInHierarchy()) {
        e.camera = camera;
        // Recorded before Press runs, so a callback that removes the layer also clears this
        // capture.
        captures_.push_back(Capture{p.id, Ref<Object>(target), layer, camera});
        input.Capture(p.id, *target);
        layer->Press(*target, e);
      }
      // A press and its release in one frame (a quick tap between two frames) come as two frames.
      continue;
    }
    auto it = std::find_if(captures_.begin(), captures_.end(), [&](const Capture& c) { return c.pointerId == p.id; });
    if (it == captures_.end()) continue;
    // A copy, because the erase below and the callbacks can change the list.
    Capture c = *it;
    e.camera = c.camera;
    Object* target = c.target.get();
    // Comes before the target check, so the capture ends even if its object is gone or inactive.
    if (p.released) captures_.erase(it);
    if (!target || !target->activeInHierarchy()) continue;
    if (p.released) {
      c.layer->Release(*target, e);
    } else if (p.down) {
      c.layer->Drag(*target, e);
    }
  }
}

}  // namespace engine
