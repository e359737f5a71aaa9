// Raw input of the current frame, fed by the front end (SDL events, or the console's scripted
// pointers) before the frame runs, and read by the scene's input dispatch and by behaviours.
#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Ref.h"

namespace engine {

class Object;

class Input {
 public:
  struct Pointer {
    int id = 0;
    glm::vec2 position{0.0f};  // pixels from the bottom-left corner
    glm::vec2 delta{0.0f};     // movement since the last frame
    bool down = false;         // held now
    bool pressed = false;      // went down this frame
    bool released = false;     // went up this frame
    // A scripted pointer acts on this object itself, wherever it stands on or off the screen.
    Ref<Object> forcedTarget;
    bool forced = false;
    // The object that took the press. When it goes (with its scene, say) the pointer is freed:
    // nothing is left holding it, and the next press starts afresh.
    Ref<Object> capturedBy;
    bool captured = false;
  };

  // Front-end side. A pointer that goes down and up within one frame still presses first.
  void PointerDown(int id, glm::vec2 position);
  void PointerMove(int id, glm::vec2 position);
  void PointerUp(int id, glm::vec2 position);
  void PointerDownOn(int id, Object& target);  // the console's tap and press
  void PointerUpOn(int id);
  void BackKey() { backPending_ = true; }
  // Dispatch side: the object a press landed on.
  void Capture(int id, Object& target);

  // Behaviour side.
  const std::vector<Pointer>& pointers() const { return pointers_; }
  const Pointer* Find(int id) const;
  // The hardware back key went down in this frame.
  bool backKeyDown() const { return backDown_; }

  // Engine side: BeginFrame latches what arrived since the last frame; EndFrame forgets edges
  // and pointers that went up.
  void BeginFrame();
  void EndFrame();

 private:
  Pointer& Touch(int id);
  std::vector<Pointer> pointers_;
  std::vector<int> pendingUps_;  // went up before they could be seen down
  bool backPending_ = false;
  bool backDown_ = false;
};

}  // namespace engine
