// A text label: a widget's text, or the text of a 3D text mesh in the world.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {

class Label : public Cloneable<Label> {
 public:
  Label() = default;
  explicit Label(std::string text) : text_(std::move(text)) {}

  const std::string& text() const { return text_; }
  void setText(std::string text) { text_ = std::move(text); }

 private:
  std::string text_;
};

}  // namespace engine
