// The go-dog item: one press sends the dog after the current bad guy for the find time that the
// dog had when the item was used; one chase at a time; the last item hides the button.
#include <climits>

#include "DogScene.h"

namespace {

using namespace dog_testing;

class GoDogTest : public DogTest {
 protected:
  void BuildWithItems(int items) {
    h.engine.store().SetInt("GoDog", items);
    Build(1, [&](engine::Scene& s) { badGuy = &BadGuy(s, {20, 0, 0}); });
    DataCenter.DogTarget = badGuy;
  }
  int items() { return h.engine.store().GetInt("GoDog", -99); }
  // Runs until `seconds` of scene time have passed since `from`.
  void RunTo(double from, float seconds) { h.Seconds(static_cast<float>(from + seconds - h.scene().time())); }

  engine::Object* badGuy = nullptr;
};

TEST_F(GoDogTest, PressWhileTheDogIsOutSpendsNothingAndTheNextChaseWaitsForTheFindTime) {
  DataCenter.DogFallowTime = 30;
  BuildWithItems(3);
  EXPECT_EQ(gm->GoDogItemCount->text(), "3");
  const double usedAt = h.scene().time();
  TapGoDog();
  EXPECT_EQ(items(), 2);
  EXPECT_EQ(gm->GoDogItemCount->text(), "2");
  EXPECT_TRUE(goDog->activeSelf());
  EXPECT_TRUE(DataCenter.GoDogItemUse);
  EXPECT_EQ(dog().followObject(), badGuy);
  EXPECT_EQ(Sounds(&SoundManager::Dog), 1);
  EXPECT_EQ(std::string(dogAnim().state()), "Bark") << "the dog barks as it sets off";

  RunTo(usedAt, 29.5f);
  TapGoDog();
  EXPECT_EQ(items(), 2);
  EXPECT_EQ(gm->GoDogItemCount->text(), "2");
  EXPECT_EQ(dog().followObject(), badGuy);

  RunTo(usedAt, 30.2f);
  EXPECT_EQ(dog().followObject(), rig);
  EXPECT_FALSE(DataCenter.GoDogItemUse);
  const int barks = Sounds(&SoundManager::Dog);
  TapGoDog();
  EXPECT_EQ(items(), 1);
  EXPECT_EQ(Sounds(&SoundManager::Dog), barks + 1);
  EXPECT_EQ(dog().followObject(), badGuy);
}

TEST_F(GoDogTest, LastItemHidesTheButtonAndTheDogStillComesBackAfterTheFindTimeOfTheMomentOfUse) {
  DataCenter.DogFallowTime = 30;
  BuildWithItems(1);
  const double usedAt = h.scene().time();
  TapGoDog();
  DataCenter.DogFallowTime = 5;  // a later change does not shorten this chase
  EXPECT_EQ(items(), 0);
  EXPECT_EQ(gm->GoDogItemCount->text(), "0");
  EXPECT_FALSE(goDog->activeSelf());

  RunTo(usedAt, 29.8f);
  EXPECT_EQ(dog().followObject(), badGuy);
  EXPECT_TRUE(DataCenter.GoDogItemUse);
  RunTo(usedAt, 30.2f);
  EXPECT_EQ(dog().followObject(), rig);
  EXPECT_FALSE(DataCenter.GoDogItemUse);
}

TEST_F(GoDogTest, WithNoDogOrNoBadGuyThePressKeepsTheItem) {
  BuildWithItems(2);
  DataCenter.DogTarget.reset();
  TapGoDog();
  EXPECT_EQ(items(), 2);
  EXPECT_FALSE(DataCenter.GoDogItemUse);
  EXPECT_EQ(dog().followObject(), rig);
  EXPECT_EQ(AllSounds(), 0);
  EXPECT_EQ(LogCount("Go-dog button: no bad guy to chase; no item spent"), 1);
}

TEST_F(GoDogTest, ItemsAtTheBottomOfTheRangeStayThereWhenUsed) {
  BuildWithItems(INT_MIN);  // an edited profile
  goDog->SetActive(true);
  TapGoDog();
  EXPECT_TRUE(DataCenter.GoDogItemUse);
  EXPECT_EQ(items(), INT_MIN);
}

}  // namespace
