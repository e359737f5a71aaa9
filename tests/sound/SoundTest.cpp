// The sound switch and the effects it mutes.
#include <gtest/gtest.h>

#include "engine/audio/RecordingAudio.h"
#include "engine/audio/SoundLog.h"
#include "engine/log/Log.h"
#include "engine/store/ProfileStore.h"
#include "engine/ui/Image.h"
#include "scenes/SoundRig.h"
#include "sound/SoundManager.h"
#include "sound/SoundOnOff.h"
#include "state/DataCenter.h"
#include "support/Harness.h"

namespace {

// The tests build a scene with one sound button and a sound manager, then check the switch through
// the profile, DataCenter and the button's picture. Effects go to a recording device and are
// counted per audio source. A stored "Sound" value must be set before BuildSwitch, which loads the
// scene and steps the first frame.
class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DataCenter = SharedState{};
    audio = &h.engine.Provide<engine::AudioDevice>(std::make_unique<engine::RecordingAudio>());
  }
  void TearDown() override { DataCenter = SharedState{}; }

  SoundOnOff& BuildSwitch() {
    h.Load([this](engine::Scene& s) {
      engine::Object& button = s.CreateObject("SoundButton");
      button.AddComponent<engine::Image>("SoundOn");
      sw = &button.AddComponent<SoundOnOff>();
      sw->SoundButton = &button;
      // Slot 0 is the picture for off and slot 1 for on, the reverse of the stored value, where 0
      // means on.
      sw->SoundOnOffImage = {"SoundOff", "SoundOn"};
      sm = &BuildSoundManager(s);
    });
    h.Frames(1);
    return *sw;
  }
  const std::string& picture() { return sw->SoundButton->GetComponent<engine::Image>()->picture(); }

  testing_support::Harness h;
  engine::AudioDevice* audio = nullptr;
  SoundOnOff* sw = nullptr;
  SoundManager* sm = nullptr;
};

TEST_F(SoundTest, AnyStoredValueButZeroCountsAsOffAndTheToggleStoresZeroOrOne) {
  h.engine.store().SetInt("Sound", 7);
  BuildSwitch();
  EXPECT_FALSE(DataCenter.On_BGM);
  EXPECT_EQ(picture(), "SoundOff");

  std::vector<std::string> lines;
  auto previous = engine::SetLogSink([&](std::string_view t) { lines.emplace_back(t); });
  sw->Sound_OnOff();
  EXPECT_TRUE(DataCenter.On_BGM);
  EXPECT_EQ(picture(), "SoundOn");
  EXPECT_EQ(h.engine.store().GetInt("Sound", -1), 0);
  sw->Sound_OnOff();
  EXPECT_FALSE(DataCenter.On_BGM);
  EXPECT_EQ(h.engine.store().GetInt("Sound", -1), 1);
  // The sink writes into the local vector by reference, so the previous one goes back before that
  // vector is destroyed.
  engine::SetLogSink(std::move(previous));
  EXPECT_EQ(lines, (std::vector<std::string>{"On", "Off"}));
}

TEST_F(SoundTest, EffectsPlayOnlyWhileSoundIsOnAndRepeatsOverlap) {
  BuildSwitch();  // "Sound" missing: on
  ASSERT_TRUE(DataCenter.On_BGM);
  auto count = [](engine::AudioSource* s) { return engine::SoundLog::Count(s->object()); };
  // Play is static and is told the effect by a pointer to member. No frame passes between the
  // calls, so a count of 3 shows that a repeat is not dropped while an earlier one is still
  // sounding.
  for (int i = 0; i < 3; ++i) SoundManager::Play(&SoundManager::Remove_Citizen);
  SoundManager::Play(&SoundManager::Bomb_Burst);
  EXPECT_EQ(count(sm->ReviveCitizen), 3);
  EXPECT_EQ(count(sm->BombBurst), 1);

  sw->Sound_OnOff();  // off
  SoundManager::Play(&SoundManager::Dog_Shout);
  EXPECT_EQ(count(sm->Dog), 0);
}

}  // namespace
