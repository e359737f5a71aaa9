// Where the badge of something off the screen goes: on the edge it lies beyond, pointing its
// way (also from behind the camera), smaller the farther it is; nothing for what is in view.
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/SightBadges.h"

namespace {
using glm::vec2;
using glm::vec3;

constexpr vec2 kScreen{1280, 720};

TEST(SightBadgesTest, ABadgeSitsOnTheEdgeTowardsWhatIsOffTheScreen) {
  // A camera at the origin looking along -z, as GL's view space has it.
  const glm::mat4 vp = glm::perspective(glm::radians(50.0f), kScreen.x / kScreen.y, 0.3f, 500.0f);
  const vec3 eye(0.0f);
  struct Case {
    const char* what;
    vec3 at;
    bool badge;
    vec2 pointing;  // roughly
  } cases[] = {
      {"in the middle of the view", {0, 0, -30}, false, {}},
      {"just inside the left edge", {-23, 0, -30}, false, {}},
      {"far to the right", {200, 0, -30}, true, {1, 0}},
      {"above", {0, 60, -30}, true, {0, 1}},
      {"behind, to the left", {-20, 0, 30}, true, {-1, 0}},
      {"right behind", {0, -1, 30}, true, {0, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto p = engine::PlaceBadge(c.at, vp, eye, kScreen);
    ASSERT_EQ(p.has_value(), c.badge);
    if (!p) continue;
    EXPECT_GT(glm::dot(p->pointing, c.pointing), 0.9f);
    // Wholly on the screen, against the edge it points to.
    const vec2 margin = glm::min(p->centre, kScreen - p->centre);
    EXPECT_GE(std::min(margin.x, margin.y), p->radius);
    EXPECT_LT(std::min(margin.x, margin.y), 3.0f * p->radius);
  }
  const auto nearBy = engine::PlaceBadge({100, 0, -30}, vp, eye, kScreen);
  const auto farOff = engine::PlaceBadge({1000, 0, -300}, vp, eye, kScreen);
  ASSERT_TRUE(nearBy && farOff);
  EXPECT_LT(farOff->radius, nearBy->radius);
  EXPECT_GT(farOff->radius, 0.5f * nearBy->radius) << "still a badge a finger can see";
  EXPECT_FALSE(engine::PlaceBadge({100, 0, -30}, vp, eye, {0, 0})) << "no screen";
}

TEST(SightBadgesTest, CrowdedBadgesSlideApartAlongTheirEdgeAndStayOnTheScreen) {
  const glm::mat4 vp = glm::perspective(glm::radians(50.0f), kScreen.x / kScreen.y, 0.3f, 500.0f);
  const vec3 eye(0.0f);
  // Four things far to the right, nearly in one line from the camera; one above on its own.
  std::vector<engine::BadgePlace> places;
  for (const vec3 at : {vec3(200, 0, -30), vec3(205, 1, -31), vec3(210, -1, -29), vec3(198, 0.5f, -30),
                        vec3(0, 60, -30)}) {
    places.push_back(*engine::PlaceBadge(at, vp, eye, kScreen));
  }
  const std::vector<engine::BadgePlace> before = places;
  engine::SpreadBadges(places, kScreen);
  EXPECT_EQ(places[0].centre, before[0].centre) << "the first keeps its place";
  EXPECT_EQ(places[4].centre, before[4].centre) << "one alone is left where it was";
  for (size_t i = 0; i < places.size(); ++i) {
    EXPECT_FLOAT_EQ(places[i].centre.x, before[i].centre.x) << "on the right edge they slide up or down only";
    EXPECT_GE(places[i].centre.y, places[i].radius);
    EXPECT_LE(places[i].centre.y, kScreen.y - places[i].radius);
    for (size_t j = 0; j < i; ++j) {
      EXPECT_GE(glm::length(places[i].centre - places[j].centre), places[i].radius + places[j].radius)
          << i << " on " << j;
    }
  }
}

}  // namespace

namespace {
using engine::Rect;

// The HUD's controls keep the badges off: a badge that would sit on one slides along its edge to
// the nearest free place, clear of the control and of the other badges, and stays on the screen.
TEST(SightBadgesTest, BadgesKeepOffTheControls) {
  const glm::mat4 vp = glm::perspective(glm::radians(50.0f), kScreen.x / kScreen.y, 0.3f, 500.0f);
  const vec3 eye(0.0f);
  // Two buttons stacked in the bottom-right corner, and one low in the middle of the bottom edge.
  const std::vector<Rect> controls = {{{1040, 20}, {220, 96}}, {{1040, 126}, {220, 96}}, {{560, 30}, {160, 110}}};
  struct Case {
    const char* what;
    std::vector<vec3> things;
    int axis;  // the one the badges may slide along (x 0, y 1)
  } cases[] = {
      {"low on the right, on the buttons", {{200, -60, -30}}, 1},
      {"down in the middle, on the low control", {{0, -80, -30}}, 0},
      {"down in the right corner, on the buttons", {{150, -80, -30}}, 0},
      {"three crowding onto the buttons", {{200, -60, -30}, {210, -65, -31}, {190, -58, -29}}, 1},
      {"far to the right, clear of them", {{200, 0, -30}}, 1},
  };
  {
    // The cases mean what they say: the first three start on a control, the last does not.
    const auto onOne = [&](const vec3& at) {
      const engine::BadgePlace p = *engine::PlaceBadge(at, vp, eye, kScreen);
      return std::any_of(controls.begin(), controls.end(), [&](const Rect& r) { return engine::BadgeTouches(p, r, 0.0f); });
    };
    EXPECT_TRUE(onOne(cases[0].things[0]) && onOne(cases[1].things[0]) && onOne(cases[2].things[0]));
    EXPECT_FALSE(onOne(cases[4].things[0]));
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<engine::BadgePlace> places;
    for (const vec3& at : c.things) places.push_back(*engine::PlaceBadge(at, vp, eye, kScreen));
    const std::vector<engine::BadgePlace> before = places;
    engine::SpreadBadges(places, kScreen, controls);
    for (size_t i = 0; i < places.size(); ++i) {
      EXPECT_TRUE(places[i].shown) << "badge " << i;
      for (const Rect& r : controls) {
        EXPECT_FALSE(engine::BadgeTouches(places[i], r, 0.0f)) << "badge " << i;
      }
      EXPECT_FLOAT_EQ(places[i].centre[1 - c.axis], before[i].centre[1 - c.axis]) << "along its edge";
      EXPECT_GE(std::min(places[i].centre.x, places[i].centre.y), places[i].radius);
      EXPECT_LE(places[i].centre.x, kScreen.x - places[i].radius);
      EXPECT_LE(places[i].centre.y, kScreen.y - places[i].radius);
      for (size_t j = 0; j < i; ++j) {
        EXPECT_GE(glm::length(places[i].centre - places[j].centre), places[i].radius + places[j].radius);
      }
    }
    // Only as far as it must: next to the control it was on, not at the far end of its edge.
    if (c.things.size() == 1) {
      EXPECT_LT(glm::length(places[0].centre - before[0].centre), 260.0f);
    }
  }
  // A badge whose whole edge is taken is not shown; nor is one with no room left among others.
  std::vector<engine::BadgePlace> walled = {*engine::PlaceBadge({200, 0, -30}, vp, eye, kScreen)};
  engine::SpreadBadges(walled, kScreen, {{{1100, 0}, {180, 720}}});
  EXPECT_FALSE(walled[0].shown);
  std::vector<engine::BadgePlace> crowd;
  for (int i = 0; i < 40; ++i) crowd.push_back(*engine::PlaceBadge({200, float(i % 3), -30}, vp, eye, kScreen));
  engine::SpreadBadges(crowd, kScreen, controls);
  const auto shown = std::count_if(crowd.begin(), crowd.end(), [](const engine::BadgePlace& p) { return p.shown; });
  EXPECT_GT(shown, 3);
  EXPECT_LT(shown, 40) << "the right edge holds fewer than forty";
  EXPECT_TRUE(crowd[0].shown) << "the nearest keeps its room";
  for (size_t i = 0; i < crowd.size(); ++i) {
    for (size_t j = 0; j < i; ++j) {
      if (crowd[i].shown && crowd[j].shown) {
        EXPECT_GE(glm::length(crowd[i].centre - crowd[j].centre), crowd[i].radius + crowd[j].radius) << i << " on " << j;
      }
    }
  }
}
}  // namespace
