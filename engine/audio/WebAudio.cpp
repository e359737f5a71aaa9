#ifdef __EMSCRIPTEN__

#include "engine/audio/WebAudio.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <array>
#include <vector>

#include "engine/audio/ClipSynth.h"
#include "engine/log/Log.h"

// The page side keeps its state on Module.dogwatchAudio: the context, the clips' buffers in the
// order of kClipNames, and the voices sounding, oldest first.

// The context's sample rate, or 0 when the browser has no Web Audio (or refuses a context).
EM_JS(int, dw_audio_open, (int voices), {
  var Context = typeof AudioContext !== 'undefined' ? AudioContext
              : typeof webkitAudioContext !== 'undefined' ? webkitAudioContext : null;
  if (!Context || typeof window === 'undefined') return 0;
  var ctx;
  try {
    ctx = new Context();
  } catch (e) {
    return 0;
  }
  var audio = {ctx: ctx, buffers: [], voices: [], most: voices};
  // Browsers start a context suspended until the page is touched; a phone may suspend it again
  // (a call, another app), so every later gesture resumes it too.
  audio.wake = function() {
    if (ctx.state === 'running' || ctx.state === 'closed') return;
    var resumed = ctx.resume();
    if (resumed && resumed.catch) resumed.catch(function() {});
  };
  audio.events = ['pointerdown', 'touchend', 'keydown'];
  audio.events.forEach(function(type) { window.addEventListener(type, audio.wake, true); });
  Module['dogwatchAudio'] = audio;
  return ctx.sampleRate | 0;
});

// Makes one clip's buffer from `count` mono samples; false if the browser refuses it.
EM_JS(int, dw_audio_clip, (const float* samples, int count, int rate), {
  var audio = Module['dogwatchAudio'];
  if (!audio || count <= 0) return 0;
  try {
    var buffer = audio.ctx.createBuffer(1, count, rate);
    // set() rather than copyToChannel: the heap may be shared memory (the threaded edition).
    buffer.getChannelData(0).set(HEAPF32.subarray(samples >> 2, (samples >> 2) + count));
    audio.buffers.push(buffer);
    return 1;
  } catch (e) {
    audio.buffers.push(null);
    return 0;
  }
});

EM_JS(void, dw_audio_play, (int clip, double volume), {
  var audio = Module['dogwatchAudio'];
  if (!audio || audio.ctx.state !== 'running' || !audio.buffers[clip]) return;
  var ctx = audio.ctx;
  var now = ctx.currentTime;
  audio.voices = audio.voices.filter(function(v) { return v.end > now; });
  while (audio.voices.length >= audio.most) {
    var oldest = audio.voices.shift();
    try {
      oldest.source.stop();
    } catch (e) {
    }
  }
  var source = ctx.createBufferSource();
  source.buffer = audio.buffers[clip];
  var gain = ctx.createGain();
  gain.gain.value = volume;
  source.connect(gain);
  gain.connect(ctx.destination);
  source.onended = function() {
    source.disconnect();
    gain.disconnect();
  };
  source.start();
  audio.voices.push({source: source, end: now + source.buffer.duration});
});

EM_JS(int, dw_audio_running, (), {
  var audio = Module['dogwatchAudio'];
  return audio && audio.ctx.state === 'running' ? 1 : 0;
});

EM_JS(int, dw_audio_voices, (), {
  var audio = Module['dogwatchAudio'];
  if (!audio) return 0;
  var now = audio.ctx.currentTime;
  return audio.voices.filter(function(v) { return v.end > now; }).length;
});

EM_JS(void, dw_audio_close, (), {
  var audio = Module['dogwatchAudio'];
  if (!audio) return;
  audio.events.forEach(function(type) { window.removeEventListener(type, audio.wake, true); });
  audio.voices.forEach(function(v) {
    try {
      v.source.stop();
    } catch (e) {
    }
  });
  var closed = audio.ctx.close();
  if (closed && closed.catch) closed.catch(function() {});
  delete Module['dogwatchAudio'];
});

namespace engine {
namespace {
// What Web Audio takes for a buffer's rate everywhere; a context outside it gets the clips at the
// nearest, and resamples them itself.
constexpr int kMinRate = 8000;
constexpr int kMaxRate = 96000;

int ClipIndex(std::string_view name) {
  const auto it = std::find(kClipNames.begin(), kClipNames.end(), name);
  return it == kClipNames.end() ? -1 : static_cast<int>(it - kClipNames.begin());
}
}  // namespace

WebAudio::WebAudio() {
  const int contextRate = dw_audio_open(kVoices);
  if (contextRate <= 0) {
    DebugLog("No sound device (this browser has no Web Audio); sound effects are silent");
    return;
  }
  open_ = true;
  // Made at the context's own rate, so that the browser plays them as they are.
  const int rate = std::clamp(contextRate, kMinRate, kMaxRate);
  for (std::string_view name : kClipNames) {
    const std::vector<float> samples = SynthesizeClip(name, rate);
    if (!dw_audio_clip(samples.data(), static_cast<int>(samples.size()), rate)) {
      DebugLog("Sound effect '" + std::string(name) + "' could not be prepared; it stays silent");
    }
  }
}

WebAudio::~WebAudio() {
  if (open_) dw_audio_close();
}

bool WebAudio::running() const { return open_ && dw_audio_running(); }

int WebAudio::playingVoices() const { return open_ ? dw_audio_voices() : 0; }

void WebAudio::Sound(std::string_view name, float volume) {
  const int clip = ClipIndex(name);
  if (clip < 0) {
    if (unknownLogged_.emplace(name).second) {
      DebugLog("No sound effect '" + std::string(name) + "'; the request stays silent");
    }
    return;
  }
  if (!open_) return;
  if (!(volume >= 0.0f)) volume = 0.0f;  // NaN too
  dw_audio_play(clip, std::min(volume, 1.0f));
}

}  // namespace engine

#endif  // __EMSCRIPTEN__
