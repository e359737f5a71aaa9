// A text label: a widget's text, or (as TextMesh) the text of a 3D text mesh in the world.
#pragma once

#include <string>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace engine {

enum class HorizontalAlign { Left, Centre, Right };
enum class VerticalAlign { Top, Middle, Bottom };

class Label : public Cloneable<Label> {
 public:
  static constexpr float kDefaultFontSize = 32.0f;

  Label() = default;
  explicit Label(std::string text) : text_(std::move(text)) {}
  Label(std::string text, float size, glm::vec4 rgba) : fontSize(size), colour(rgba), text_(std::move(text)) {}

  const std::string& text() const { return text_; }
  void setText(std::string text) { text_ = std::move(text); }

  // Height of a line in canvas units (pixels at the 1280x720 reference).
  float fontSize = kDefaultFontSize;
  glm::vec4 colour{0.1f, 0.1f, 0.1f, 1.0f};  // RGBA in [0, 1]
  // Where the block of lines sits in the widget's rectangle; lines are broken only at '\n'
  // unless `wrap` breaks them at the rectangle's width too.
  HorizontalAlign horizontal = HorizontalAlign::Centre;
  VerticalAlign vertical = VerticalAlign::Middle;
  bool wrap = false;
  bool bold = false;
  // A dark rim around the glyphs keeps a label readable over the city.
  bool outline = false;
  glm::vec4 outlineColour{0.0f, 0.0f, 0.0f, 1.0f};

 private:
  std::string text_;
};

}  // namespace engine
