// The look the engine's own overlays share (the pause panel, the offline ads): a dark veil over
// the game, a cream card, an orange accent, ink and white text.
#pragma once

#include <string>
#include <utility>

#include <glm/vec4.hpp>

#include "engine/ui/Label.h"

namespace engine::overlay {

inline constexpr glm::vec4 kCard{0.99f, 0.97f, 0.9f, 1.0f};
inline constexpr glm::vec4 kAccent{0.98f, 0.55f, 0.18f, 1.0f};
inline constexpr glm::vec4 kDim{0.45f, 0.47f, 0.52f, 1.0f};  // a button that does not answer yet
inline constexpr glm::vec4 kInk{0.12f, 0.13f, 0.18f, 1.0f};
inline constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// The veil over the game, as opaque as asked.
inline constexpr glm::vec4 Veil(float opacity) { return {0.05f, 0.06f, 0.1f, opacity}; }

// A label to paint, in the default size (the painter scales it), centred unless told otherwise.
inline Label Text(std::string text, glm::vec4 colour, bool bold, HorizontalAlign h = HorizontalAlign::Centre) {
  Label l(std::move(text), Label::kDefaultFontSize, colour);
  l.bold = bold;
  l.horizontal = h;
  return l;
}

}  // namespace engine::overlay
