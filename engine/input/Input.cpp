/*
 * Collects pointer events into per-pointer state that holds for one frame: down lasts while the
 * pointer is held, while pressed, released and the movement are cleared by EndFrame. EndFrame must
 * therefore come after whatever reads that state.
 */
#include "engine/input/Input.h"

#include <algorithm>

#include "engine/core/Object.h"

namespace engine {

// Adding another pointer may move the list's storage, so the reference must not be kept.
Input::Pointer& Input::Touch(int id) {
  for (auto& p : pointers_) {
    if (p.id == id) return p;
  }
  pointers_.push_back(Pointer{});
  pointers_.back().id = id;
  return pointers_.back();
}

const Input::Pointer* Input::Find(int id) const {
  for (const auto& p : pointers_) {
    if (p.id == id) return &p;
  }
  return nullptr;
}

void Input::PointerDown(int id, glm::vec2 position) {
  Pointer& p = Touch(id);
  // A repeated down for a held pointer is ignored, so it cannot start a second press.
  if (p.down) return;
  p.down = true;
  p.pressed = true;
  p.delta = glm::vec2(0.0f);
  p.position = position;
  p.forced = false;
  p.forcedTarget.reset();
}

void Input::PointerMove(int id, glm::vec2 position) {
  for (auto& p : pointers_) {
    if (p.id == id && p.down) {
      // Adds up between frames: moves from 10 to 13 to 18 give a delta of 8.
      p.delta += position - p.position;
      p.position = position;
    }
  }
}

void Input::PointerUp(int id, glm::vec2 position) {
  for (auto& p : pointers_) {
    if (p.id != id || !p.down) continue;
    p.position = position;
    if (p.pressed) {
      pendingUps_.push_back(id);  // let the press be seen this frame, the release the next
    } else {
      p.down = false;
      p.released = true;
    }
  }
}

void Input::PointerDownOn(int id, Object& target) {
  Pointer& p = Touch(id);
  p.down = true;
  p.pressed = true;
  p.delta = glm::vec2(0.0f);
  p.forced = true;
  p.forcedTarget = Ref<Object>(&target);
}

void Input::PointerUpOn(int id) {
  for (auto& p : pointers_) {
    if (p.id == id && p.down) {
      p.down = false;
      p.released = true;
    }
  }
}

void Input::BeginFrame() {
  backDown_ = backPending_;
  backPending_ = false;
}

void Input::EndFrame() {
  // Must come before the delayed releases below, or those pointers would be dropped before anyone
  // saw the release.
  std::erase_if(pointers_, [](const Pointer& p) { return !p.down; });
  for (auto& p : pointers_) {
    p.pressed = false;
    p.released = false;
    p.delta = glm::vec2(0.0f);
  }
  for (int id : pendingUps_) {
    for (auto& p : pointers_) {
      if (p.id == id && p.down) {
        p.down = false;
        // Set after the flags were cleared, so it lasts through the next frame; the EndFrame after
        // that removes the pointer.
        p.released = true;
      }
    }
  }
  pendingUps_.clear();
  backDown_ = false;
}

}  // namespace engine
