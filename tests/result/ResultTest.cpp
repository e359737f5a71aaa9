// The result screen: the settlement of points and gold by outcome, the grades shown, the time
// scale, and the ways back to the menu. Runs the real "Result" scene data.
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/store/ProfileStore.h"
#include "engine/ui/Label.h"
#include "result/ResultManager.h"
#include "scenes/ResultScene.h"
#include "state/DataCenter.h"
#include "support/Harness.h"

namespace {

constexpr int kFinger = 3;
// Written over the labels before the settlement runs, to see which ones it leaves alone.
constexpr const char* kUntouched = "untouched";

// Each test gets its own harness, but DataCenter is global, so it is reset on both sides of a test
// to keep one mission's outcome out of the next.
class ResultTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DataCenter = SharedState{};
    h.engine.scenes().Register("Result", scenes::BuildResultScene);
    h.engine.scenes().Register("Main", [](engine::Scene& s) { s.CreateObject("Menu"); });
  }
  void TearDown() override {
    h.engine.time().setTimeScale(1.0f);
    h.engine.setPlatform(engine::Platform::Android);
    DataCenter = SharedState{};
  }

  // Loads "Result" and runs its first frame, in which the settlement runs.
  void Settle(uint32_t seed = 11) {
    // Seeded before the load, so that the gold drawn in the first frame can be repeated from the
    // same seed.
    h.engine.random().Seed(seed);
    h.engine.scenes().LoadNow("Result");
    // Has to come between the load and the first frame: earlier the labels do not exist, later
    // this would overwrite what the settlement wrote.
    for (const char* name : {"GoldCount", "ResultPoint", "AfterPoint"}) label(name).setText(kUntouched);
    h.Frames(1);
  }
  // A label that cannot be found fails the test but does not crash it: the shared stand-by label
  // is returned, so callers can go on reading or setting a text.
  engine::Label& label(const std::string& name) {
    engine::Object* o = h.scene().Find(name);
    EXPECT_NE(o, nullptr) << name;
    engine::Label* l = o ? o->GetComponent<engine::Label>() : nullptr;
    EXPECT_NE(l, nullptr) << name;
    static engine::Label missing;
    return l ? *l : missing;
  }
  std::string text(const std::string& name) { return label(name).text(); }
  ResultManager& manager() { return *h.scene().Find("ResultManager")->GetComponent<ResultManager>(); }
  engine::ProfileStore& store() { return h.engine.store(); }
  // INT_MIN stands for an absent key, so it cannot be mistaken for a stored 0.
  int stored(const char* key) { return store().GetInt(key, INT_MIN); }

  testing_support::Harness h;
};

TEST_F(ResultTest, SettlesPointsGoldAndGradesByTheOutcome) {
  struct Case {
    const char* what;
    const char* level;   // nullptr: none recorded
    const char* result;  // nullptr: none recorded
    int before, su, fa;
    std::optional<int> gold;  // stored before; nullopt: the key is missing
    // Expected.
    std::optional<int> paidMin, paidMax;  // the gold paid, inclusive; nullopt: none
    const char* resultPoint;
    const char* afterPoint;
    // Kept apart from afterPoint because the two can differ: 10 points less 21 show as "-11" but
    // are stored as 0.
    int storedPoint;
    // The next threshold goes by the points before the mission, the next grade by the points after
    // it. From 950 to 1010 the threshold shown is still "1000", while the grade after it is
    // "Offical" and the next one "Nobleman". At the top grade both read "@.@".
    const char *nextPoint, *beforeGrade, *afterGrade, *nextGrade;
  } cases[] = {
      {"success into the next grade", "Middle", "Sucess", 950, 60, -30, 5, 60, 99, "60", "1010", 1010, "1000",
       "Citizen", "Offical", "Nobleman"},
      {"failure below zero is stored as zero", "Easy", "Fail", 10, 8, -21, std::nullopt, 10, 10, "-21", "-11", 0,
       "1000", "Citizen", "Citizen", "Offical"},
      {"failure down a grade", "Hard", "Fail", 4010, 300, -50, 100, 10, 10, "-50", "3960", 3960, "7000",
       "Nobleman", "Offical", "Nobleman"},
      {"success at the top grade", "Hard", "Sucess", 12000, 400, -200, 0, 110, 149, "400", "12400", 12400, "@.@",
       "God", "God", "@.@"},
      {"an unknown level pays no gold but moves the points", "Training", "Sucess", 100, 20, -5, 7, std::nullopt,
       std::nullopt, "20", "120", 120, "1000", "Citizen", "Citizen", "Offical"},
      {"no level recorded pays no gold either", nullptr, "Sucess", 0, 20, -5, 7, std::nullopt, std::nullopt, "20",
       "20", 20, "1000", "Citizen", "Citizen", "Offical"},
      {"no outcome changes nothing", "Middle", nullptr, 950, 60, -30, 5, std::nullopt, std::nullopt, kUntouched,
       kUntouched, 950, "1000", "Citizen", "Citizen", "Offical"},
      {"a tampered profile at the top of the range saturates", "Easy", "Sucess", INT_MAX, 50, -10, INT_MAX, 10, 49,
       "50", "2147483647", INT_MAX, "@.@", "God", "God", "@.@"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DataCenter = SharedState{};
    // A new store for each case, so that a case without gold really has no such key and nothing is
    // left from the case before.
    h.engine.SetStore(engine::ProfileStore::OpenInMemory());
    if (c.level) DataCenter.ChoiceLevel = c.level;
    if (c.result) DataCenter.Result = c.result;
    DataCenter.SuccesPoint = c.su;
    DataCenter.FailPoint = c.fa;
    // Four different totals, so that a label filled from the wrong one shows up.
    DataCenter.TotalReviveCitizen = 4;
    DataCenter.TotalRemoveBomb = 3;
    DataCenter.TotalRemoveBadGuy = 2;
    DataCenter.TotalFindCitizen = 1;
    store().SetInt("Point", c.before);
    if (c.gold) store().SetInt("Gold", *c.gold);
    const std::optional<int> goldBefore = c.gold;
    Settle();

    EXPECT_EQ(text("MissionLevel"), c.level ? c.level : "");
    EXPECT_EQ(text("Result"), c.result ? c.result : "");
    EXPECT_EQ(text("ReviveCitizenCount"), "4");
    EXPECT_EQ(text("RemoveBomb"), "3");
    EXPECT_EQ(text("RemoveBadGuy"), "2");
    EXPECT_EQ(text("FindCitizen"), "1");
    EXPECT_EQ(text("BeforePoint"), std::to_string(c.before));
    EXPECT_EQ(text("ResultPoint"), c.resultPoint);
    EXPECT_EQ(text("AfterPoint"), c.afterPoint);
    EXPECT_EQ(stored("Point"), c.storedPoint);
    EXPECT_EQ(text("NextLevelPoint"), c.nextPoint);
    EXPECT_EQ(text("BeforeGrade"), c.beforeGrade);
    EXPECT_EQ(text("AfterGrade"), c.afterGrade);
    EXPECT_EQ(text("NextLevelGrade"), c.nextGrade);
    // Holds the points lost only when the outcome is a failure; after a success or with no outcome
    // it is 0.
    EXPECT_EQ(manager().MinusFailPoint, c.result && std::string(c.result) == "Fail" ? c.fa : 0);

    if (c.paidMin) {
      const int paid = std::stoi(text("GoldCount"));
      EXPECT_GE(paid, *c.paidMin);
      EXPECT_LE(paid, *c.paidMax);
      // Added as long long, because INT_MAX plus the pay would overflow an int. The stored gold
      // must stop at INT_MAX.
      const long long expected = static_cast<long long>(goldBefore.value_or(0)) + paid;
      EXPECT_EQ(stored("Gold"), expected > INT_MAX ? INT_MAX : expected);
    } else {
      EXPECT_EQ(text("GoldCount"), kUntouched);
      // Where nothing is paid, the settlement may not create the key either, not even with a 0.
      EXPECT_EQ(store().KindOf("Gold") == engine::ProfileStore::Kind::Missing, !goldBefore);
      if (goldBefore) {
        EXPECT_EQ(stored("Gold"), *goldBefore);
      }
    }
  }
}

TEST_F(ResultTest, SuccessPaysTheLevelsDrawWithTheTopExcluded) {
  struct Level {
    const char* name;
    int min, max;  // the draw, max excluded
  } levels[] = {{"Easy", 10, 50}, {"Middle", 60, 100}, {"Hard", 110, 150}};
  for (const Level& l : levels) {
    for (uint32_t seed = 1; seed <= 20; ++seed) {
      SCOPED_TRACE(std::string(l.name) + " seed " + std::to_string(seed));
      DataCenter = SharedState{};
      DataCenter.ChoiceLevel = l.name;
      DataCenter.Result = "Sucess";
      // The store is kept through the loop, so the gold is put back to 35 before each settlement
      // or the pay would pile up.
      store().SetInt("Gold", 35);
      Settle(seed);
      // The settlement makes the scene's only draw.
      const int expected = engine::Random(seed).Int(l.min, l.max);
      EXPECT_EQ(text("GoldCount"), std::to_string(expected));
      EXPECT_EQ(stored("Gold"), 35 + expected);
    }
  }
}

TEST_F(ResultTest, AResultReachedWithTimeFrozenRunsAtNormalSpeed) {
  DataCenter.Result = "Fail";
  h.engine.time().setTimeScale(0.0f);
  Settle();
  EXPECT_EQ(h.engine.time().timeScale(), 1.0f);
  // Forty frames are about one second of scene time at normal speed; with time still frozen it
  // would not advance. The bound of 0.9 leaves room for rounding.
  h.Frames(40);
  EXPECT_GT(h.scene().time(), 0.9);
}

TEST_F(ResultTest, BackKeyOnAndroidAndTheButtonReturnToTheMenuWithoutSettlingAgain) {
  struct Case {
    const char* what;
    engine::Platform platform;
    bool back;    // the back key, else the button
    bool leaves;
  } cases[] = {{"back key on Android", engine::Platform::Android, true, true},
               {"back key elsewhere", engine::Platform::Desktop, true, false},
               {"button on Android", engine::Platform::Android, false, true},
               {"button elsewhere", engine::Platform::Desktop, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DataCenter = SharedState{};
    DataCenter.ChoiceLevel = "Easy";
    DataCenter.Result = "Fail";
    DataCenter.FailPoint = -5;
    store().SetInt("Point", 100);
    store().SetInt("Gold", 0);
    h.engine.setPlatform(c.platform);
    Settle();
    // 100 - 5 = 95 shows that the settlement has run once, which the checks after leaving depend
    // on.
    ASSERT_EQ(stored("Point"), 95);

    if (c.back) {
      h.engine.input().BackKey();
      h.Frames(1);
    } else {
      // The button gets a full tap, down in one frame and up in the next, while the back key needs
      // a single frame.
      h.engine.input().PointerDownOn(kFinger, *h.scene().Find("GoMainBtn"));
      h.Frames(1);
      h.engine.input().PointerUpOn(kFinger);
      h.Frames(1);
    }
    // One more frame lets a requested scene change take place before the name is read.
    h.Frames(1);
    EXPECT_EQ(h.scene().name(), c.leaves ? "Main" : "Result");
    // A second settlement would leave 90 points and 20 gold in place of 95 and 10.
    EXPECT_EQ(stored("Point"), 95);
    EXPECT_EQ(stored("Gold"), 10);
  }
}

}  // namespace
