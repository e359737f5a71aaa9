// Sound sources, the record of play requests that headless runs keep, and the console's `sounds`.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/app/AudioCommands.h"
#include "engine/app/Console.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipSynth.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/audio/SoundLog.h"
#include "engine/log/Log.h"
#include "support/Harness.h"

namespace {

using engine::AudioSource;
using engine::Object;
using engine::SoundLog;

// A sound manager with two effect sources, a namesake of one of them elsewhere, and an object
// without a source.
void BuildSounds(engine::Scene& s) {
  Object& manager = s.CreateObject("SoundManager");
  s.CreateObject("ReviveCitizen", &manager).AddComponent<AudioSource>("ReviveCitizen");
  s.CreateObject("Dog", &manager).AddComponent<AudioSource>("Dog", 0.5f);
  s.CreateObject("Dog").AddComponent<AudioSource>("Dog");
  s.CreateObject("Bomb");
}

// Both pointers are dereferenced unchecked, so the name must belong to an object that has a
// source; "Bomb" would not do.
AudioSource& Source(engine::Scene& s, const char* name) { return *s.Find(name)->GetComponent<AudioSource>(); }

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The second scene has the same builder and so the same names, which means that zero counts
    // after the switch can only come from a fresh record.
    h.engine.scenes().Register("Other", BuildSounds);
    h.Load(BuildSounds, "Sounds");
  }
  // GoogleTest builds a new fixture for each test, so a device provided in one test is absent at
  // the start of the next.
  testing_support::Harness h;
};

TEST_F(AudioTest, RequestsAreCountedPerSourceAndStartAfreshWithEachScene) {
  // Without an audio device a request goes nowhere, not even into the record.
  Source(h.scene(), "Dog").Play();
  // The same call raises the count once a device is provided below.
  EXPECT_EQ(SoundLog::Count(*h.scene().Find("Dog")), 0);

  h.engine.Provide<engine::AudioDevice>(std::make_unique<engine::RecordingAudio>());
  for (int i = 0; i < 3; ++i) Source(h.scene(), "ReviveCitizen").Play();  // three in one frame
  Source(h.scene(), "Dog").Play();
  h.Frames(1);
  Source(h.scene(), "Dog").Play();
  EXPECT_EQ(SoundLog::Count(*h.scene().Find("ReviveCitizen")), 3);
  EXPECT_EQ(SoundLog::Count(*h.scene().Find("Dog")), 2);
  // Three chimes and two barks; the request made before the device existed would have made it six.
  EXPECT_EQ(h.scene().FindSystem<SoundLog>()->total(), 5);

  h.engine.scenes().LoadScene("Other");
  h.Frames(1);
  // This has to come before the next Play, which would raise one of the counts.
  for (const engine::SoundCount& c : engine::CountSounds(h.scene())) EXPECT_EQ(c.count, 0) << c.path;
  Source(h.scene(), "Dog").Play();
  EXPECT_EQ(SoundLog::Count(*h.scene().Find("Dog")), 1);
}

TEST_F(AudioTest, SoundsCommandAnswersEverySourceInSceneOrder) {
  h.engine.Provide<engine::AudioDevice>(std::make_unique<engine::RecordingAudio>());
  Source(h.scene(), "ReviveCitizen").Play();
  // Roots stand in creation order: SoundManager is 0, this "Dog" is 1 and "Bomb" is 2. Finding by
  // name could not tell it from the manager's child.
  h.scene().roots()[1]->GetComponent<AudioSource>()->Play();  // the second "Dog"
  h.scene().roots()[1]->GetComponent<AudioSource>()->Play();

  std::ostringstream out;
  {
    engine::Console console(h.engine, [this] { h.Frames(1); }, out);
    engine::AddAudioCommands(console);
    // The second line carries one argument too many, so it yields the "error 2" answer and sets
    // hadErrors, while the first still answers in full.
    std::istringstream script("sounds\nsounds extra\n");
    console.RunScript(script);
    EXPECT_TRUE(console.hadErrors());
  }
  // The bracketed index counts namesakes in scene order, so the manager's silent child is Dog[0]
  // and the root played twice is Dog[1]. "Bomb" has no source and gets no line.
  EXPECT_EQ(out.str(),
            "sounds ReviveCitizen[0] 1\n"
            "sounds Dog[0] 0\n"
            "sounds Dog[1] 2\n"
            "sounds end\n"
            "error 2: sounds takes 0 arguments\n");
}

TEST(ClipSynthTest, EveryEffectIsAudibleBoundedAndShort) {
  constexpr int kRate = 22050;
  for (std::string_view name : engine::kClipNames) {
    const std::vector<float> clip = engine::SynthesizeClip(name, kRate);
    // Samples divided by the rate: at 22050 a clip must have more than 2205 and fewer than 44100
    // samples.
    const float seconds = static_cast<float>(clip.size()) / kRate;
    EXPECT_GT(seconds, 0.1f) << name;
    EXPECT_LT(seconds, 2.0f) << name;
    float peak = 0.0f;
    for (float v : clip) {
      // Checked before the maximum, because std::max(peak, NaN) keeps the old peak and would hide
      // a bad sample.
      ASSERT_TRUE(std::isfinite(v)) << name;
      peak = std::max(peak, std::abs(v));
    }
    EXPECT_GT(peak, 0.5f) << name;
    EXPECT_LE(peak, 1.0f) << name;
    EXPECT_LT(std::abs(clip.back()), 0.01f) << name << " ends in silence, without a click";
  }
  // A name without an effect gives an empty clip, not a silent one of some length.
  EXPECT_TRUE(engine::SynthesizeClip("Music", kRate).empty());
}

}  // namespace
