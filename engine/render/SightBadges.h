// Badges at the screen's edge for what is kept in sight but lies off the screen: a disc in the
// thing's colour with its icon (or its text, a bomb's count) and an arrow pointing the way,
// smaller the farther away it is.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/Rect.h"

namespace engine {

class KeepInSight;
class Object;
class QuadList;
class WidgetPainter;
struct Picture;

struct SightMark {
  glm::vec3 at{0.0f};  // the point kept in view, in the world
  bool edgeBadge = true;
  glm::vec4 colour{1.0f};
  const Picture* icon = nullptr;
  std::string text;
  std::string group;
};

// The mark of `object` as drawn this frame, its point at `at`.
SightMark SightMarkOf(const Object& object, const KeepInSight& mark, glm::vec3 at);

// Where a badge for a point goes, in screen pixels (origin bottom left), and which way its arrow
// points (a unit vector); nothing for a point on the screen.
struct BadgePlace {
  glm::vec2 centre{0.0f};
  glm::vec2 pointing{1.0f, 0.0f};
  float radius = 0.0f;
  bool onSide = false;  // against the left or right edge (else the top or bottom one)
  bool shown = true;    // false for a badge that found no room on its edge
};
std::optional<BadgePlace> PlaceBadge(glm::vec3 at, const glm::mat4& viewProjection, glm::vec3 eye, glm::vec2 screen);

// Whether a badge (its rimmed disc, and the arrow reaching out of it) comes within `gap` pixels
// of a rectangle on the screen.
bool BadgeTouches(const BadgePlace& place, const Rect& area, float gap);

// Badges that would overlap one another, or lie on one of the `keepOut` areas (the HUD's
// controls, in screen pixels), slide along their edge to the nearest free place, towards the
// edge's middle first, in the order given (the first keeps its place among the badges); each
// stays on the screen. A badge with no free place left on its edge is not shown (put the
// nearest things first: they keep the room).
void SpreadBadges(std::vector<BadgePlace>& places, glm::vec2 screen, const std::vector<Rect>& keepOut = {});

// Paints the badges of the marks off the screen, clear of the `keepOut` areas; returns where
// the shown ones went.
std::vector<BadgePlace> PaintSightBadges(const std::vector<SightMark>& marks, const glm::mat4& viewProjection,
                                         glm::vec3 eye, glm::vec2 screen, const std::vector<Rect>& keepOut,
                                         WidgetPainter& painter, QuadList& out);

}  // namespace engine
