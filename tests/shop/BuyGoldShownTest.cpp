// The purchase pop-up of the real menu never reads "Your gold:" with nothing after it: its own
// label shows the gold as it opens, and after a purchase the pop-up's gold label takes over.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/audio/RecordingAudio.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/store/ProfileStore.h"
#include "engine/ui/Label.h"
#include "menu/SceneNames.h"
#include "scenes/Scenes.h"
#include "state/DataCenter.h"
#include "support/Harness.h"

namespace {

class BuyGoldShownTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SetLogToStderr(false);
    DataCenter = SharedState{};
    h.engine.Provide<engine::AudioDevice>(std::make_unique<engine::RecordingAudio>());
    scenes::RegisterAll(h.engine);
  }
  void TearDown() override {
    DataCenter = SharedState{};
    engine::SetLogToStderr(true);
  }
  void Enter(int gold, int dog) {
    h.engine.store().SetString("FirstCheck", "No");  // a player who has been here before
    h.engine.store().SetInt("Gold", gold);
    h.engine.store().SetInt("ChoiceDog", dog);
    h.engine.scenes().LoadNow(std::string(SceneNames::Main));
    h.Frames(2);
  }
  // Any object of the menu by name, hidden ones too.
  engine::Object& Named(const std::string& name) {
    engine::Object* found = nullptr;
    h.scene().ForEachObject([&](engine::Object& o) {
      if (!found && o.name() == name) found = &o;
    });
    if (!found) {
      std::fprintf(stderr, "no object %s in the menu\n", name.c_str());
      std::abort();
    }
    return *found;
  }
  // The gold the pop-up shows: whichever of its two gold labels is up.
  std::string GoldShown() {
    std::string shown;
    int up = 0;
    for (const char* name : {"UserGold", "BuyGold"}) {
      engine::Object& o = Named(name);
      const std::string text = o.GetComponent<engine::Label>()->text();
      if (o.activeInHierarchy() && !text.empty()) shown = text, ++up;
    }
    EXPECT_EQ(up, 1) << "exactly one gold figure";
    return shown;
  }

  testing_support::Harness h;
};

TEST_F(BuyGoldShownTest, TheGoldShowsFromTheFirstOpeningAndAfterAPurchase) {
  Enter(1600, 2);
  h.Tap(Named("Dog2Price"));
  ASSERT_TRUE(Named("BuyOk").activeSelf());
  EXPECT_EQ(GoldShown(), "1600") << "the first opening in a visit";
  EXPECT_EQ(Named("UserGold").GetComponent<engine::Label>()->text(), "") << "written only by a purchase";

  h.Tap(Named("BuyYesBtn"));
  EXPECT_FALSE(Named("BuyOk").activeSelf());
  h.Tap(Named("RightArrowBtn"));
  h.Tap(Named("Dog3Price"));
  ASSERT_TRUE(Named("BuyOk").activeSelf());
  EXPECT_EQ(GoldShown(), "1100") << "after dog 2 was paid for";
  h.Tap(Named("BuyNoBtn"));
  EXPECT_EQ(h.engine.store().GetInt("Gold", 0), 1100);
}

}  // namespace
