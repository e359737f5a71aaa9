// Places the glyphs of a text in a rectangle: lines broken at '\n' (and at spaces when wrapping),
// kerned, each line aligned left, centred or right, and the block of lines aligned top, middle
// or bottom. Centred and right-aligned lines are placed by their visible glyphs, so spaces at
// the ends of a line do not move it. The result is quads in the rectangle's units, ready to draw.
#pragma once

#include <glm/vec2.hpp>
#include <string_view>
#include <vector>

#include "engine/ui/Label.h"
#include "engine/ui/Rect.h"

namespace engine {

class FontAtlas;

struct PlacedGlyph {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};
  glm::vec2 uvMin{0.0f};
  glm::vec2 uvMax{0.0f};
};

struct TextLayoutOptions {
  Rect box;            // where the text goes, y up
  float scale = 1.0f;  // box units per atlas pixel
  HorizontalAlign horizontal = HorizontalAlign::Centre;
  VerticalAlign vertical = VerticalAlign::Middle;
  bool wrap = false;  // also break lines at spaces to stay within the box's width
  bool snap = false;  // put line starts and baselines on whole units (crisp text on a screen)
};

struct TextLayout {
  std::vector<PlacedGlyph> glyphs;  // visible glyphs only (no quads for spaces)
  std::vector<float> lineWidths;    // pen advance of each line, box units
  std::vector<float> baselines;     // y of each line's baseline, box units
  glm::vec2 size{0.0f};             // the block: widest line by the height of all lines
};

// Unicode code points of UTF-8 text; a malformed byte becomes U+FFFD.
std::vector<uint32_t> DecodeUtf8(std::string_view text);
// The pen advance of one line of text, atlas pixels, kerning included.
float MeasureLine(const FontAtlas& atlas, std::string_view text);
TextLayout LayOutText(const FontAtlas& atlas, std::string_view text, const TextLayoutOptions& options);

}  // namespace engine
