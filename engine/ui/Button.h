// A button: a click runs the operation bound to it in the scene data. A click is a press on the
// button followed by the release of that pointer inside its rectangle; a scripted tap on the
// button always clicks. Its look comes from an Image (and Label) on the same object, tinted
// while held or while it does not take clicks.
#pragma once

#include <functional>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace engine {

class Button : public Cloneable<Button> {
 public:
  Button() = default;
  explicit Button(std::function<void()> click) : onClick(std::move(click)) {}

  std::function<void()> onClick;
  // False: the button still catches pointers but does not click.
  bool interactable = true;
  glm::vec4 pressedTint{0.78f, 0.78f, 0.78f, 1.0f};
  glm::vec4 disabledTint{0.6f, 0.6f, 0.6f, 0.5f};

  // A pointer went down on it and has not gone up yet.
  bool held() const { return !holders_.empty(); }
  // The tint the renderer multiplies the button's image by.
  glm::vec4 tint() const;
  // Runs onClick when interactable (what a completed click does).
  void Click();

  void OnDisable() override { holders_.clear(); }

 private:
  friend class UiSystem;
  std::vector<int> holders_;  // ids of the pointers holding it down
};

}  // namespace engine
