// Where the badge of something off the screen goes: on the edge it lies beyond, pointing its
// way (also from behind the camera), smaller the farther it is; nothing for what is in view.
#include <gtest/gtest.h>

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
