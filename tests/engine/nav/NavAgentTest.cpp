// Agents on a baked navmesh: remaining distance, the stopped flag, arrival, snapping onto the
// mesh, warps by game code, their life in the crowd, and a crowd crossing a small city.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/nav/NavAgent.h"
#include "engine/nav/NavTestCity.h"
#include "engine/nav/NavWorld.h"
#include "support/Harness.h"

namespace {

using nav_test::AddBox;
using nav_test::AddGround;
using testing_support::Harness;

// Agents and the bake share a radius of 0.5 m, which the bake rounds up to whole 0.32 m cells.
constexpr float kClearance = 0.64f;
constexpr float kMeshTolerance = 0.45f;  // contour simplification and cell rounding

// A 60 m square of ground with a wall 20 m wide and 4 m deep across the middle.
struct WallScene {
  Harness h;
  engine::NavAgent* agent = nullptr;
  explicit WallScene(glm::vec3 start = {0, 0, -10}) {
    h.Load([&](engine::Scene& s) {
      AddGround(s, {-30, -30}, {30, 30});
      AddBox(s, "Wall", {0, 2, 0}, {20, 4, 4});
      engine::Object& o = s.CreateObject("Walker");
      o.transform().setPosition(start);
      agent = &o.AddComponent<engine::NavAgent>();
    });
  }
  glm::vec3 position() const { return agent->object().transform().position(); }
  // Steps frames until the agent has arrived or the time is up; returns the seconds taken.
  float WalkUntilArrived(float limit = 30.0f) {
    int frames = 0;
    while (agent->remainingDistance() > agent->stoppingDistance() && frames < limit * 40) {
      h.Frames(1);
      ++frames;
    }
    return static_cast<float>(frames) * Harness::kFrame;
  }
};

TEST(NavAgentTest, RemainingDistanceIsThePathLengthAtOnceAndFollowsTheWalk) {
  WallScene w;
  ASSERT_TRUE(w.agent->isOnNavMesh());
  w.agent->setSpeed(4.0f);
  ASSERT_TRUE(w.agent->SetDestination({0, 0, 10}));
  // Around a corner of the wall: two legs to the corner clearance, and along its side.
  const float corner = std::hypot(10.0f + kClearance, 8.0f - kClearance);
  const float expected = 2.0f * corner + 4.0f + 2.0f * kClearance;
  const float first = w.agent->remainingDistance();
  EXPECT_GT(first, 20.0f + 5.0f);  // clearly longer than the straight line through the wall
  EXPECT_NEAR(first, expected, 2.0f * kMeshTolerance);
  EXPECT_TRUE(w.agent->hasPath());

  // Read after a frame, the distance has shrunk by what the agent walked (never stale).
  w.h.Frames(8);
  const float walked = 8 * Harness::kFrame * 4.0f;
  EXPECT_NEAR(w.agent->remainingDistance(), first - walked, 0.35f);
  EXPECT_GT(glm::length(w.agent->velocity()), 3.0f);  // high acceleration: at speed at once
  // It faces where it goes.
  const glm::vec3 v = w.agent->velocity();
  const glm::vec3 fwd = w.agent->object().transform().forward();
  EXPECT_GT(glm::dot(glm::normalize(glm::vec2(fwd.x, fwd.z)), glm::normalize(glm::vec2(v.x, v.z))), 0.99f);

  // A new destination replaces the distance before the call returns.
  const glm::vec3 here = w.position();
  ASSERT_TRUE(w.agent->SetDestination(here + glm::vec3(0, 0, -5)));
  EXPECT_NEAR(w.agent->remainingDistance(), 5.0f, 0.2f);
  ASSERT_TRUE(w.agent->SetDestination({0, 0, 10}));

  int frames = 0;
  while (w.agent->remainingDistance() > 1.0f && frames < 40 * 30) {
    w.h.Frames(1);
    ++frames;
  }
  // Walking the path takes its length at full speed.
  EXPECT_NEAR(static_cast<float>(frames) * Harness::kFrame * 4.0f, first - walked - 1.0f, 1.0f);
  w.WalkUntilArrived();
  EXPECT_EQ(w.agent->remainingDistance(), 0.0f);  // no stopping distance: it gets right there
  EXPECT_LT(glm::distance(w.position(), glm::vec3(0, 0, 10)), 0.1f);
}

TEST(NavAgentTest, StoppedFlagSurvivesNewDestinationsAndHoldsTheAgentEvenWhenBumped) {
  WallScene w({0, 0, -10});
  ASSERT_TRUE(w.agent->SetDestination({20, 0, -10}));
  w.h.Frames(10);
  w.agent->setStopped(true);
  ASSERT_TRUE(w.agent->SetDestination({-20, 0, -10}));
  EXPECT_TRUE(w.agent->isStopped());
  EXPECT_TRUE(w.agent->hasPath());
  EXPECT_GT(w.agent->remainingDistance(), 15.0f);  // planned all the same

  // A second walker runs straight through the stopped one.
  engine::Object& other = w.h.scene().CreateObject("Runner");
  other.transform().setPosition(w.position() + glm::vec3(-8, 0, 0));
  auto& runner = other.AddComponent<engine::NavAgent>();
  runner.setSpeed(6.0f);
  ASSERT_TRUE(runner.SetDestination(w.position() + glm::vec3(8, 0, 0)));

  const glm::vec3 held = w.position();
  for (int i = 0; i < 160; ++i) {
    w.h.Frames(1);
    ASSERT_LT(glm::distance(w.position(), held), 1e-3f) << "frame " << i;
  }
  EXPECT_EQ(glm::length(w.agent->velocity()), 0.0f);
  EXPECT_EQ(runner.remainingDistance(), 0.0f);  // it went round

  w.agent->setStopped(false);
  EXPECT_LT(w.WalkUntilArrived(), 15.0f);
  EXPECT_NEAR(w.position().x, -20.0f, 0.1f);
}

TEST(NavAgentTest, StopsWithinTheStoppingDistanceEvenWhenItIsSetAfterTheDestination) {
  struct Case {
    const char* name;
    float before, after;  // stopping distance before and after SetDestination
    bool walks;
  };
  const Case cases[] = {
      {"already within", 15, 15, false},
      {"lowered after the destination", 30, 4, true},
      {"raised after the destination", 0, 30, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WallScene w({-20, 0, -20});
    w.agent->setStoppingDistance(c.before);
    ASSERT_TRUE(w.agent->SetDestination({-20, 0, -8}));  // 12 m up the open side
    w.agent->setStoppingDistance(c.after);
    const glm::vec3 start = w.position();
    w.h.Seconds(6.0f);
    const float moved = glm::distance(w.position(), start);
    if (c.walks) {
      EXPECT_NEAR(moved, 12.0f - c.after, 0.3f);
    } else {
      EXPECT_LT(moved, 0.01f);
    }
    EXPECT_LE(w.agent->remainingDistance(), c.after);
  }
}

TEST(NavAgentTest, OffMeshDestinationsLeadToTheNearestReachablePoint) {
  struct Case {
    const char* name;
    glm::vec3 target;
    glm::vec3 expected;  // where the agent ends up
    float tolerance;
  };
  const Case cases[] = {
      {"inside the wall", {3, 1, 1.5f}, {3, 0, 2 + kClearance}, kMeshTolerance},
      {"beyond the edge of the ground", {-50, 0, -25}, {-30 + kClearance, 0, -25}, kMeshTolerance},
      {"high in the air", {-15, 25, -15}, {-15, 0, -15}, 0.1f},
      // The yard is walled in all round: the nearest reachable spot is outside its wall.
      {"in a walled yard", {16, 0, 15}, {16, 0, 13 - kClearance}, kMeshTolerance},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h;
    engine::NavAgent* agent = nullptr;
    h.Load([&](engine::Scene& s) {
      AddGround(s, {-30, -30}, {30, 30});
      AddBox(s, "Wall", {0, 2, 0}, {20, 4, 4});
      // A yard of 8 x 8 m inside walls 1 m thick, in the corner of the ground.
      AddBox(s, "YardS", {18, 1, 13.5f}, {10, 2, 1});
      AddBox(s, "YardN", {18, 1, 22.5f}, {10, 2, 1});
      AddBox(s, "YardW", {13.5f, 1, 18}, {1, 2, 10});
      AddBox(s, "YardE", {22.5f, 1, 18}, {1, 2, 10});
      engine::Object& o = s.CreateObject("Walker");
      o.transform().setPosition({0, 0, 10});
      agent = &o.AddComponent<engine::NavAgent>();
      agent->setSpeed(8.0f);
    });
    ASSERT_TRUE(agent->SetDestination(c.target));
    EXPECT_GT(agent->remainingDistance(), 0.0f);
    EXPECT_NEAR(glm::distance(agent->destination(), c.expected), 0.0f, c.tolerance);
    for (int i = 0; i < 40 * 20 && agent->remainingDistance() > 0.0f; ++i) h.Frames(1);
    EXPECT_EQ(agent->remainingDistance(), 0.0f);
    EXPECT_NEAR(glm::distance(agent->object().transform().position(), c.expected), 0.0f, c.tolerance + 0.1f);
  }
}

TEST(NavAgentTest, PlacementOffTheMeshSnapsAndGameMovesWarpTheAgent) {
  struct Case {
    const char* name;
    glm::vec3 placed;
    glm::vec3 expected;
    float tolerance;
  };
  const Case cases[] = {
      {"above the ground", {-10, 5, -10}, {-10, 0, -10}, 0.1f},
      {"inside the wall", {-5, 0, -1}, {-5, 0, -2 - kClearance}, kMeshTolerance},
      {"outside the ground", {-10, 0, -40}, {-10, 0, -30 + kClearance}, kMeshTolerance},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WallScene w(c.placed);
    EXPECT_NEAR(glm::distance(w.position(), c.expected), 0.0f, c.tolerance);
    // Game code puts the walker somewhere else; the agent carries on from there.
    ASSERT_TRUE(w.agent->SetDestination({20, 0, -20}));
    w.agent->object().transform().setPosition({10, 2, 20});
    w.h.Frames(1);
    const glm::vec3 there = w.position();
    EXPECT_LT(glm::distance(there, glm::vec3(10, 0, 20)), 0.3f) << "the agent jumps with its object";
    EXPECT_NEAR(there.y, 0.0f, 0.1f);
    EXPECT_TRUE(w.agent->hasPath());
    EXPECT_GT(w.agent->remainingDistance(), glm::distance(glm::vec2(there.x, there.z), glm::vec2(20, -20)) - 0.5f);
  }
  // Warp snaps the same way and keeps the walk.
  WallScene w;
  ASSERT_TRUE(w.agent->SetDestination({-20, 0, 20}));
  ASSERT_TRUE(w.agent->Warp({5, 3, 0}));
  EXPECT_NEAR(w.position().y, 0.0f, 0.1f);
  EXPECT_GT(std::abs(w.position().z), 2.0f);
  EXPECT_TRUE(w.agent->hasPath());
  EXPECT_LT(w.WalkUntilArrived(), 20.0f);
}

TEST(NavAgentTest, AgentsLeaveTheCrowdWhenSwitchedOffOrDestroyedAndCopiesStartAfresh) {
  WallScene w;
  engine::NavWorld& nav = w.h.scene().System<engine::NavWorld>();
  EXPECT_EQ(nav.agentCount(), 1);
  w.agent->setSpeed(5.0f);
  w.agent->setStoppingDistance(2.0f);
  ASSERT_TRUE(w.agent->SetDestination({20, 0, -20}));

  engine::Object& copy = w.h.scene().Instantiate(w.agent->object());
  auto* twin = copy.GetComponent<engine::NavAgent>();
  EXPECT_EQ(nav.agentCount(), 2);
  EXPECT_EQ(twin->speed(), 5.0f);
  EXPECT_EQ(twin->stoppingDistance(), 2.0f);
  EXPECT_FALSE(twin->hasPath());
  EXPECT_TRUE(twin->isOnNavMesh());

  w.agent->object().SetActive(false);
  EXPECT_EQ(nav.agentCount(), 1);
  EXPECT_FALSE(w.agent->SetDestination({0, 0, -20}));  // not on the mesh while switched off
  EXPECT_EQ(w.agent->remainingDistance(), 0.0f);
  w.agent->object().SetActive(true);
  EXPECT_EQ(nav.agentCount(), 2);
  EXPECT_TRUE(w.agent->SetDestination({0, 0, -20}));

  copy.RemoveComponent(*twin);
  EXPECT_EQ(nav.agentCount(), 1);
  w.h.scene().Destroy(w.agent->object());
  w.h.Frames(1);
  EXPECT_EQ(nav.agentCount(), 0);
}

TEST(NavAgentTest, TimeScaleZeroFreezesAgents) {
  WallScene w;
  ASSERT_TRUE(w.agent->SetDestination({20, 0, -10}));
  w.h.Frames(4);
  w.h.engine.time().setTimeScale(0.0f);
  const glm::vec3 frozen = w.position();
  const float remaining = w.agent->remainingDistance();
  w.h.Frames(40);
  EXPECT_EQ(w.position(), frozen);
  EXPECT_EQ(w.agent->remainingDistance(), remaining);
  w.h.engine.time().setTimeScale(1.0f);
  w.h.Frames(4);
  EXPECT_LT(w.agent->remainingDistance(), remaining);
}

TEST(NavAgentTest, TwentyWalkersCrossASmallCityWithoutEnteringAnyObstacle) {
  Harness h(11);
  nav_test::City city;
  std::vector<engine::NavAgent*> agents;
  h.Load([&](engine::Scene& s) {
    city = nav_test::BuildCity(s, {.min = {-60, -60}, .max = {60, 60}, .blocksX = 3, .blocksZ = 3});
    for (int i = 0; i < 20; ++i) {
      engine::Object& o = s.CreateObject("Walker");
      o.transform().setPosition(city.streetPoints[static_cast<size_t>(i) % city.streetPoints.size()]);
      agents.push_back(&o.AddComponent<engine::NavAgent>());
    }
  });
  engine::Random& random = h.engine.random();
  for (engine::NavAgent* a : agents) {
    a->setRadius(random.Real(0.3f, 0.6f));
    a->setSpeed(random.Real(3.5f, 8.0f));
    a->setStoppingDistance(random.Real(0.5f, 3.0f));
    const glm::vec3 goal = city.streetPoints[static_cast<size_t>(random.Int(0, static_cast<int>(city.streetPoints.size())))];
    ASSERT_TRUE(a->SetDestination(goal + glm::vec3(random.Real(-2.0f, 2.0f), 0, random.Real(-2.0f, 2.0f))));
  }
  std::vector<bool> arrived(agents.size(), false);
  for (int frame = 0; frame < 60 * 40; ++frame) {
    h.Frames(1);
    for (size_t i = 0; i < agents.size(); ++i) {
      const glm::vec3 p = agents[i]->object().transform().position();
      ASSERT_NEAR(p.y, 0.0f, 0.15f);
      for (const nav_test::PlacedBox& b : city.obstacles) {
        ASSERT_FALSE(b.Contains(p)) << "walker " << i << " in a " << b.name << " at frame " << frame;
      }
      if (agents[i]->remainingDistance() <= agents[i]->stoppingDistance()) arrived[i] = true;
    }
  }
  for (size_t i = 0; i < agents.size(); ++i) {
    EXPECT_TRUE(arrived[i]) << "walker " << i << " still " << agents[i]->remainingDistance() << " m away";
    // Arrived walkers stay arrived, shoving and all.
    EXPECT_LE(agents[i]->remainingDistance(), agents[i]->stoppingDistance()) << "walker " << i;
  }
}

}  // namespace
