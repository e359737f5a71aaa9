// The bad guys: the pool cycle of the maker, the bomb under each newcomer, the shared bomb index,
// and a bad guy on the move dropping a bomb at his arrivals, one every 2 s at the most.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CityScene.h"
#include "city/CitizenMovePoint.h"
#include "city/MakeBadCitizen.h"
#include "city/MoveBadCitizen.h"
#include "engine/core/Random.h"
#include "engine/log/Log.h"
#include "state/DataCenter.h"

namespace {

using namespace city_testing;
using testing_support::Harness;

class BadGuyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SetLogToStderr(false);
    DataCenter = SharedState{};
  }
  void TearDown() override { DataCenter = SharedState{}; }

  std::unique_ptr<Harness> h;
  std::vector<engine::Object*> badGuys, borns, bombs;
  MakeBadCitizen* maker = nullptr;
};

TEST_F(BadGuyTest, NewcomersCycleThroughTwentyThreeAndEachStandsOnTheNextBombOfThePool) {
  const uint32_t seed = 11;
  DataCenter.BombShowCount = 2;  // left there by the last mission
  h = std::make_unique<Harness>(seed);
  h->Load([&](engine::Scene& s) {
    for (int i = 0; i < MakeBadCitizen::kPoolLength; ++i) {
      engine::Object& b = s.CreateObject("BadCitizen");
      b.SetActive(false);
      badGuys.push_back(&b);
    }
    borns = AddPoints(s, "BornPoint", {{-30, 0, 0}, {0, 0, 30}, {30, 0, 0}});
    for (int i = 0; i < 3; ++i) bombs.push_back(&AddBomb(s, nullptr));
    engine::Object& o = s.CreateObject("MakeBadCitizen");
    maker = &o.AddComponent<MakeBadCitizen>();
    maker->BadCitizen = badGuys;
    maker->BornPoint = borns;
    maker->Bombs = bombs;
  });
  h->Frames(1);
  ASSERT_EQ(MakeBadCitizen::MBC.get(), maker);

  engine::Random draws(seed);
  int index = draws.Int(0, 3);  // the first newcomer's pool index is drawn over the born points
  int bomb = 2;
  for (int newcomer = 0; newcomer < 26; ++newcomer) {
    SCOPED_TRACE("newcomer " + std::to_string(newcomer));
    if (newcomer > 0) maker->MakeBadC();
    const glm::vec3 spot = borns[static_cast<size_t>(draws.Int(0, 3))]->transform().position();
    engine::Object& guy = *badGuys[static_cast<size_t>(index)];
    EXPECT_TRUE(guy.activeSelf());
    EXPECT_EQ(guy.transform().position(), spot);
    EXPECT_EQ(DataCenter.DogTarget.get(), &guy);
    EXPECT_TRUE(bombs[static_cast<size_t>(bomb)]->activeSelf());
    EXPECT_EQ(bombs[static_cast<size_t>(bomb)]->transform().position(), spot);
    bomb = (bomb + 1) % 3;
    EXPECT_EQ(DataCenter.BombShowCount, bomb);
    guy.SetActive(false);  // beaten
    index = (index + 1) % MakeBadCitizen::kPoolLength;
  }
}

TEST_F(BadGuyTest, APoolShorterThanTwentyThreeStillCountsTwentyThreeAndKeepsPlantingBombs) {
  h = std::make_unique<Harness>(3);
  h->Load([&](engine::Scene& s) {
    badGuys = {&s.CreateObject("BadCitizen"), &s.CreateObject("BadCitizen")};
    for (auto* b : badGuys) b->SetActive(false);
    borns = AddPoints(s, "BornPoint", {{0, 0, 0}});  // one born point: the first index is 0
    bombs = {&AddBomb(s, nullptr), &AddBomb(s, nullptr)};
    maker = &s.CreateObject("MakeBadCitizen").AddComponent<MakeBadCitizen>();
    maker->BadCitizen = badGuys;
    maker->BornPoint = borns;
    maker->Bombs = bombs;
  });
  h->Frames(1);
  for (int index = 0; index <= MakeBadCitizen::kPoolLength; ++index) {
    const int slot = index % MakeBadCitizen::kPoolLength;  // 0, 1, the 21 missing ones, 0
    SCOPED_TRACE("pool index " + std::to_string(slot));
    if (index > 0) maker->MakeBadC();
    engine::Object* expected = slot < 2 ? badGuys[static_cast<size_t>(slot)] : nullptr;
    EXPECT_EQ(DataCenter.DogTarget.get(), expected);
    EXPECT_EQ(badGuys[0]->activeSelf(), expected == badGuys[0]);
    EXPECT_EQ(badGuys[1]->activeSelf(), expected == badGuys[1]);
    EXPECT_TRUE(bombs[static_cast<size_t>(index % 2)]->activeSelf()) << "a bomb comes out all the same";
    for (auto* b : badGuys) b->SetActive(false);
  }
}

TEST_F(BadGuyTest, OnTheMoveHeDropsABombAtEachArrivalButNoMoreThanOneEveryTwoSeconds) {
  const uint32_t seed = 5;
  engine::Object* guy = nullptr;
  h = std::make_unique<Harness>(seed);
  h->Load([&](engine::Scene& s) {
    AddGround(s, {-30, -30}, {30, 30});
    engine::Object& movers = s.CreateObject("CitizenMovePoint");
    movers.AddComponent<CitizenMovePoint>().MovePoint = AddPoints(s, "MovePoint", {{0, 0, 8}});
    borns = AddPoints(s, "BornPoint", {{0, 0, -8}});
    for (int i = 0; i < 3; ++i) bombs.push_back(&AddBomb(s, nullptr));
    guy = &s.CreateObject("BadCitizen");
    guy->AddComponent<engine::NavAgent>().setStoppingDistance(1.0f);
    guy->AddComponent<engine::Animator>(engine::FigureKind::Person);
    guy->AddComponent<MoveBadCitizen>().Bombs = bombs;
    guy->SetActive(false);
    maker = &s.CreateObject("MakeBadCitizen").AddComponent<MakeBadCitizen>();
    maker->BadCitizen = {guy};
    maker->BornPoint = borns;
    maker->Bombs = bombs;
  });
  h->Frames(1);
  engine::Random draws(seed);
  draws.Int(0, 1);  // the pool index
  draws.Int(0, 1);  // the born point
  const float startSpeed = draws.Real(5, 10);
  EXPECT_EQ(Agent(*guy).speed(), startSpeed);
  EXPECT_EQ(Anim(*guy).requested(), "f_fight_run");
  EXPECT_NEAR(Agent(*guy).destination().z, 8.0f, 0.3f);
  EXPECT_EQ(bombs[0]->transform().position(), glm::vec3(0, 0, -8)) << "the newcomer's bomb";

  // Watch the drops: each takes the next bomb to where he stands; his speed changes only then.
  struct Drop {
    double time;
    int bomb;
    glm::vec3 standing;  // where he stood
    glm::vec3 placed;    // where the bomb went
  };
  std::vector<Drop> drops;
  float speed = Agent(*guy).speed();
  int frames = 0;
  while (drops.size() < 4 && frames++ < 12 * 40) {
    const int before = DataCenter.BombShowCount;
    const glm::vec3 standing = guy->transform().position();  // nothing moves him before Update
    h->Frames(1);
    if (DataCenter.BombShowCount != before) {
      drops.push_back({h->scene().time(), before, standing, bombs[static_cast<size_t>(before)]->transform().position()});
      EXPECT_TRUE(bombs[static_cast<size_t>(before)]->activeSelf());
      EXPECT_NE(Agent(*guy).speed(), speed);
      speed = Agent(*guy).speed();
      EXPECT_GE(speed, 5.3f);
      EXPECT_LE(speed, 12.0f);
    } else {
      EXPECT_EQ(Agent(*guy).speed(), speed) << "no bomb, no new speed";
    }
  }
  ASSERT_EQ(drops.size(), 4u);
  EXPECT_LT(drops[0].time, 16.0 / 5.0) << "the first arrival drops at once";
  for (size_t i = 0; i < drops.size(); ++i) {
    EXPECT_EQ(drops[i].bomb, static_cast<int>((i + 1) % 3));
    EXPECT_EQ(drops[i].placed, drops[i].standing);
    EXPECT_NEAR(drops[i].standing.z, 8.0f, 1.1f) << "at the move point";
    // He stands at his destination all along: every frame is an arrival, the cooldown decides.
    // The cooldown ends at the end of a frame; the next frame's arrival drops.
    if (i > 0) {
      EXPECT_GE(drops[i].time - drops[i - 1].time, 2.0 - 1e-6);
      EXPECT_LE(drops[i].time - drops[i - 1].time, 2.0 + 2.0 * Harness::kFrame);
    }
  }
  EXPECT_EQ(DataCenter.DogTarget.get(), guy);
}

}  // namespace
