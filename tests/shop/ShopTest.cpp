// The dog roster's steps and the purchase, driven headless as a player would.
#include <gtest/gtest.h>

#include <climits>

#include "engine/store/ProfileStore.h"
#include "shop/BuyPopUpClick.h"
#include "shop/DogBuy.h"
#include "shop/DogList.h"
#include "state/DataCenter.h"
#include "support/Harness.h"

namespace {

// Each test writes the profile first and then calls Build, which loads a small shop scene and
// steps one frame. From there the test works the arrows, price tags and pop-up buttons directly
// and reads the outcome from three places: the profile, DataCenter and the active flags of the
// scene's objects. The pointers below are filled by Build and refer to the scene it loaded last.
// The profile belongs to the harness and outlives a rebuild, while DataCenter is global and so is
// reset around each test.
class ShopTest : public ::testing::Test {
 protected:
  void SetUp() override { DataCenter = SharedState{}; }
  void TearDown() override { DataCenter = SharedState{}; }

  // The roster, four price tags with their purchase behaviours, the notice and the pop-up.
  void Build() {
    h.Load([this](engine::Scene& s) {
      engine::Object& shop = s.CreateObject("Shop");
      list = &shop.AddComponent<DogList>();
      for (int i = 0; i < 5; ++i) {
        list->Dog[size_t(i)] = &s.CreateObject("Dog_" + std::to_string(i + 1), &shop);
        // The dogs and tags start hidden, so one found active later was switched on by the code
        // under test.
        list->Dog[size_t(i)]->SetActive(false);
      }
      notEnough = &s.CreateObject("NotEnough");
      notEnough->SetActive(false);
      popUp = &s.CreateObject("BuyOk");
      popUp->SetActive(false);
      buy = &popUp->AddComponent<BuyPopUpClick>();
      buy->UserGold = &s.CreateObject("UserGold").AddComponent<engine::Label>("0");
      buy->NotEnough = notEnough;
      // Dog 1 has no price tag, so dog d sits in slot d - 2: dog 2 in slot 0, dog 5 in slot 3. The
      // roster and the pop-up hold the same tag objects, so a tag hidden by a purchase is hidden
      // for both.
      for (int dog = 2; dog <= 5; ++dog) {
        engine::Object& tag = s.CreateObject("Dog" + std::to_string(dog) + "Price");
        tag.SetActive(false);
        DogBuy& b = tag.AddComponent<DogBuy>(dog);
        b.NotEnough = notEnough;
        b.BuyOk = popUp;
        list->DogPrice[size_t(dog - 2)] = &tag;
        buy->DogPrice[size_t(dog - 2)] = &tag;
      }
      list->Detail = &s.CreateObject("Detail").AddComponent<engine::Label>();
    });
    h.Frames(1);
  }
  engine::ProfileStore& store() { return h.engine.store(); }
  // Takes 2 to 5 only; dog 1 would turn -1 into a huge unsigned index.
  engine::Object* tag(int dog) { return list->DogPrice[size_t(dog - 2)]; }
  // Gives 0 when no dog is up and -1 when more than one is, so a comparison with a dog's number
  // also proves that the others are hidden. With dogs 2 and 4 up, shown becomes 2 and then -1.
  int shownDog() {
    int shown = 0;
    for (int i = 0; i < 5; ++i) {
      if (list->Dog[size_t(i)]->activeSelf()) shown = shown ? -1 : i + 1;
    }
    return shown;
  }

  testing_support::Harness h;
  DogList* list = nullptr;
  BuyPopUpClick* buy = nullptr;
  engine::Object* notEnough = nullptr;
  engine::Object* popUp = nullptr;
};

TEST_F(ShopTest, StartShowsTheStoredDogAndAppliesItsFigures) {
  store().SetInt("ChoiceDog", 5);
  Build();
  EXPECT_EQ(shownDog(), 5);
  EXPECT_EQ(DataCenter.DogMoveSpeed, 15.0f);
  EXPECT_EQ(DataCenter.DogFallowTime, 30.0f);
  EXPECT_EQ(list->Detail->text(), "\n Move Speed : 15 \n Find Time : 30 \n Attack Bad Guy");
  EXPECT_TRUE(tag(5)->activeSelf());  // not owned yet
}

TEST_F(ShopTest, StepsMoveOneDogAtATimeWithoutWrappingAndStoreTheChoice) {
  Build();  // "ChoiceDog" missing: dog 1
  EXPECT_EQ(shownDog(), 1);
  list->Left_Click();
  EXPECT_EQ(shownDog(), 1);
  // The key was missing at the start and the fallback is 0, so reading 1 proves it has been
  // written.
  EXPECT_EQ(store().GetInt("ChoiceDog", 0), 1);  // stored again, unchanged

  list->Right_Click();
  EXPECT_EQ(shownDog(), 2);
  EXPECT_TRUE(tag(2)->activeSelf());
  EXPECT_EQ(store().GetInt("ChoiceDog", 0), 2);
  EXPECT_EQ(DataCenter.DogFallowTime, 30.0f);
  EXPECT_EQ(DataCenter.DogMoveSpeed, 13.0f);

  // Three of the five clicks go from dog 2 to dog 5; the other two must change nothing, or the two
  // left steps below would not end on dog 3.
  for (int i = 0; i < 5; ++i) list->Right_Click();
  EXPECT_EQ(shownDog(), 5);
  EXPECT_FALSE(tag(2)->activeSelf());
  list->Left_Click();
  list->Left_Click();
  EXPECT_EQ(shownDog(), 3);
  EXPECT_EQ(DataCenter.DogMoveSpeed, 13.0f);
  EXPECT_EQ(list->Detail->text(), "\n Move Speed : 13 \n Find Time : 30 \n Revive Citizen");
  // Dog 3 is left out because it is the one on show.
  for (int dog : {2, 4, 5}) EXPECT_FALSE(tag(dog)->activeSelf()) << dog;
}

TEST_F(ShopTest, StoredChoiceOutsideTheRosterShowsNoDogAndArrowsOnlyStoreItAgain) {
  store().SetInt("ChoiceDog", 9);
  Build();
  EXPECT_EQ(shownDog(), 0);
  // Dog 2 also has speed 13, so the speed alone proves little; the 20 on the next line is what
  // differs from dog 2's 30.
  EXPECT_EQ(DataCenter.DogMoveSpeed, 13.0f);  // nothing applied: still the start value
  EXPECT_EQ(DataCenter.DogFallowTime, 20.0f);
  list->Right_Click();
  list->Left_Click();
  EXPECT_EQ(shownDog(), 0);
  EXPECT_EQ(store().GetInt("ChoiceDog", 0), 9);
}

TEST_F(ShopTest, ArrowsOnAChoiceAtTheEndsOfTheRangeStayThere) {
  // Adding 1 to INT_MAX or taking 1 from INT_MIN overflows a signed int, which is undefined
  // behaviour. The two values together put each arrow at the end where its step would overflow.
  for (int stored : {INT_MAX, INT_MIN}) {
    SCOPED_TRACE(stored);
    store().SetInt("ChoiceDog", stored);
    Build();
    list->Right_Click();
    list->Left_Click();
    EXPECT_EQ(shownDog(), 0);
    EXPECT_EQ(store().GetInt("ChoiceDog", 0), stored);
  }
}

TEST_F(ShopTest, BuyingNeedsThePriceInGoldAndYesPaysAndRecordsTheDog) {
  store().SetInt("ChoiceDog", 2);
  store().SetInt("Gold", 499);
  Build();
  // Only the press is sent, with no release, and the frame after it is part of the timing counted
  // below.
  auto tapTag = [&] {
    tag(2)->SendPointerDown(engine::PointerEvent{});
    h.Frames(1);
  };
  // Not enough: the notice shows for one second; no pop-up.
  tapTag();
  EXPECT_TRUE(notEnough->activeSelf());
  EXPECT_FALSE(popUp->activeSelf());
  // The tap has already stepped one frame, so 39 more make 40 frames of 1/40 s, the notice's full
  // second.
  h.Frames(39);
  EXPECT_FALSE(notEnough->activeSelf());

  store().SetInt("Gold", 500);
  tapTag();
  EXPECT_TRUE(popUp->activeSelf());
  // One pop-up serves four tags, so the tap leaves the dog's number and price in the shared state.
  EXPECT_EQ(DataCenter.BuyDogOrderNo, 2);
  EXPECT_EQ(DataCenter.BuyDogPrice, 500);

  buy->ClickNo();  // changes nothing
  EXPECT_FALSE(popUp->activeSelf());
  EXPECT_EQ(store().GetInt("Gold", -1), 500);
  EXPECT_TRUE(tag(2)->activeSelf());

  tapTag();
  buy->ClickYes();
  // The price takes the last of the gold; the fallback of -1 tells a stored 0 from a missing key.
  EXPECT_EQ(store().GetInt("Gold", -1), 0);
  EXPECT_EQ(store().GetInt("Dog_2_Get", 0), 1);
  EXPECT_FALSE(tag(2)->activeSelf());
  EXPECT_FALSE(popUp->activeSelf());
  EXPECT_EQ(buy->UserGold->text(), "0");
}

TEST_F(ShopTest, YesWithTheGoldGoneMeanwhileStoresNothingAndSaysSo) {
  // Another game or an edit takes gold while the pop-up is open; the price is 500 either way.
  struct Case {
    const char* name;
    int goldAtYes;
    bool bought;
  };
  const Case cases[] = {
      {"all gone", 0, false},
      {"one short", 499, false},
      {"just enough", 500, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The profile carries over from case to case, so each key the purchase touches is set again
    // before the rebuild.
    store().SetInt("ChoiceDog", 2);
    store().SetInt("Dog_2_Get", 0);
    store().SetInt("Gold", 800);
    Build();
    tag(2)->SendPointerDown(engine::PointerEvent{});
    h.Frames(1);
    ASSERT_TRUE(popUp->activeSelf());

    // The tag let the pop-up open on 800 gold. Changing the amount now means ClickYes has to judge
    // by what the profile holds at that moment: 499 stays 499 with no dog recorded, while 500 goes
    // to 0.
    store().SetInt("Gold", c.goldAtYes);
    buy->ClickYes();
    EXPECT_FALSE(popUp->activeSelf());
    EXPECT_EQ(store().GetInt("Gold", -1), c.bought ? c.goldAtYes - 500 : c.goldAtYes);
    EXPECT_EQ(store().GetInt("Dog_2_Get", 0), c.bought ? 1 : 0);
    EXPECT_EQ(tag(2)->activeSelf(), !c.bought);
    EXPECT_EQ(notEnough->activeSelf(), !c.bought);
    // ClickYes was called outside a frame, so the whole second is stepped here, unlike the 39
    // frames that follow a tap.
    h.Frames(40);  // the notice goes after a second, as the price tag's does
    EXPECT_FALSE(notEnough->activeSelf());
  }
}

}  // namespace
