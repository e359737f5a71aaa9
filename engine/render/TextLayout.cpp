#include "engine/render/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/render/FontAtlas.h"

namespace engine {
namespace {
constexpr uint32_t kReplacement = 0xFFFD;

float LineAdvance(const FontAtlas& atlas, const std::vector<uint32_t>& cps, size_t begin, size_t end) {
  float x = 0.0f;
  for (size_t i = begin; i < end; ++i) {
    if (i > begin) x += atlas.Kerning(cps[i - 1], cps[i]);
    x += atlas.Find(cps[i]).advance;
  }
  return x;
}

struct Line {
  size_t begin, end;  // code point range, without the break itself
};

// Breaks at '\n'; with a width limit, also at the last space that keeps a line within it. A
// single word wider than the limit stays whole on its own line rather than being cut.
std::vector<Line> BreakLines(const FontAtlas& atlas, const std::vector<uint32_t>& cps, float maxWidth) {
  std::vector<Line> lines;
  size_t start = 0;
  for (size_t i = 0; i <= cps.size(); ++i) {
    if (i < cps.size() && cps[i] != '\n') continue;
    size_t begin = start;
    while (maxWidth > 0.0f && LineAdvance(atlas, cps, begin, i) > maxWidth) {
      size_t cut = i;
      while (cut > begin && (cps[cut - 1] != ' ' || LineAdvance(atlas, cps, begin, cut - 1) > maxWidth)) --cut;
      if (cut == begin) {
        // No space fits: break after the first word instead.
        cut = begin;
        while (cut < i && cps[cut] != ' ') ++cut;
        if (cut == i) break;
        ++cut;
      }
      size_t end = cut;
      while (end > begin && cps[end - 1] == ' ') --end;  // the breaking spaces do not count
      lines.push_back({begin, end});
      begin = cut;
      while (begin < i && cps[begin] == ' ') ++begin;
    }
    lines.push_back({begin, i});
    start = i + 1;
  }
  return lines;
}
}  // namespace

std::vector<uint32_t> DecodeUtf8(std::string_view text) {
  std::vector<uint32_t> out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    int extra = 0;
    uint32_t cp = 0;
    if (c < 0x80) {
      cp = c;
    } else if ((c & 0xE0) == 0xC0) {
      extra = 1, cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2, cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3, cp = c & 0x07;
    } else {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      const size_t at = i + static_cast<size_t>(k);
      if (at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (static_cast<unsigned char>(text[at]) & 0x3F);
    }
    if (!ok) {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

float MeasureLine(const FontAtlas& atlas, std::string_view text) {
  const auto cps = DecodeUtf8(text);
  return LineAdvance(atlas, cps, 0, cps.size());
}

TextLayout LayOutText(const FontAtlas& atlas, std::string_view text, const TextLayoutOptions& o) {
  TextLayout out;
  std::vector<uint32_t> cps = DecodeUtf8(text);
  for (uint32_t& cp : cps) {
    if (cp == '\t') cp = ' ';
    if (cp == '\r') cp = ' ';
  }
  const float s = o.scale > 0.0f && std::isfinite(o.scale) ? o.scale : 1.0f;
  const float maxWidth = o.wrap && o.box.width() > 0.0f ? o.box.width() / s : 0.0f;
  const std::vector<Line> lines = BreakLines(atlas, cps, maxWidth);

  const float ascent = atlas.ascent() * s, descent = atlas.descent() * s, advance = atlas.lineAdvance() * s;
  const float blockHeight = static_cast<float>(lines.size() - 1) * advance + ascent + descent;
  float top = 0.0f;
  switch (o.vertical) {
    case VerticalAlign::Top:
      top = o.box.max().y;
      break;
    case VerticalAlign::Middle:
      top = o.box.centre().y + blockHeight * 0.5f;
      break;
    case VerticalAlign::Bottom:
      top = o.box.min.y + blockHeight;
      break;
  }
  auto snap = [&](float v) { return o.snap ? std::round(v) : v; };

  float widest = 0.0f;
  std::vector<PlacedGlyph> line;  // one line's glyphs, from its pen start at x = 0
  for (size_t li = 0; li < lines.size(); ++li) {
    const Line& range = lines[li];
    line.clear();
    float pen = 0.0f;  // atlas pixels from the line's start
    for (size_t i = range.begin; i < range.end; ++i) {
      if (i > range.begin) pen += atlas.Kerning(cps[i - 1], cps[i]);
      const Glyph& g = atlas.Find(cps[i]);
      if (g.max.x > g.min.x && g.max.y > g.min.y) {
        line.push_back(PlacedGlyph{{(pen + g.min.x) * s, g.min.y * s}, {(pen + g.max.x) * s, g.max.y * s}, g.uvMin, g.uvMax});
      }
      pen += g.advance;
    }
    const float width = pen * s;
    widest = std::max(widest, width);
    // Centred and right-aligned lines go by their ink, so that a space at either end of a line
    // (" Start") or a glyph's side bearing does not push it off its place.
    float inkLo = 0.0f, inkHi = width;
    if (!line.empty()) inkLo = line.front().min.x, inkHi = line.back().max.x;
    for (const PlacedGlyph& g : line) inkLo = std::min(inkLo, g.min.x), inkHi = std::max(inkHi, g.max.x);
    float x = o.box.min.x;
    if (o.horizontal == HorizontalAlign::Centre) x = o.box.centre().x - (inkLo + inkHi) * 0.5f;
    if (o.horizontal == HorizontalAlign::Right) x = o.box.max().x - inkHi;
    x = snap(x);
    const float baseline = snap(top - ascent - static_cast<float>(li) * advance);
    out.lineWidths.push_back(width);
    out.baselines.push_back(baseline);
    const glm::vec2 origin(x, baseline);
    for (const PlacedGlyph& g : line) out.glyphs.push_back(PlacedGlyph{origin + g.min, origin + g.max, g.uvMin, g.uvMax});
  }
  out.size = {widest, blockHeight};
  return out;
}

}  // namespace engine
