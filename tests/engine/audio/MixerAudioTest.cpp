// The SDL_mixer device on SDL's dummy driver: opening, overlapping requests, closing.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/AudioSource.h"
#include "engine/audio/MixerAudio.h"
#include "engine/audio/SoundLog.h"
#include "engine/log/Log.h"
#include "support/Harness.h"

namespace {

// Plays far more sounds at once than the mixer has channels, and checks both what is audible and
// what is recorded. The requests travel from the sources in the scene to the device provided to
// the engine, while a log sink collects the lines written on the way. The device must open before
// it is handed over, and the sink must outlive the harness.
TEST(MixerAudioTest, OverlappingRequestsShareTheChannelsWithoutTrouble) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::vector<std::string> log;
  engine::SetLogToStderr(false);
  engine::SetLogSink([&](std::string_view line) { log.emplace_back(line); });
  {
    testing_support::Harness h;
    auto owned = std::make_unique<engine::MixerAudio>();
    // Ownership moves to the engine below, so this plain pointer is what the later checks use; it
    // must not be used after the harness is gone.
    engine::MixerAudio* mixer = owned.get();
    if (!mixer->open()) {
      // The sink holds a reference to the local log, so it is removed before the skip returns from
      // the test.
      engine::SetLogSink({});
      GTEST_SKIP() << "no dummy audio driver here: " << (log.empty() ? "" : log[0]);
    }
    h.engine.Provide<engine::AudioDevice>(std::move(owned));
    h.Load([](engine::Scene& s) {
      s.CreateObject("BombBurst").AddComponent<engine::AudioSource>("BombBurst");
      s.CreateObject("ReviveCitizen").AddComponent<engine::AudioSource>("ReviveCitizen", 0.7f);
      s.CreateObject("Broken").AddComponent<engine::AudioSource>("NoSuchClip");
    });
    auto& burst = *h.scene().Find("BombBurst")->GetComponent<engine::AudioSource>();
    auto& chime = *h.scene().Find("ReviveCitizen")->GetComponent<engine::AudioSource>();
    auto& broken = *h.scene().Find("Broken")->GetComponent<engine::AudioSource>();
    // More at once than there are channels: the oldest give way.
    for (int i = 0; i < 12; ++i) {
      burst.Play();
      chime.Play();
    }
    broken.Play();
    broken.Play();
    EXPECT_GT(mixer->playingChannels(), 1) << "requests overlap";
    EXPECT_LE(mixer->playingChannels(), engine::MixerAudio::kChannels);
    // Twelve rounds of two requests plus the two for the unknown clip: being cut short or having
    // no sound does not keep a request out of the record.
    EXPECT_EQ(h.scene().FindSystem<engine::SoundLog>()->total(), 26) << "the mixer records requests too";
    EXPECT_EQ(log.size(), 1u) << "an unknown clip is reported once";
    h.Frames(3);
  }
  engine::SetLogSink({});
  engine::SetLogToStderr(true);
}

}  // namespace
