// The two pickups of a mission: the speed-up boost and the time bonus item.
#include "engine/store/ProfileStore.h"
#include "play/SpeedUp.h"
#include "PlayScene.h"

namespace {

using play_testing::PlayTest;

TEST_F(PlayTest, SpeedUpBoostsForTenSecondsOneAtATimeAndHidesWithTheLastItem) {
  // Stored before Build, so that the mission starts with two items in the profile.
  h.engine.store().SetInt("SpeedUp", 2);
  SpeedUp* speedUp = nullptr;
  Build([&](engine::Scene&) {
    speedUp = &gm->SpeedUpItem->AddComponent<SpeedUp>();
    speedUp->txtItemCount = gm->SpeedUpItemCount;
  });
  engine::Input& input = h.engine.input();
  auto press = [&] {
    input.PointerDownOn(play_testing::kFinger, *gm->SpeedUpItem);
    h.Frames(1);  // the press alone acts
  };
  auto lift = [&] {
    input.PointerUpOn(play_testing::kFinger);
    h.Frames(1);
  };

  press();
  EXPECT_EQ(DataCenter.MoveSpeed, 280.0f);
  EXPECT_TRUE(DataCenter.MoveSpeedUpItemUse);
  EXPECT_EQ(h.engine.store().GetInt("SpeedUp", -1), 1);
  EXPECT_EQ(gm->SpeedUpItemCount->text(), "1");
  lift();
  // The count stays at 1 and the first boost's end does not move.
  press();  // during the boost: nothing spent, nothing pushed back
  lift();
  EXPECT_EQ(h.engine.store().GetInt("SpeedUp", -1), 1);
  // The boost began in the first press's frame. Lift, press and lift took 3 frames, so 396 more
  // make 399 and the speed is still 280; the next frame completes 400, ten seconds, and brings
  // back 200.
  h.Frames(400 - 1 - 3);
  EXPECT_EQ(DataCenter.MoveSpeed, 280.0f);
  h.Frames(1);
  EXPECT_EQ(DataCenter.MoveSpeed, 200.0f);
  EXPECT_FALSE(DataCenter.MoveSpeedUpItemUse);

  press();  // the last item
  lift();
  EXPECT_EQ(h.engine.store().GetInt("SpeedUp", -1), 0);
  EXPECT_EQ(gm->SpeedUpItemCount->text(), "0");
  EXPECT_FALSE(gm->SpeedUpItem->activeSelf());
  EXPECT_EQ(DataCenter.MoveSpeed, 280.0f);
  // The item is inactive by now, yet the boost it started must still run out and restore the
  // speed.
  h.Seconds(10);
  EXPECT_EQ(DataCenter.MoveSpeed, 200.0f);
  EXPECT_FALSE(DataCenter.MoveSpeedUpItemUse);
}

TEST_F(PlayTest, TimeBonusItemGoesAwayWithThreeCheersAndGivesFifteenSecondsBack) {
  Build();
  gm->TimeUpShowCheck = 1;
  gm->TimeUpBonusItem->SetActive(true);
  const float before = gm->elapsed();
  h.engine.input().PointerDownOn(play_testing::kFinger, *gm->TimeUpBonusItem);
  h.Frames(1);
  EXPECT_FALSE(gm->TimeUpBonusItem->activeSelf());
  EXPECT_EQ(Sounds(&SoundManager::ReviveCitizen), 3);
  // Only the press's frame has passed, so elapsed moves by 0.025 - 15 = -14.975 seconds.
  EXPECT_NEAR(gm->elapsed(), before + testing_support::Harness::kFrame - 15.0f, 1e-4f);
}

}  // namespace
