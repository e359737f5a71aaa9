#include "engine/render/SightBadges.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Object.h"
#include "engine/render/PictureLibrary.h"
#include "engine/render/QuadList.h"
#include "engine/render/Sight.h"
#include "engine/render/WidgetPainter.h"
#include "engine/ui/TextMesh.h"

namespace engine {
namespace {
// At 720 pixels high: the disc's radius for something near, and how far in from the edge the
// arrow's tip stays.
constexpr float kRadius = 30.0f;
constexpr float kEdgeGap = 8.0f;
// Nearer is bigger: full size up to this far from the camera, then smaller down to the least.
constexpr float kFullSizeWithin = 60.0f;
constexpr float kLeastSizeAt = 220.0f;
constexpr float kLeastSize = 0.6f;
constexpr glm::vec4 kRim{1.0f, 1.0f, 1.0f, 1.0f};
// The badge's parts, in disc radii: the white rim round the disc, and the arrow, its middle this
// far out from the disc's centre and half this wide.
constexpr float kRimScale = 1.12f;
constexpr float kArrowOut = 1.2f;
constexpr float kArrowHalf = 0.78f;
// Sliding along an edge to a free place, in steps of this share of the disc's radius.
constexpr float kSlideStep = 0.25f;

// How far a point lies from a rectangle (0 inside it).
float DistanceTo(const Rect& r, glm::vec2 p) { return glm::length(p - glm::clamp(p, r.min, r.max())); }

QuadTexture PictureTexture(const Picture* p) { return {QuadTexture::Kind::Picture, p}; }
}  // namespace

SightMark SightMarkOf(const Object& object, const KeepInSight& mark, glm::vec3 at) {
  SightMark m;
  m.at = at;
  m.edgeBadge = mark.edgeBadge;
  m.colour = mark.colour;
  m.group = mark.badgeGroup;
  if (!mark.picture.empty()) m.icon = PictureLibrary::Find(mark.picture);
  if (mark.showsText) {
    if (const TextMesh* text = object.GetComponentInChildren<TextMesh>()) m.text = text->text();
  }
  return m;
}

std::optional<BadgePlace> PlaceBadge(glm::vec3 at, const glm::mat4& viewProjection, glm::vec3 eye, glm::vec2 screen) {
  if (!(screen.x > 0.0f && screen.y > 0.0f)) return std::nullopt;
  const glm::vec4 clip = viewProjection * glm::vec4(at, 1.0f);
  glm::vec2 d;
  if (clip.w > 1e-4f) {
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    if (std::abs(ndc.x) <= 1.0f && std::abs(ndc.y) <= 1.0f) return std::nullopt;
    d = ndc * screen * 0.5f;
  } else {
    // Behind the camera: the way it lies from the view's axis, without the division by a
    // negative depth that would turn it round.
    d = glm::vec2(clip) * screen * 0.5f;
  }
  if (glm::length(d) < 1e-4f) d = {0.0f, -1.0f};
  const float pixels = screen.y / 720.0f;
  const float distance = glm::length(at - eye);
  const float near = std::clamp((distance - kFullSizeWithin) / (kLeastSizeAt - kFullSizeWithin), 0.0f, 1.0f);
  BadgePlace p;
  p.radius = kRadius * pixels * (1.0f - (1.0f - kLeastSize) * near);
  p.pointing = glm::normalize(d);
  // From the middle of the screen towards the point, as far as the edge lets the whole badge go.
  const glm::vec2 half = screen * 0.5f - glm::vec2(p.radius * 1.7f + kEdgeGap * pixels);
  const float tx = std::abs(p.pointing.x) > 1e-6f ? half.x / std::abs(p.pointing.x) : 1e9f;
  const float ty = std::abs(p.pointing.y) > 1e-6f ? half.y / std::abs(p.pointing.y) : 1e9f;
  p.centre = screen * 0.5f + p.pointing * std::max(0.0f, std::min(tx, ty));
  p.onSide = tx <= ty;
  return p;
}

bool BadgeTouches(const BadgePlace& place, const Rect& area, float gap) {
  const float r = place.radius;
  return DistanceTo(area, place.centre) < r * kRimScale + gap ||
         DistanceTo(area, place.centre + place.pointing * (r * kArrowOut)) < r * kArrowHalf + gap;
}

void SpreadBadges(std::vector<BadgePlace>& places, glm::vec2 screen, const std::vector<Rect>& keepOut) {
  const float gap = kEdgeGap * screen.y / 720.0f;
  const auto free = [&](const BadgePlace& a, size_t upTo) {
    for (size_t j = 0; j < upTo; ++j) {
      if (places[j].shown && glm::length(a.centre - places[j].centre) < (a.radius + places[j].radius) * 1.15f + gap) return false;
    }
    for (const Rect& area : keepOut) {
      if (BadgeTouches(a, area, gap)) return false;
    }
    return true;
  };
  for (size_t i = 0; i < places.size(); ++i) {
    BadgePlace& p = places[i];
    if (free(p, i)) continue;
    // Along the edge, the nearest free place, towards the edge's middle first at equal distance.
    const int axis = p.onSide ? 1 : 0;
    const float towards = p.centre[axis] > screen[axis] * 0.5f ? -1.0f : 1.0f;
    const float lo = p.radius * 1.7f + gap, hi = screen[axis] - lo;
    const float step = std::max(p.radius * kSlideStep, 1.0f);
    const glm::vec2 from = p.centre;
    bool placed = false, onEdge = true;
    for (float shift = step; !placed && onEdge; shift += step) {
      onEdge = false;
      for (const float way : {towards, -towards}) {
        const float at = from[axis] + way * shift;
        if (at < lo || at > hi) continue;
        onEdge = true;
        BadgePlace moved = p;
        moved.centre[axis] = at;
        if (free(moved, i)) {
          p = moved;
          placed = true;
          break;
        }
      }
    }
    if (!placed) p.shown = false;
  }
}

std::vector<BadgePlace> PaintSightBadges(const std::vector<SightMark>& marks, const glm::mat4& viewProjection,
                                         glm::vec3 eye, glm::vec2 screen, const std::vector<Rect>& keepOut,
                                         WidgetPainter& painter, QuadList& out) {
  const Picture* circle = PictureLibrary::Find("Circle");
  const Picture* arrow = PictureLibrary::Find("ArrowRight");
  // Where each badge goes, nearest first, so that the nearest keep their places when they crowd.
  std::vector<std::pair<const SightMark*, BadgePlace>> shown;
  for (size_t i = 0; i < marks.size(); ++i) {
    const SightMark& m = marks[i];
    if (!m.edgeBadge) continue;
    const auto place = PlaceBadge(m.at, viewProjection, eye, screen);
    if (!place) continue;
    if (!m.group.empty()) {
      // Only the nearest of its group that is off the screen.
      const float mine = glm::length(m.at - eye);
      bool nearer = false;
      for (size_t j = 0; j < marks.size() && !nearer; ++j) {
        const SightMark& o = marks[j];
        if (j == i || o.group != m.group || !o.edgeBadge) continue;
        const float theirs = glm::length(o.at - eye);
        if ((theirs < mine || (theirs == mine && j < i)) && PlaceBadge(o.at, viewProjection, eye, screen)) nearer = true;
      }
      if (nearer) continue;
    }
    shown.emplace_back(&m, *place);
  }
  std::stable_sort(shown.begin(), shown.end(), [&](const auto& a, const auto& b) {
    return glm::length(a.first->at - eye) < glm::length(b.first->at - eye);
  });
  std::vector<BadgePlace> places;
  places.reserve(shown.size());
  for (const auto& [m, place] : shown) places.push_back(place);
  SpreadBadges(places, screen, keepOut);

  std::vector<BadgePlace> drawn;
  for (size_t i = 0; i < shown.size(); ++i) {
    const SightMark& m = *shown[i].first;
    const BadgePlace* place = &places[i];
    if (!place->shown) continue;
    drawn.push_back(*place);
    const float r = place->radius;
    const glm::vec2 c = place->centre;
    auto square = [](glm::vec2 centre, float half) { return Rect{centre - glm::vec2(half), glm::vec2(2.0f * half)}; };
    // The arrow first, half under the disc, its tip out towards the thing.
    const float angle = std::atan2(place->pointing.y, place->pointing.x);
    const glm::mat4 turn =
        glm::rotate(glm::translate(glm::mat4(1.0f), glm::vec3(c + place->pointing * (r * kArrowOut), 0.0f)), angle,
                    glm::vec3(0, 0, 1));
    out.Add(turn, square({0, 0}, r * kArrowHalf), kRim, PictureTexture(arrow));
    out.Add(turn, square({0, 0}, r * 0.62f), m.colour, PictureTexture(arrow));
    out.Add(glm::mat4(1.0f), square(c, r * kRimScale), kRim, PictureTexture(circle));
    out.Add(glm::mat4(1.0f), square(c, r), m.colour, PictureTexture(circle));
    if (!m.text.empty()) {
      // In steps of a few pixels, so that badges at many distances share a few baked sizes.
      const float size = std::max(3.0f, std::round(r * 1.1f / 3.0f) * 3.0f);
      Label label(m.text, size, kRim);
      label.bold = true;
      painter.PaintText(out, glm::mat4(1.0f), square(c, r), label, size, 1.0f, true);
    } else if (m.icon) {
      out.Add(glm::mat4(1.0f), square(c, r * 0.62f), kRim, PictureTexture(m.icon));
    }
  }
  return drawn;
}

}  // namespace engine
