// Shared state start values, the grade table and the first-run initialisation.
#include <gtest/gtest.h>

#include <vector>

#include "engine/store/ProfileStore.h"
#include "state/DataCenter.h"
#include "state/Grade.h"
#include "state/Profile.h"

namespace {

// These tests pin fixed values and lookups without building a scene: the defaults of a new
// SharedState, the grade chosen for a number of points, the first-run profile values and the dog
// ownership keys. Each test makes its own state or in-memory profile, so none depends on another
// or on their order.
TEST(DataCenterTest, StartValuesHoldBeforeTheFirstVisitOfTheMenu) {
  const SharedState fresh;
  EXPECT_EQ(fresh.MoveSpeed, 200.0f);
  EXPECT_EQ(fresh.CameraAngle, 50.0f);
  EXPECT_EQ(fresh.PlayTime, 120.0f);
  EXPECT_EQ(fresh.PlusTime, 2.0f);
  EXPECT_TRUE(fresh.On_BGM);
  EXPECT_EQ(fresh.TimeUpBase, glm::vec3(100, 100, 100));
  EXPECT_EQ(fresh.BombBurstTime, 20);
  EXPECT_EQ(fresh.DogMoveSpeed, 13.0f);
  EXPECT_EQ(fresh.DogFallowTime, 20.0f);
  // The name of the citizen to find is empty text, not unset; the outcome is unset.
  EXPECT_EQ(fresh.FindCitizenName, "");
  EXPECT_FALSE(fresh.Result.has_value());
  EXPECT_FALSE(fresh.ChoiceLevel.has_value());
  EXPECT_FALSE(fresh.AdsKnow.has_value());
  EXPECT_TRUE(fresh.Citizens.empty());
  EXPECT_FALSE(fresh.DogTarget);
}

TEST(GradeTest, PointBandsFallInTheirGrades) {
  // The cases sit on both sides of each boundary, since a band includes its lower edge: 999 is
  // still the first grade and 1000 is already the second. Negative points fall in the lowest
  // grade, and the highest has no upper limit.
  struct Case {
    int points;
    const char* grade;
  } cases[] = {{-50, "Citizen"}, {0, "Citizen"},     {999, "Citizen"},   {1000, "Offical"}, {3999, "Offical"},
               {4000, "Nobleman"}, {6999, "Nobleman"}, {7000, "King"}, {9999, "King"},       {10000, "God"},
               {2000000000, "God"}};
  for (const auto& c : cases) EXPECT_EQ(GradeOf(c.points).name, c.grade) << c.points;
}

TEST(GradeTest, RowsCarryTheirTextsAndTimes) {
  // Each row names the lower edge of the next band as text. From grade to grade the play time
  // grows by 30 and the bonus shrinks by 0.5, until the top grade, which has nothing to reach and
  // repeats the times of the one below.
  struct Case {
    int points;
    const char* threshold;
    const char* next;
    float play;
    float plus;
  } cases[] = {{0, "1000", "Offical", 120, 3},     {1000, "4000", "Nobleman", 150, 2.5f},
               {4000, "7000", "King", 180, 2},     {7000, "10000", "God", 210, 1.5f},
               {10000, "@.@", "@.@", 210, 1.5f}};
  for (const auto& c : cases) {
    const Grade& g = GradeOf(c.points);
    EXPECT_EQ(g.nextThreshold, c.threshold);
    EXPECT_EQ(g.nextGrade, c.next);
    EXPECT_EQ(g.playTime, c.play);
    EXPECT_EQ(g.plusTime, c.plus);
  }
}

TEST(FirstRunTest, WritesItsFiveValuesOnceAndNeverAgain) {
  auto store = engine::ProfileStore::OpenInMemory();
  EXPECT_TRUE(RunFirstRunInitialisation(*store));
  EXPECT_EQ(store->GetInt("SpeedUp", -1), 10);
  EXPECT_EQ(store->GetInt("GoDog", -1), 10);
  EXPECT_EQ(store->GetInt("Gold", -1), 0);
  EXPECT_EQ(store->GetString("FirstCheck", ""), "No");
  EXPECT_EQ(store->GetInt("ChoiceDog", -1), 1);
  // Points and dog ownership are left to their defaults.
  EXPECT_EQ(store->KindOf("Point"), engine::ProfileStore::Kind::Missing);
  EXPECT_EQ(store->KindOf("Dog_2_Get"), engine::ProfileStore::Kind::Missing);

  // Zero differs from the starting 10, so a second run that wrote again would show up as a
  // refilled count.
  store->SetInt("SpeedUp", 0);
  store->SetInt("GoDog", 0);
  EXPECT_FALSE(RunFirstRunInitialisation(*store));
  EXPECT_EQ(store->GetInt("SpeedUp", -1), 0);
  EXPECT_EQ(store->GetInt("GoDog", -1), 0);
}

TEST(ProfileKeysTest, DogOwnershipKeys) {
  // Only dogs 2 to 5 have an ownership key; the numbers just outside that range, 1 and 6, give
  // empty text.
  EXPECT_EQ(ProfileKeys::DogOwnedKey(1), "");
  EXPECT_EQ(ProfileKeys::DogOwnedKey(2), "Dog_2_Get");
  EXPECT_EQ(ProfileKeys::DogOwnedKey(5), "Dog_5_Get");
  EXPECT_EQ(ProfileKeys::DogOwnedKey(6), "");
}

}  // namespace
