// The browser edition's sound device, run under node: with the stand-in Web Audio of
// fake_web_audio.js (FAKE_WEB_AUDIO=1 node WebAudioTest.js), and without any (plain node), where it
// must stay silent after one line.
//
// Built with em++ from WebAudio.cpp, ClipSynth.cpp and Log.cpp, with --pre-js fake_web_audio.js
// and -sSINGLE_FILE=1 (this emscripten's loader cannot fetch a .wasm under node 18 and later).
#ifdef __EMSCRIPTEN__

#include <emscripten/emscripten.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/audio/ClipSynth.h"
#include "engine/audio/WebAudio.h"
#include "engine/log/Log.h"
#include "support/WebCheck.h"

namespace {

// Requests go straight to the device here; AudioDevice::Play records them in a scene first, as
// it does for every device.
class Device : public engine::WebAudio {
 public:
  using WebAudio::Sound;
};

int Sources() { return EM_ASM_INT({ return Module.dogwatchAudio.ctx.sources.length; }); }
int StoppedSources() {
  return EM_ASM_INT({ return Module.dogwatchAudio.ctx.sources.filter(function(s) { return !s.playing; }).length; });
}
void AdvanceClock(double seconds) { EM_ASM({ Module.dogwatchAudio.ctx.currentTime += $0; }, seconds); }
double LastGain() { return EM_ASM_DOUBLE({ var g = Module.dogwatchAudio.ctx.gains; return g[g.length - 1].gain.value; }); }

void WithWebAudio(Device& audio, int& lines) {
  WEB_CHECK(audio.open() && !audio.running() && lines == 0);
  // Every clip made once, at the context's rate, as loud as the desktop's.
  WEB_CHECK(EM_ASM_INT({ return Module.dogwatchAudio.buffers.length; }) == static_cast<int>(engine::kClipNames.size()));
  for (int i = 0; i < static_cast<int>(engine::kClipNames.size()); ++i) {
    const std::string clip(engine::kClipNames[static_cast<size_t>(i)]);
    const int length = EM_ASM_INT({ return Module.dogwatchAudio.buffers[$0].length; }, i);
    WEB_CHECK(length == static_cast<int>(engine::SynthesizeClip(clip, 48000).size()), clip);
    const double peak = EM_ASM_DOUBLE({
      var d = Module.dogwatchAudio.buffers[$0].getChannelData(0);
      var p = 0;
      for (var j = 0; j < d.length; ++j) p = Math.max(p, Math.abs(d[j]));
      return p;
    }, i);
    WEB_CHECK(peak > 0.5 && peak <= 1.0, clip);
  }

  // Before the page is touched nothing sounds, and nothing is kept to sound later.
  audio.Sound("Dog", 1.0f);
  WEB_CHECK(Sources() == 0 && audio.playingVoices() == 0);
  EM_ASM({ window.dispatchEvent(new Event('keydown')); });
  WEB_CHECK(audio.running());

  // More at once than the desktop has channels: the oldest give way.
  for (int i = 0; i < 20; ++i) audio.Sound(i % 2 ? "BombBurst" : "ReviveCitizen", 0.5f);
  WEB_CHECK(Sources() == 20 && audio.playingVoices() == Device::kVoices && StoppedSources() == 20 - Device::kVoices);
  AdvanceClock(1.0);  // the chimes (0.9 s) are over, the bursts (1.6 s) ring on
  WEB_CHECK(audio.playingVoices() == 8);
  AdvanceClock(1.0);
  WEB_CHECK(audio.playingVoices() == 0);

  struct Volume {
    float asked;
    double given;
  };
  for (const Volume& v : {Volume{0.7f, 0.7}, Volume{7.0f, 1.0}, Volume{-1.0f, 0.0}, Volume{NAN, 0.0}}) {
    audio.Sound("Dog", v.asked);
    WEB_CHECK(std::abs(LastGain() - v.given) < 1e-6, "volume " + std::to_string(v.asked));
  }
  audio.Sound("NoSuchClip", 1.0f);
  audio.Sound("NoSuchClip", 1.0f);
  WEB_CHECK(lines == 1, "an unknown clip is told once");

  // A phone may suspend the context again (a call); the next touch resumes it.
  EM_ASM({ Module.dogwatchAudio.ctx.state = 'suspended'; window.dispatchEvent(new Event('touchend')); });
  WEB_CHECK(audio.running());
}

void WithoutWebAudio(Device& audio, int& lines) {
  WEB_CHECK(!audio.open() && !audio.running() && lines == 1, "one line: no Web Audio");
  audio.Sound("Dog", 1.0f);
  WEB_CHECK(audio.playingVoices() == 0 && lines == 1);
}

}  // namespace

int main() {
  int lines = 0;
  engine::SetLogToStderr(false);
  engine::SetLogSink([&](std::string_view) { ++lines; });
  const bool fake = EM_ASM_INT({ return typeof AudioContext !== 'undefined'; });
  {
    Device audio;
    if (fake) {
      WithWebAudio(audio, lines);
    } else {
      WithoutWebAudio(audio, lines);
    }
  }
  if (fake) WEB_CHECK(EM_ASM_INT({ return Module.dogwatchAudio === undefined; }), "the context closes with the device");
  engine::SetLogSink({});
  std::printf("WebAudioTest (%s): %d failed\n", fake ? "Web Audio" : "none", testing_support::WebCheckFailures());
  return testing_support::WebCheckFailures() == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}

#endif  // __EMSCRIPTEN__
