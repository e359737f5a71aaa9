// The crowd: the spawn pace by points, what one spawn tick draws and sets, the recycling of the
// pool, the arrival check (its outcomes and the entries it skips), and the walkers' running legs.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CityScene.h"
#include "city/CitizenMovePoint.h"
#include "city/CitizenWalk.h"
#include "city/MakeCitizen.h"
#include "engine/core/Random.h"
#include "engine/log/Log.h"
#include "engine/store/ProfileStore.h"
#include "state/DataCenter.h"

namespace {

using namespace city_testing;
using testing_support::Harness;

constexpr std::array<const char*, 6> kArrivalStates = {"f_idle_A", "f_interact_A", "m_damage",
                                                       "f_death_B", "f_throw",     "m_wave"};

class CrowdTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SetLogToStderr(false);
    DataCenter = SharedState{};
  }
  void TearDown() override { DataCenter = SharedState{}; }

  // Ground from z -70 to 70, born points on the south edge and move points on the north one, so
  // nobody arrives within the first seconds.
  void Build(int poolSize, std::optional<int> points = std::nullopt, uint32_t seed = 7) {
    DataCenter = SharedState{};
    h = std::make_unique<Harness>(seed);
    if (points) h->engine.store().SetInt("Point", *points);
    h->Load([&](engine::Scene& s) {
      AddGround(s, {-20, -70}, {20, 70});
      engine::Object& movers = s.CreateObject("CitizenMovePoint");
      moves = AddPoints(s, "MovePoint", {{-10, 0, 60}, {0, 0, 60}, {10, 0, 60}});
      movers.AddComponent<CitizenMovePoint>().MovePoint = moves;
      borns = AddPoints(s, "BornPoint", {{-10, 0, -60}, {0, 0, -60}, {10, 0, -60}});
      pool.clear();
      for (int i = 0; i < poolSize; ++i) pool.push_back(&AddCitizen(s, "Citizen" + std::to_string(i), {0, 0, -40}, false));
      engine::Object& crowd = s.CreateObject("MakeCitizen");
      maker = &crowd.AddComponent<MakeCitizen>();
      maker->ReadyCitizens = pool;
      maker->BornPoint = borns;
    });
  }
  std::vector<engine::Object*> listed() const {
    std::vector<engine::Object*> out;
    for (auto& c : DataCenter.Citizens) out.push_back(c.get());
    return out;
  }

  std::unique_ptr<Harness> h;
  std::vector<engine::Object*> moves, borns, pool;
  MakeCitizen* maker = nullptr;
};

TEST_F(CrowdTest, TheSpawnIntervalFollowsThePlayersPointsFromTheFirstFrame) {
  const struct {
    std::optional<int> points;
    float interval;
  } cases[] = {{std::nullopt, 1.5f}, {-20, 1.5f}, {999, 1.5f},  {1000, 1.8f}, {3999, 1.8f},
               {4000, 2.1f},        {6999, 2.1f}, {7000, 2.4f}, {9999, 2.4f}, {10000, 2.7f}};
  for (const auto& c : cases) {
    const std::string label = c.points ? std::to_string(*c.points) + " points" : "no points stored";
    Build(3, c.points);
    std::array<int, 3> cameOut{-1, -1, -1};  // frame in which each pool entry was activated
    for (int frame = 1; frame <= 3 * 120 && cameOut[2] < 0; ++frame) {
      h->Frames(1);
      for (size_t i = 0; i < pool.size(); ++i) {
        if (cameOut[i] < 0 && pool[i]->activeSelf()) cameOut[i] = frame;
      }
    }
    EXPECT_EQ(cameOut[0], 1) << label;
    for (size_t i = 1; i < cameOut.size(); ++i) {
      EXPECT_NEAR((cameOut[i] - cameOut[i - 1]) * Harness::kFrame, c.interval, Harness::kFrame * 1.01f) << label;
    }
  }
}

// What one tick should give, drawn in the crowd's order: born point, move point, stopping
// distance, speed (a recycle spawn draws no born point).
struct Tick {
  int born = -1;
  int move;
  float stopping;
  float speed;
};
Tick NextTick(engine::Random& r, bool fresh) {
  Tick t;
  if (fresh) t.born = r.Int(0, 3);
  t.move = r.Int(0, 3);
  t.stopping = r.Real(7, 30);
  t.speed = r.Real(3.5f, 12);
  return t;
}

TEST_F(CrowdTest, FreshSpawnsComeFromBornPointsAndRecyclesSetOffFromWhereTheyStandAsTheyAre) {
  for (uint32_t seed : {7u, 99u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Build(2, std::nullopt, seed);
    engine::Random draws(seed);
    engine::Object& a = *pool[0];
    engine::Object& b = *pool[1];
    auto sentOff = [&](engine::Object& c, const Tick& t) {
      const glm::vec3 goal = moves[static_cast<size_t>(t.move)]->transform().position();
      EXPECT_NEAR(Agent(c).destination().x, goal.x, 0.3f);
      EXPECT_NEAR(Agent(c).destination().z, goal.z, 0.3f);
      EXPECT_EQ(Agent(c).stoppingDistance(), t.stopping);
      EXPECT_EQ(Agent(c).speed(), t.speed);
      EXPECT_EQ(Anim(c).requested(), "f_fight_run");
    };
    auto waitForListed = [&](size_t n) { ASSERT_TRUE(RunUntil(*h, [&] { return DataCenter.Citizens.size() >= n; }, 3)); };

    h->Frames(1);  // tick 1: entry 0 fresh
    Tick t = NextTick(draws, true);
    EXPECT_TRUE(a.activeSelf());
    EXPECT_FALSE(b.activeSelf());
    const glm::vec3 born = borns[static_cast<size_t>(t.born)]->transform().position();
    EXPECT_NEAR(glm::distance(a.transform().position(), born), 0.0f, 0.3f);
    sentOff(a, t);

    waitForListed(2);  // tick 2: entry 1 fresh
    t = NextTick(draws, true);
    EXPECT_TRUE(b.activeSelf());
    sentOff(b, t);

    // Before the pool comes round again: a stands still, dead, as a blast would leave it.
    Agent(a).setStopped(true);
    a.setTag("Die_Citizen");
    Anim(a).Play("f_death_B");
    const glm::vec3 standing = a.transform().position();

    waitForListed(3);  // tick 3: entry 0 recycled
    t = NextTick(draws, false);
    EXPECT_EQ(a.transform().position(), standing);
    EXPECT_EQ(a.tag(), "Die_Citizen");
    EXPECT_TRUE(Agent(a).isStopped());
    sentOff(a, t);

    waitForListed(4);  // tick 4: entry 1 recycled while still on its way
    sentOff(b, NextTick(draws, false));

    waitForListed(5);  // tick 5: back to entry 0
    EXPECT_EQ(listed(), (std::vector<engine::Object*>{&a, &b, &a, &b, &a}));
  }
}

TEST_F(CrowdTest, TheArrivalCheckPosesOrFellsArrivalsAndSkipsTheEntryThatSlidesIntoAFreedPlace) {
  // A seed whose first four outcomes include a collapse and a pose.
  uint32_t seed = 1;
  for (;; ++seed) {
    engine::Random r(seed);
    int collapses = 0;
    for (int i = 0; i < 4; ++i) collapses += r.Int(0, 6) == 3;
    if (collapses > 0 && collapses < 4) break;
  }
  const struct {
    const char* name;
    std::string walkers;                    // one letter per entry; 'W' is still on its way
    std::vector<std::string> afterChecks;   // the list after the first, second, third check
    std::string handledOrder;               // whose outcomes are drawn, in order
  } cases[] = {
      {"four arrived side by side", "ABCD", {"BD", "D", ""}, "ACBD"},
      {"one still walking between", "AWB", {"W", "W", "W"}, "AB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DataCenter = SharedState{};
    h = std::make_unique<Harness>(seed);
    std::map<char, engine::Object*> byLetter;
    h->Load([&](engine::Scene& s) {
      AddGround(s, {-20, -70}, {20, 70});
      float x = -8;
      for (char letter : c.walkers) {
        byLetter[letter] = &AddCitizen(s, std::string(1, letter), {x += 3, 0, -50}, true);
      }
      s.CreateObject("MakeCitizen").AddComponent<MakeCitizen>();  // an empty pool: no spawns
    });
    h->Frames(1);
    for (char letter : c.walkers) {
      engine::Object& o = *byLetter[letter];
      DataCenter.Citizens.emplace_back(&o);
      // Without a destination a citizen has arrived where it stands; W has far to go.
      if (letter == 'W') Agent(o).SetDestination({0, 0, 60});
      Anim(o).Play("f_fight_run");
    }
    auto letters = [&] {
      std::string out;
      for (auto& e : DataCenter.Citizens) out += e->name();
      return out;
    };
    float checkAt = 3.0f;
    for (const std::string& expected : c.afterChecks) {
      h->Seconds(checkAt + 0.25f - h->scene().time());
      EXPECT_EQ(letters(), expected) << "after the check at " << checkAt << " s";
      checkAt += 2.0f;
    }
    engine::Random draws(seed);
    for (char letter : c.handledOrder) {
      const int draw = draws.Int(0, 6);
      engine::Object& o = *byLetter[letter];
      EXPECT_EQ(Anim(o).requested(), kArrivalStates[static_cast<size_t>(draw)]) << letter;
      EXPECT_EQ(o.tag(), draw == 3 ? "Die_Citizen" : "Citizen") << letter;
      EXPECT_FALSE(Agent(o).isStopped()) << letter;
    }
    if (byLetter.count('W')) {
      EXPECT_EQ(Anim(*byLetter['W']).requested(), "f_fight_run") << "untouched by the check";
    }
  }
}

TEST_F(CrowdTest, AWalkerOnItsWayRunsAgainButArrivedStoppedAndDeadCitizensKeepTheirPose) {
  const struct {
    const char* name;
    const char* pose;
    bool listed;
    bool stopped;
    const char* expected;
  } cases[] = {
      {"revived on its way", "m_wave", true, false, "f_run"},
      {"sent off by the crowd", "f_fight_run", true, false, "f_fight_run"},
      {"dead and walking", "f_death_B", true, false, "f_death_B"},
      {"stopped by a burst", "f_idle_A", true, true, "f_idle_A"},
      {"arrived, so no longer listed", "f_interact_A", false, false, "f_interact_A"},
  };
  h = std::make_unique<Harness>();
  std::vector<engine::Object*> citizens;
  h->Load([&](engine::Scene& s) {
    AddGround(s, {-20, -70}, {20, 70});
    float x = -12;
    for (const auto& c : cases) {
      engine::Object& o = AddCitizen(s, c.name, {x += 4, 0, -50}, true);
      o.AddComponent<CitizenWalk>();
      citizens.push_back(&o);
    }
  });
  h->Frames(1);
  for (size_t i = 0; i < citizens.size(); ++i) {
    engine::Object& o = *citizens[i];
    Agent(o).SetDestination(o.transform().position() + glm::vec3(0, 0, 100));
    Agent(o).setStoppingDistance(7);
    Agent(o).setStopped(cases[i].stopped);
    Anim(o).Play(cases[i].pose);
    if (cases[i].listed) DataCenter.Citizens.emplace_back(&o);
  }
  h->Frames(10);
  for (size_t i = 0; i < citizens.size(); ++i) {
    EXPECT_EQ(Anim(*citizens[i]).requested(), cases[i].expected) << cases[i].name;
  }
}

}  // namespace
