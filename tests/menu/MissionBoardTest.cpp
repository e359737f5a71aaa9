// The mission board: its draws, its labels, the start-button rule and the menu reset.
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/store/ProfileStore.h"
#include "menu/MainManager.h"
#include "menu/MissionGenerator.h"
#include "state/DataCenter.h"
#include "support/Harness.h"

namespace {

// Both generators start from the same seed, so drawing by hand from b must reproduce what
// GenerateMissions drew from a. M1 takes three draws, M2 four and M3 five; a draw added, dropped
// or moved shifts the ones after it.
TEST(MissionGeneratorTest, TwelveDrawsInTheBoardsOrder) {
  for (int grade = 0; grade < 5; ++grade) {
    engine::Random a(99), b(99);
    const auto m = GenerateMissions(a, grade);
    const GradeRanges& g = RangesForGrade(grade);
    // Replay the twelve draws by hand, in order.
    MissionFigures e[3];
    e[0].RC = b.Int(g.m1.min, g.m1.max);
    e[0].RB = b.Int(g.m1.min, g.m1.max);
    e[0].Su = 3 * e[0].RC + 5 * e[0].RB;
    // The fail points depend on Su, so they can be drawn only after the counts. The divisions are
    // integer ones: Su 32 gives bounds 8 and 10.
    e[0].Fa = b.Int(e[0].Su / 4, e[0].Su / 3);
    e[1].RC = b.Int(g.m2.min, g.m2.max);
    e[1].RB = b.Int(g.m2.min, g.m2.max);
    e[1].RBG = b.Int(g.badGuy.min, g.badGuy.max);
    e[1].Su = 3 * e[1].RC + 5 * e[1].RB + 10 * e[1].RBG;
    // M2 risks more than M1, from a third to a half of its worth: Su 50 gives bounds 16 and 25.
    e[1].Fa = b.Int(e[1].Su / 3, e[1].Su / 2);
    e[2].RC = b.Int(g.m3.min, g.m3.max);
    e[2].RB = b.Int(g.m3.min, g.m3.max);
    e[2].RBG = b.Int(g.badGuy.min, g.badGuy.max);
    e[2].FC = b.Int(g.badGuy.min, g.badGuy.max);
    e[2].Su = 3 * e[2].RC + 5 * e[2].RB + 10 * e[2].RBG + 7 * e[2].FC;
    // M3 can cost as much as it pays: Su 97 gives bounds 48 and 97.
    e[2].Fa = b.Int(e[2].Su / 2, e[2].Su);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(m[i].RC, e[i].RC) << grade << " M" << i + 1;
      EXPECT_EQ(m[i].RB, e[i].RB) << grade << " M" << i + 1;
      EXPECT_EQ(m[i].RBG, e[i].RBG) << grade << " M" << i + 1;
      EXPECT_EQ(m[i].FC, e[i].FC) << grade << " M" << i + 1;
      EXPECT_EQ(m[i].Fa, e[i].Fa) << grade << " M" << i + 1;
    }
    // One more draw from each side shows that both generators stand at the same point in their
    // sequence.
    EXPECT_EQ(a.Int(0, 1000000), b.Int(0, 1000000)) << "exactly twelve draws";
  }
}

// The bands follow from the weights. With RC and RB both at 60, M1 is worth 3 * 60 + 5 * 60 = 480,
// and with both at 64 it is worth 512, the limits in the "God" row. Random draws can only sample a
// band, so each grade gets 400 boards.
TEST(MissionGeneratorTest, SuccessPointsStayInEachGradesBands) {
  struct Band {
    const char* grade;
    int lo[3], hi[3];
  } bands[] = {{"Citizen", {8, 50, 97}, {32, 92, 146}},      {"Offical", {80, 140, 146}, {112, 192, 260}},
               {"Nobleman", {200, 280, 348}, {232, 332, 414}}, {"King", {320, 420, 502}, {352, 482, 625}},
               {"God", {480, 580, 650}, {512, 632, 716}}};
  engine::Random r(5);
  for (int grade = 0; grade < 5; ++grade) {
    for (int n = 0; n < 400; ++n) {
      const auto m = GenerateMissions(r, grade);
      for (int i = 0; i < 3; ++i) {
        ASSERT_GE(m[i].Su, bands[grade].lo[i]) << bands[grade].grade << " M" << i + 1;
        ASSERT_LE(m[i].Su, bands[grade].hi[i]) << bands[grade].grade << " M" << i + 1;
      }
    }
  }
}

TEST(MissionGeneratorTest, EqualFailBoundsYieldTheirValue) {
  // M1 with RC = RB = 1: Su 8, and 8 / 4 == 8 / 3 == 2.
  engine::Random r(1);
  // The wanted pair has to turn up by chance, so boards are drawn until it does. The check on seen
  // after the loop keeps the test from passing without having compared anything.
  bool seen = false;
  for (int n = 0; n < 2000 && !seen; ++n) {
    const auto m = GenerateMissions(r, 0);
    if (m[0].RC == 1 && m[0].RB == 1) {
      EXPECT_EQ(m[0].Su, 8);
      EXPECT_EQ(m[0].Fa, 2);
      seen = true;
    }
  }
  EXPECT_TRUE(seen);
}

// Builds the mission board with its labels, slider and buttons. The harness lives as long as the
// test, so a second Build meets the profile the first one left, which is how a return to the menu
// is played. DataCenter is reset once per test, not per Build.
class BoardTest : public ::testing::Test {
 protected:
  void SetUp() override { DataCenter = SharedState{}; }
  void TearDown() override { DataCenter = SharedState{}; }

  MainManager& Build(uint32_t seed = 3) {
    // Seeding has to come before the load, because the board draws its missions as it starts; a
    // given seed then repeats the same board.
    h.engine.random().Seed(seed);
    h.Load([this](engine::Scene& s) {
      engine::Object& board = s.CreateObject("Board");
      // The board stays inactive until its pointers are set and is switched on last, so the
      // manager does not start with labels still missing.
      board.SetActive(false);
      mm = &board.AddComponent<MainManager>();
      auto label = [&](const char* name, const char* text = "") {
        return &s.CreateObject(name, &board).AddComponent<engine::Label>(text);
      };
      mm->PointSlider = &s.CreateObject("PointSlider", &board).AddComponent<engine::Slider>(0.0f, 10000.0f, 0.0f);
      mm->UserGrade = label("UserGrade");
      mm->UserPoint = label("UserPoint");
      mm->M1_Su = label("M1_Su"), mm->M1_RC = label("M1_RC"), mm->M1_RB = label("M1_RB");
      mm->M1_RBG = label("M1_RBG", "0"), mm->M1_FC = label("M1_FC", "0"), mm->M1_Fa = label("M1_Fa");
      mm->M2_Su = label("M2_Su"), mm->M2_RC = label("M2_RC"), mm->M2_RB = label("M2_RB");
      mm->M2_RBG = label("M2_RBG"), mm->M2_FC = label("M2_FC", "0"), mm->M2_Fa = label("M2_Fa");
      mm->M3_Su = label("M3_Su"), mm->M3_RC = label("M3_RC"), mm->M3_RB = label("M3_RB");
      mm->M3_RBG = label("M3_RBG"), mm->M3_FC = label("M3_FC"), mm->M3_Fa = label("M3_Fa");
      mm->M2StartBtn = &s.CreateObject("M2StartBtn", &board);
      mm->M3StartBtn = &s.CreateObject("M3StartBtn", &board);
      mm->SpeedUpCount = label("SpeedUpCount");
      mm->GoDogCount = label("GoDogCount");
      mm->GoldCount = label("GoldCount");
      mm->GetSpeedUpItem = &s.CreateObject("GetSpeedUpItem", &board);
      mm->GetGoDogItem = &s.CreateObject("GetGoDogItem", &board);
      board.SetActive(true);
    });
    h.Frames(1);
    return *mm;
  }
  // Works only on a label that holds a number: std::stoi throws on empty text. A leading minus
  // sign is read as part of the value.
  int N(engine::Label* l) { return std::stoi(l->text()); }

  testing_support::Harness h;
  MainManager* mm = nullptr;
};

TEST_F(BoardTest, EmptyProfileGetsItsFirstRunAndTheCitizenBoard) {
  MainManager& b = Build();
  EXPECT_EQ(b.UserGrade->text(), "Citizen");
  EXPECT_EQ(b.UserPoint->text(), "0");
  EXPECT_EQ(b.GoldCount->text(), "0");
  EXPECT_EQ(b.SpeedUpCount->text(), "10");
  EXPECT_EQ(b.GoDogCount->text(), "10");
  EXPECT_EQ(DataCenter.PlayTime, 120.0f);
  EXPECT_EQ(DataCenter.PlusTime, 3.0f);
  EXPECT_EQ(h.engine.time().targetFrameRate(), 40);
  // M2 is worth at least 50 and M3 at least 97 points: only M1 can start at 0 points.
  EXPECT_FALSE(b.M2StartBtn->activeSelf());
  EXPECT_FALSE(b.M3StartBtn->activeSelf());
  // The labels the board never writes keep the scene's text.
  EXPECT_EQ(b.M1_RBG->text(), "0");
  EXPECT_EQ(b.M1_FC->text(), "0");
  EXPECT_EQ(b.M2_FC->text(), "0");
  EXPECT_EQ(b.M1_Fa->text()[0], '-');
  // M1 has no RBG or FC share, so its worth is just the first two terms.
  EXPECT_EQ(N(b.M1_Su), 3 * N(b.M1_RC) + 5 * N(b.M1_RB));
}

// Citizen's M2 is worth between 50 and 92, so 60 points cuts through its band and the seeds yield
// both outcomes. Exactly 60 is enough. M3 begins at 97 and stays out of reach.
TEST_F(BoardTest, AtSixtyPointsM2StartsExactlyWhenItIsWorthSixtyOrLess) {
  int activeSeen = 0, inactiveSeen = 0;
  for (uint32_t seed = 1; seed < 40; ++seed) {
    h.engine.store().SetInt("Point", 60);
    MainManager& b = Build(seed);
    const bool affordable = N(b.M2_Su) <= 60;
    EXPECT_EQ(b.M2StartBtn->activeSelf(), affordable) << "M2 worth " << N(b.M2_Su);
    EXPECT_FALSE(b.M3StartBtn->activeSelf());
    (affordable ? activeSeen : inactiveSeen)++;
  }
  // Both outcomes must have occurred, or half of the rule would have gone untested.
  EXPECT_GT(activeSeen, 0);
  EXPECT_GT(inactiveSeen, 0);
}

// 999 and 1000 stand on either side of the first grade change. The buttons are created active, so
// finding them active from 1000 points on means the board left them alone, whatever the missions
// are worth.
TEST_F(BoardTest, GradeSetsTimesAndAboveCitizenNoButtonIsTouched) {
  struct Case {
    int points;
    const char* grade;
    float play, plus;
  } cases[] = {{999, "Citizen", 120, 3}, {1000, "Offical", 150, 2.5f}, {10000, "God", 210, 1.5f}};
  for (const auto& c : cases) {
    h.engine.store().SetInt("Point", c.points);
    MainManager& b = Build();
    EXPECT_EQ(b.UserGrade->text(), c.grade);
    EXPECT_EQ(DataCenter.PlayTime, c.play);
    EXPECT_EQ(DataCenter.PlusTime, c.plus);
    if (c.points >= 1000) {
      EXPECT_TRUE(b.M2StartBtn->activeSelf());
      EXPECT_TRUE(b.M3StartBtn->activeSelf());
    }
    if (c.points >= 10000) {
      for (auto* l : {b.M1_RC, b.M1_RB, b.M2_RC, b.M3_RB}) {
        EXPECT_GE(N(l), 60);
        EXPECT_LE(N(l), 64);
      }
    }
  }
}

// Starting the board clears what belongs to a single run, such as the speed and the running
// totals, and sets time going again. The result and the mission's figures are outside that reset.
TEST_F(BoardTest, StartResetsThePerMissionStateAndTime) {
  DataCenter.MoveSpeed = 280;
  DataCenter.MoveSpeedUpItemUse = true;
  DataCenter.TotalRemoveBomb = 4;
  DataCenter.FindCitizenName = "Citizen_A(Clone)";
  DataCenter.Result = "Sucess";
  DataCenter.SuccesPoint = 71;
  h.engine.time().setTimeScale(0.0f);  // left frozen by a fail pop-up
  Build();
  EXPECT_EQ(DataCenter.MoveSpeed, 200.0f);
  EXPECT_FALSE(DataCenter.MoveSpeedUpItemUse);
  EXPECT_EQ(DataCenter.TotalRemoveBomb, 0);
  EXPECT_EQ(DataCenter.FindCitizenName, "");
  EXPECT_EQ(h.engine.time().timeScale(), 1.0f);
  // The last outcome and mission figures stay until the next launch or result.
  EXPECT_EQ(*DataCenter.Result, "Sucess");
  EXPECT_EQ(DataCenter.SuccesPoint, 71);
}

TEST_F(BoardTest, SecondVisitChangesNoKeyAndRefreshShowsNewCounts) {
  Build();
  // A stored 0 is a used-up item, not a missing key: the second Build must show 0 and not hand out
  // the first-run 10 again.
  h.engine.store().SetInt("SpeedUp", 0);
  MainManager& b = Build();
  EXPECT_EQ(b.SpeedUpCount->text(), "0");
  h.engine.store().SetInt("SpeedUp", 13);
  // The label is rewritten by this call itself; no frame runs between the store's change and the
  // check.
  b.ReSpeedUpCount();
  EXPECT_EQ(b.SpeedUpCount->text(), "13");
}

}  // namespace
