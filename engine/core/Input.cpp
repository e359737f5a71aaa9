/*
 * Keeps the current frame's pointers and turns presses, moves and lifts into edges that last one
 * frame. BeginFrame drops orphaned pointers and latches the back key; EndFrame clears the edges,
 * then applies the lifts that were held back. A pointer whose capturing object has gone is hidden
 * from Find and ignores moves and lifts, and a new press may take over its id.
 */
#include "engine/core/Input.h"

#include <algorithm>

#include "engine/core/Object.h"

namespace engine {
namespace {
// Held on an object that has gone: as good as lifted.
bool Orphaned(const Input::Pointer& p) { return p.captured && !p.capturedBy; }
}  // namespace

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
    if (p.id == id && !Orphaned(p)) return &p;
  }
  return nullptr;
}

void Input::PointerDown(int id, glm::vec2 position) {
  Pointer& p = Touch(id);
  // A repeated down for a pointer still held must not restart its press or drop its capture.
  if (p.down && !Orphaned(p)) return;
  p.down = true;
  p.pressed = true;
  p.delta = glm::vec2(0.0f);
  p.position = position;
  p.forced = false;
  p.forcedTarget.reset();
  p.captured = false;
  p.capturedBy.reset();
}

void Input::PointerMove(int id, glm::vec2 position) {
  for (auto& p : pointers_) {
    if (p.id == id && p.down && !Orphaned(p)) {
      // Adds up over several moves in a frame: from x 10 to 14 to 20 gives a delta of 10.
      p.delta += position - p.position;
      p.position = position;
    }
  }
}

void Input::PointerUp(int id, glm::vec2 position) {
  for (auto& p : pointers_) {
    if (p.id != id || !p.down || Orphaned(p)) continue;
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
  // The position is left as it was, since the target decides where this press lands.
  p.forcedTarget = Ref<Object>(&target);
  p.captured = false;
  p.capturedBy.reset();
}

void Input::Capture(int id, Object& target) {
  for (auto& p : pointers_) {
    if (p.id == id && p.down) {
      p.captured = true;
      p.capturedBy = Ref<Object>(&target);
    }
  }
}

void Input::PointerUpOn(int id) {
  for (auto& p : pointers_) {
    if (p.id == id && p.down && !Orphaned(p)) {
      p.down = false;
      p.released = true;
    }
  }
}

void Input::BeginFrame() {
  // A pointer held on an object that has gone is freed rather than left down with nobody to
  // answer it.
  std::erase_if(pointers_, [](const Pointer& p) { return Orphaned(p) && !p.pressed; });
  backDown_ = backPending_;
  backPending_ = false;
}

void Input::EndFrame() {
  // Held-back lifts are still down here, so they survive this sweep.
  std::erase_if(pointers_, [](const Pointer& p) { return !p.down; });
  for (auto& p : pointers_) {
    p.pressed = false;
    p.released = false;
    p.delta = glm::vec2(0.0f);
  }
  // This must follow the clearing loop, or the released flag would be wiped before the next frame
  // could see it. The next EndFrame then erases the pointer.
  for (int id : pendingUps_) {
    for (auto& p : pointers_) {
      if (p.id == id && p.down) {
        p.down = false;
        p.released = true;
      }
    }
  }
  pendingUps_.clear();
  backDown_ = false;
}

}  // namespace engine
