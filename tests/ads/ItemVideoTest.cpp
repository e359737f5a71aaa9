// The menu's item videos: the two buttons follow the service's readiness every frame, and a
// video watched to the end adds three items to the profile and to the shown count.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/RewardedAdItems.h"
#include "ads/RewardedAds.h"
#include "engine/ads/OfflineAds.h"
#include "engine/core/Scene.h"
#include "engine/store/ProfileStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "menu/MainManager.h"
#include "state/DataCenter.h"
#include "support/Harness.h"

namespace {


class ItemVideoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DataCenter = SharedState{};
    ads = &static_cast<engine::OfflineAds&>(
        h.engine.Provide<engine::AdServices>(std::make_unique<engine::OfflineAds>(h.engine, false)));
    ads->ForceReady(true);
    // A known player: the first-run initialisation writes no item counts.
    h.engine.store().SetString("FirstCheck", "No");
  }
  void TearDown() override {
    h.engine.time().setTimeScale(1.0f);
    DataCenter = SharedState{};
  }

  engine::Object& Button(engine::Scene& s, engine::Object& canvas, const std::string& name) {
    engine::Object& b = s.CreateObject(name, &canvas);
    b.AddComponent<engine::RectTransform>(glm::vec2(170, 56), glm::vec2(0, 0));
    b.AddComponent<engine::Image>(glm::vec4(1.0f));
    b.AddComponent<engine::Button>();
    return b;
  }

  // A small "Main": the board with its two counts, the ad behaviour, and the item videos on an
  // object of their own, which stays active while they hide and show the buttons.
  void Build() {
    h.Load(
        [&](engine::Scene& s) {
          s.CreateObject("Ads").AddComponent<RewardedAds>();
          engine::Object& canvas = s.CreateObject("Canvas");
          canvas.AddComponent<engine::Canvas>();
          board = &s.CreateObject("MainManager").AddComponent<MainManager>();
          board->SpeedUpCount = &s.CreateObject("SpeedUpCount", &canvas).AddComponent<engine::Label>("");
          board->GoDogCount = &s.CreateObject("GoDogCount", &canvas).AddComponent<engine::Label>("");
          items = &s.CreateObject("ItemVideos").AddComponent<RewardedAdItems>();
          items->SpeedUpItem = &Button(s, canvas, "GetSpeedUpItem");
          items->GoDogItem = &Button(s, canvas, "GetGoDogItem");
          RewardedAdItems* i = items;
          items->SpeedUpItem->GetComponent<engine::Button>()->onClick = [i] { i->AdsGetSpeedUp(); };
          items->GoDogItem->GetComponent<engine::Button>()->onClick = [i] { i->AdsGetGoDog(); };
        },
        "Main");
    h.Frames(1);
  }

  void Tap(engine::Object& o) { h.Tap(o); }
  long Shows() const {
    const std::vector<std::string> calls = ads->calls();
    return std::count(calls.begin(), calls.end(), "show rewardedVideo");
  }
  bool ButtonsShown() const { return items->SpeedUpItem->activeSelf() && items->GoDogItem->activeSelf(); }
  bool ButtonsHidden() const { return !items->SpeedUpItem->activeSelf() && !items->GoDogItem->activeSelf(); }

  testing_support::Harness h;
  engine::OfflineAds* ads = nullptr;
  MainManager* board = nullptr;
  RewardedAdItems* items = nullptr;
};

TEST_F(ItemVideoTest, ButtonsShowOnlyInFramesWhileAVideoIsReady) {
  // Before the service has prepared its first video both stay hidden, every frame.
  ads->ForceReady(std::nullopt);
  Build();
  const int preparing = static_cast<int>(engine::OfflineAds::kReadyAfter * 40) - 2;
  for (int f = 0; f < preparing; ++f) {
    ASSERT_TRUE(ButtonsHidden()) << "frame " << f;
    ASSERT_EQ(RewardedAds::instance->AdsCheck(), 0);
    h.Frames(1);
  }
  h.Frames(4);
  EXPECT_TRUE(ButtonsShown());
  EXPECT_EQ(RewardedAds::instance->AdsCheck(), 1);

  // And they follow the readiness both ways from one frame to the next.
  ads->ForceReady(false);
  h.Frames(1);
  EXPECT_TRUE(ButtonsHidden());
  h.Frames(20);
  EXPECT_TRUE(ButtonsHidden());
  ads->ForceReady(true);
  h.Frames(1);
  EXPECT_TRUE(ButtonsShown());
}

TEST_F(ItemVideoTest, AWatchedItemVideoAddsExactlyThreeAndAnUnwatchedOneNothing) {
  struct Case {
    const char* button;
    const char* key;    // the count it pays into
    const char* other;  // the count it must leave alone
    std::optional<int> held;  // nullopt: the key was never stored
    engine::ShowResult result;
  };
  std::vector<Case> cases;
  for (auto result : {engine::ShowResult::Finished, engine::ShowResult::Skipped, engine::ShowResult::Failed}) {
    for (std::optional<int> held : {std::optional<int>(), std::optional<int>(0), std::optional<int>(7)}) {
      cases.push_back({"GetSpeedUpItem", "SpeedUp", "GoDog", held, result});
      cases.push_back({"GetGoDogItem", "GoDog", "SpeedUp", held, result});
    }
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " held " + (c.held ? std::to_string(*c.held) : "never stored") +
                 " result " + std::to_string(static_cast<int>(c.result)));
    DataCenter = SharedState{};
    h.engine.SetStore(engine::ProfileStore::OpenInMemory());
    h.engine.store().SetString("FirstCheck", "No");
    if (c.held) h.engine.store().SetInt(c.key, *c.held);
    h.engine.store().SetInt(c.other, 5);
    ads->SetNextResult(c.result);
    Build();
    engine::Label* shown = std::string(c.key) == "SpeedUp" ? board->SpeedUpCount : board->GoDogCount;
    const int before = c.held.value_or(0);
    EXPECT_EQ(shown->text(), std::to_string(before));

    Tap(*h.scene().Find(c.button));
    EXPECT_EQ(*DataCenter.AdsKnow, c.key);
    EXPECT_EQ(Shows(), 1);
    h.Frames(1);  // the result comes in the frame after the show

    const bool paid = c.result == engine::ShowResult::Finished;
    const int expected = paid ? before + 3 : before;
    EXPECT_EQ(h.engine.store().GetInt(c.key, INT_MIN), paid || c.held ? expected : INT_MIN);
    EXPECT_EQ(shown->text(), std::to_string(expected));
    EXPECT_EQ(h.engine.store().GetInt(c.other, 0), 5);
    EXPECT_EQ(h.scene().name(), "Main");
    h.Frames(2);
    EXPECT_EQ(h.scene().name(), "Main");
    EXPECT_TRUE(ButtonsShown());  // still there for another video
  }
}

TEST_F(ItemVideoTest, AVideoNoLongerReadyWhenAskedIsNotShownButTimeRunsAgain) {
  h.engine.store().SetInt("SpeedUp", 2);
  Build();
  ads->ForceReady(false);
  h.engine.time().setTimeScale(0.0f);
  items->AdsGetSpeedUp();
  EXPECT_EQ(h.engine.time().timeScale(), 1.0f);
  EXPECT_EQ(Shows(), 0);
  h.Frames(3);
  EXPECT_EQ(h.engine.store().GetInt("SpeedUp", 0), 2);
  EXPECT_EQ(board->SpeedUpCount->text(), "2");
}

TEST_F(ItemVideoTest, AWatchedVideoForNoItemPaysNothing) {
  struct Case {
    const char* what;
    std::optional<std::string> purpose;
  } cases[] = {{"never set", std::nullopt}, {"unknown", "Gold"}, {"a continue with no mission", "FailAgain"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    h.engine.store().SetInt("SpeedUp", 1);
    h.engine.store().SetInt("GoDog", 1);
    Build();
    DataCenter.AdsKnow = c.purpose;
    EXPECT_TRUE(RewardedAds::instance->ShowRewardedAd());
    h.Frames(3);
    EXPECT_EQ(h.engine.store().GetInt("SpeedUp", 0), 1);
    EXPECT_EQ(h.engine.store().GetInt("GoDog", 0), 1);
    EXPECT_EQ(h.scene().name(), "Main");
  }
}

}  // namespace
