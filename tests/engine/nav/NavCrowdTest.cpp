// Walkers among walkers: two meeting head on pass each other, two throngs crossing through one
// street both get through, without walking through each other or standing locked, and a walker
// whose line runs into walkers held in place goes round them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/nav/NavAgent.h"
#include "engine/nav/NavTestCity.h"
#include "engine/nav/NavWorld.h"
#include "support/Harness.h"

namespace {

using nav_test::AddBox;
using nav_test::AddGround;
using testing_support::Harness;

struct Walker {
  glm::vec3 from, to;
  float speed;
  float radius = 0.5f;
};

struct Street {
  Harness h{5};
  std::vector<engine::NavAgent*> agents;
  // A street `width` wide from z = -30 to z = 30 between two long blocks, open ground at both ends.
  Street(float width, const std::vector<Walker>& walkers) {
    h.Load([&](engine::Scene& s) {
      AddGround(s, {-30, -50}, {30, 50});
      AddBox(s, "West", {-15 - width / 2, 2, 0}, {30, 4, 60});
      AddBox(s, "East", {15 + width / 2, 2, 0}, {30, 4, 60});
      for (const Walker& w : walkers) {
        engine::Object& o = s.CreateObject("Walker");
        o.transform().setPosition(w.from);
        agents.push_back(&o.AddComponent<engine::NavAgent>());
      }
    });
    for (size_t i = 0; i < walkers.size(); ++i) {
      agents[i]->setSpeed(walkers[i].speed);
      agents[i]->setRadius(walkers[i].radius);
      agents[i]->setStoppingDistance(0.5f);
      EXPECT_TRUE(agents[i]->SetDestination(walkers[i].to));
    }
  }
  glm::vec3 at(size_t i) const { return agents[i]->object().transform().position(); }
  bool arrived(size_t i) const { return agents[i]->remainingDistance() <= agents[i]->stoppingDistance(); }
  // The deepest two walkers have gone into each other now, as a share of their radii.
  float DeepestOverlap() const {
    float worst = 0.0f;
    for (size_t i = 0; i < agents.size(); ++i) {
      for (size_t j = i + 1; j < agents.size(); ++j) {
        const glm::vec3 d = at(i) - at(j);
        const float reach = agents[i]->radius() + agents[j]->radius();
        worst = std::max(worst, 1.0f - glm::length(glm::vec2(d.x, d.z)) / reach);
      }
    }
    return worst;
  }
};

TEST(NavCrowdTest, TwoWalkersMeetingHeadOnPassEachOther) {
  struct Case {
    const char* name;
    float width;     // of the street they meet in
    float sideways;  // how far the second starts off the first one's line
    float speedA, speedB;
  };
  const Case cases[] = {
      {"exactly head on", 6.0f, 0.0f, 4.0f, 4.0f},
      {"a hair off the line", 6.0f, 0.05f, 4.0f, 4.0f},
      {"a fast one and a slow one", 6.0f, 0.0f, 7.0f, 2.5f},
      // Its walkable strip, between the walls' clearances, is 1.28 m: two side by side, no more.
      {"a street with room for two only", 2.8f, 0.0f, 4.0f, 4.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Street s(c.width, {{{0, 0, -20}, {0, 0, 20}, c.speedA}, {{c.sideways, 0, 20}, {c.sideways, 0, -20}, c.speedB}});
    float worst = 0.0f;
    int frames = 0;
    while (!(s.arrived(0) && s.arrived(1)) && frames < 40 * 30) {
      s.h.Frames(1);
      ++frames;
      worst = std::max(worst, s.DeepestOverlap());
    }
    EXPECT_TRUE(s.arrived(0)) << s.agents[0]->remainingDistance() << " m left";
    EXPECT_TRUE(s.arrived(1)) << s.agents[1]->remainingDistance() << " m left";
    // 40 m at the slower speed, and a little for stepping aside.
    EXPECT_LT(static_cast<float>(frames) * Harness::kFrame, 40.0f / std::min(c.speedA, c.speedB) + 3.0f);
    EXPECT_LT(worst, 0.25f) << "they walked into each other";
  }
}

TEST(NavCrowdTest, TwoHundredWalkersCrossThroughOneStreetWithoutLockingUp) {
  // A hundred at each end, in rows, each bound for the same spot at the far end.
  std::vector<Walker> walkers;
  for (int i = 0; i < 100; ++i) {
    const float x = static_cast<float>(i % 10) * 1.2f - 5.4f;
    const float z = 34.0f + static_cast<float>(i / 10) * 1.2f;
    const float speed = 3.0f + static_cast<float>(i % 7) * 0.5f;
    walkers.push_back({{x, 0, -z}, {x, 0, z}, speed, 0.4f});
    walkers.push_back({{x, 0, z}, {x, 0, -z}, speed, 0.4f});
  }
  Street s(8.0f, walkers);
  std::vector<bool> through(walkers.size(), false);
  for (int frame = 0; frame < 40 * 60; ++frame) {
    s.h.Frames(1);
    for (size_t i = 0; i < walkers.size(); ++i) {
      const glm::vec3 p = s.at(i);
      // Never inside either block (the mesh keeps them a radius off the walls).
      if (std::abs(p.z) < 30.0f) {
        ASSERT_LT(std::abs(p.x), 4.0f + 0.05f) << "walker " << i << " in a block at frame " << frame << " (z " << p.z << ")";
      }
      if (s.arrived(i)) through[i] = true;
    }
    if (std::all_of(through.begin(), through.end(), [](bool b) { return b; })) break;
  }
  for (size_t i = 0; i < walkers.size(); ++i) {
    EXPECT_TRUE(through[i]) << "walker " << i << " still " << s.agents[i]->remainingDistance() << " m away, at z "
                            << s.at(i).z;
  }
  EXPECT_LT(s.DeepestOverlap(), 0.5f);
}

TEST(NavCrowdTest, AWalkerWhoseWayIsBarredByStandingWalkersGoesRound) {
  // Held walkers (blast victims in the game) are rocks the mesh knows nothing of. Each case is a
  // knot of them that the walker's straight line runs into, with no gap it fits through; the
  // walker, as thin as they are, starts at `from` and is bound 20 m north. Each case is walked
  // twice: planned once, and planned again every frame, as a dog following the rig is.
  struct Case {
    const char* name;
    glm::vec3 from;
    std::vector<glm::vec2> held;  // x, z
    bool block = false;           // a building east of x = 1.7, north of z = 0
    std::vector<glm::vec2> standing = {};  // arrived where they are: they give way when shoved
  };
  std::vector<glm::vec2> row, pocket;
  for (int i = 0; i <= 8; ++i) row.push_back({-1.6f + 0.4f * static_cast<float>(i), 0.0f});
  // A pocket round the walker, open only to the south: away from where it goes.
  for (int i = 0; i <= 10; ++i) {
    const float a = 3.14159265f * static_cast<float>(i) / 10.0f;
    pocket.push_back({0.5f * std::cos(a), 0.5f * std::sin(a)});
  }
  const Case cases[] = {
      {"a row across its way", {0.0f, 0.0f, -5.0f}, row},
      {"a pocket open behind it", {0.0f, 0.0f, 0.0f}, pocket},
      // As the knot at a crossing in the city: four fallen round the walker's spot.
      {"four close round it", {0.10f, 0.0f, 0.14f}, {{0.07f, -0.53f}, {0.04f, 0.44f}, {0.28f, -0.16f}, {-0.20f, 0.22f}}},
      // A row from a building's corner into the street, the walker's line along the wall.
      {"a row out from a corner", {0.9f, 0.0f, -3.0f}, {{1.0f, -0.6f}, {0.7f, -0.6f}, {0.4f, -0.6f}, {0.1f, -0.6f}}, true},
      // Penned in by two held and one that only stands, with no gap it fits through.
      {"penned in, one of them only standing", {0.0f, 0.0f, 0.0f}, {{-0.11f, 0.27f}, {0.24f, 0.18f}}, false, {{-0.16f, -0.29f}}},
  };
  for (const Case& c : cases) {
    for (const bool everyFrame : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (everyFrame ? ", planned every frame" : ""));
      Harness h{5};
      engine::NavAgent* walker = nullptr;
      std::vector<engine::NavAgent*> held, standing;
      h.Load([&](engine::Scene& s) {
        AddGround(s, {-20, -20}, {20, 40});
        if (c.block) AddBox(s, "Block", {6.7f, 2.0f, 5.0f}, {10.0f, 4.0f, 10.0f});
        for (const glm::vec2& p : c.held) {
          engine::Object& o = s.CreateObject("Held");
          o.transform().setPosition({p.x, 0.0f, p.y});
          held.push_back(&o.AddComponent<engine::NavAgent>());
        }
        for (const glm::vec2& p : c.standing) {
          engine::Object& o = s.CreateObject("Standing");
          o.transform().setPosition({p.x, 0.0f, p.y});
          standing.push_back(&o.AddComponent<engine::NavAgent>());
        }
        engine::Object& o = s.CreateObject("Walker");
        o.transform().setPosition(c.from);
        walker = &o.AddComponent<engine::NavAgent>();
      });
      for (engine::NavAgent* a : held) {
        a->setRadius(0.15f);
        a->setStopped(true);
      }
      for (engine::NavAgent* a : standing) {
        a->setRadius(0.15f);
        a->SetDestination(a->object().transform().position() + glm::vec3(5.0f, 0.0f, 0.0f));
        a->setStoppingDistance(10.0f);
      }
      walker->setRadius(0.15f);
      walker->setSpeed(4.0f);
      walker->setStoppingDistance(0.5f);
      const glm::vec3 goal = c.from + glm::vec3(0.0f, 0.0f, 20.0f);
      ASSERT_TRUE(walker->SetDestination(goal));
      float still = 0.0f, longest = 0.0f;
      glm::vec3 last = walker->object().transform().position();
      int frames = 0;
      for (; frames < 40 * 30 && walker->remainingDistance() > walker->stoppingDistance(); ++frames) {
        if (everyFrame) {
          ASSERT_TRUE(walker->SetDestination(goal));
        }
        h.Frames(1);
        const glm::vec3 at = walker->object().transform().position();
        still = glm::length(glm::vec2(at.x - last.x, at.z - last.z)) < 0.01f ? still + Harness::kFrame : 0.0f;
        longest = std::max(longest, still);
        last = at;
      }
      EXPECT_LE(walker->remainingDistance(), walker->stoppingDistance()) << "still " << walker->remainingDistance() << " m to go";
      EXPECT_LT(longest, 3.0f) << "stood in place";
      EXPECT_LT(static_cast<float>(frames) * Harness::kFrame, 15.0f);
      for (size_t i = 0; i < held.size(); ++i) {
        const glm::vec3 p = held[i]->object().transform().position();
        EXPECT_LT(glm::length(glm::vec2(p.x, p.z) - c.held[i]), 0.05f) << "held walker " << i << " moved";
      }
    }
  }
}

}  // namespace

// Two standing into each other across an edge of the neighbour grid's 3 m cells part all the
// same, whichever cells they stand in and whatever their sizes.
TEST(NavCrowdTest, WalkersStandingIntoEachOtherAcrossACellEdgePart) {
  struct Case {
    const char* name;
    glm::vec3 a, b;
    float radiusA, radiusB;
  };
  const Case cases[] = {
      {"across an edge along z", {-0.05f, 0, 10}, {0.05f, 0, 10}, 0.5f, 0.5f},
      {"across an edge along x", {1, 0, 2.95f}, {1, 0, 3.05f}, 0.15f, 0.15f},
      {"across the corner of four cells", {2.95f, 0, -3.05f}, {3.05f, 0, -2.95f}, 0.15f, 0.5f},
      {"a thin one by a wide one two cells on", {-2.9f, 0, 20}, {-3.1f, 0, 20}, 1.4f, 0.15f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Street s(10.0f, {{c.a, c.a, 1.0f, c.radiusA}, {c.b, c.b, 1.0f, c.radiusB}});
    ASSERT_GT(s.DeepestOverlap(), 0.5f);
    s.h.Frames(10);
    EXPECT_LT(s.DeepestOverlap(), 0.05f);
  }
}
