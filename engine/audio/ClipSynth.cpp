/*
 * Builds each clip by writing voices into a zeroed buffer of floats. SynthesizeClip chooses a
 * length and a recipe by name, the recipe fills the Buffer, and Finish scales and fades the
 * result. Finish has to come last, since the peak is known only once every voice is in, and that
 * is why the recipes may overshoot 1. The noise generator is seeded anew in each call, so a clip
 * does not depend on which others were made before it.
 */
#include "engine/audio/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace engine {
namespace {

constexpr float kTau = 6.28318530718f;
constexpr float kPeak = 0.8f;          // every clip is scaled to this peak, leaving headroom to overlap
constexpr float kFadeOut = 0.01f;      // s: the end of every clip, so none stops with a click
constexpr float kAttack = 0.004f;      // s: onset of a tone
constexpr unsigned kNoiseSeed = 20240; // the clips sound the same on every start

// at() turns seconds into an index clamped to the buffer's length, and a negative time gives 0, so
// loops bounded by it cannot run past the end.
struct Buffer {
  int rate;
  std::vector<float> s;
  Buffer(int r, float seconds) : rate(r), s(static_cast<size_t>(seconds * static_cast<float>(r)), 0.0f) {}
  float t(size_t i) const { return static_cast<float>(i) / static_cast<float>(rate); }
  size_t at(float seconds) const { return std::min(s.size(), static_cast<size_t>(std::max(0.0f, seconds) * static_cast<float>(rate))); }
};

// A straight ramp from zero, so that a voice does not begin with a click: 2 ms in, it gives 0.5.
float Onset(float t) { return t < kAttack ? t / kAttack : 1.0f; }

// A decaying sine, from `start` seconds.
void Tone(Buffer& b, float start, float freq, float amp, float decay) {
  for (size_t i = b.at(start); i < b.s.size(); ++i) {
    const float t = b.t(i) - start;
    // Added, not assigned, so tones can overlap. decay is a rate per second: at 25 the tone falls
    // to about 37% in 40 ms.
    b.s[i] += amp * Onset(t) * std::exp(-decay * t) * std::sin(kTau * freq * t);
  }
}

// A struck bell: a few inharmonic partials, the high ones dying first.
void Bell(Buffer& b, float start, float freq, float amp, float decay) {
  Tone(b, start, freq, amp, decay);
  Tone(b, start, freq * 2.76f, amp * 0.4f, decay * 1.8f);
  Tone(b, start, freq * 5.40f, amp * 0.2f, decay * 3.0f);
}

// A brass-like note: harmonics falling off as 1/k, with a little vibrato.
void Brass(Buffer& b, float start, float length, float freq, float amp) {
  constexpr float kRelease = 0.08f;
  float phase = 0.0f;
  for (size_t i = b.at(start); i < b.at(start + length + kRelease); ++i) {
    const float t = b.t(i) - start;
    // Scaling t by 0.4 stretches the onset from 4 to 10 ms. Past length the level falls in a
    // straight line: for a 0.10 s note it is 0.5 at 0.14 s and zero at 0.18 s.
    const float env = Onset(t * 0.4f) * (t > length ? std::max(0.0f, 1.0f - (t - length) / kRelease) : 1.0f);
    // The phase is summed sample by sample because the frequency keeps changing; computing it as
    // frequency times t would make the pitch wrong. The vibrato moves 392 Hz by about 1.6 Hz
    // either way.
    phase += kTau * freq * (1.0f + 0.004f * std::sin(kTau * 5.5f * t)) / static_cast<float>(b.rate);
    float v = 0.0f;
    for (int k = 1; k <= 6; ++k) v += std::sin(phase * static_cast<float>(k)) / static_cast<float>(k);
    b.s[i] += amp * env * v;
  }
}

void ReviveCitizen(Buffer& b) {
  const float notes[] = {1046.5f, 1318.5f, 1568.0f, 2093.0f};  // C6 E6 G6 C7
  // The bells start 90 ms apart and ring over one another; the last begins at 0.27 s.
  for (int n = 0; n < 4; ++n) Bell(b, 0.09f * static_cast<float>(n), notes[n], 0.5f, 3.5f);
}

void RemoveBomb(Buffer& b, std::minstd_rand& rng) {
  std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
  for (size_t i = 0; i < b.at(0.012f); ++i) b.s[i] += 0.9f * std::exp(-b.t(i) * 600.0f) * noise(rng);
  Tone(b, 0.0f, 2000.0f, 0.4f, 300.0f);
  Bell(b, 0.06f, 1760.0f, 0.6f, 5.0f);
}

void AttackBadGuy(Buffer& b, std::minstd_rand& rng) {
  std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
  float phase = 0.0f, low = 0.0f;
  for (size_t i = 0; i < b.s.size(); ++i) {
    const float t = b.t(i);
    const float freq = 45.0f + 95.0f * std::exp(-t * 20.0f);  // 140 Hz falling to 45
    phase += kTau * freq / static_cast<float>(b.rate);
    // A simple low-pass filter: low moves 5% of the way to each new noise sample, so only the dull
    // part of the noise remains.
    low += 0.05f * (noise(rng) - low);
    b.s[i] += Onset(t) * (0.9f * std::exp(-t * 18.0f) * std::sin(phase) + 2.0f * std::exp(-t * 40.0f) * low);
  }
}

void RemoveBadGuy(Buffer& b) {
  Brass(b, 0.00f, 0.10f, 392.00f, 0.5f);  // G4
  Brass(b, 0.13f, 0.10f, 523.25f, 0.5f);  // C5
  Brass(b, 0.26f, 0.10f, 659.25f, 0.5f);  // E5
  // The chord ends at 0.39 + 0.75 + 0.08 = 1.22 s, inside the clip's 1.3 s. A longer note would be
  // cut off by the buffer's end.
  Brass(b, 0.39f, 0.75f, 783.99f, 0.5f);  // G5, held over a C major chord
  Brass(b, 0.39f, 0.75f, 523.25f, 0.25f);
  Brass(b, 0.39f, 0.75f, 659.25f, 0.25f);
}

void FindCitizen(Buffer& b, std::minstd_rand& rng) {
  std::uniform_real_distribution<float> when(0.0f, 0.4f), pitch(2500.0f, 5500.0f);
  // The latest tone starts by 0.4 s, which leaves 0.2 s of the clip for it to fall below 1%.
  for (int n = 0; n < 12; ++n) Tone(b, when(rng), pitch(rng), 0.3f, 25.0f);
  float phase = 0.0f;
  for (size_t i = 0; i < b.s.size(); ++i) {
    const float t = b.t(i);
    phase += kTau * (1500.0f + 2500.0f * t) / static_cast<float>(b.rate);
    b.s[i] += 0.12f * Onset(t) * std::exp(-t * 6.0f) * std::sin(phase);
  }
}

void Dog(Buffer& b, std::minstd_rand& rng) {
  // "Woof": a buzzy voice falling in pitch, with breath, fast up and quickly gone.
  std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
  float phase = 0.0f, breath = 0.0f;
  for (size_t i = 0; i < b.s.size(); ++i) {
    const float t = b.t(i);
    const float env = (1.0f - std::exp(-t / 0.006f)) * std::exp(-t * 12.0f);
    // The pitch starts at 480 Hz, drops by 900 Hz per second and stops at 250 after about 0.26 s.
    phase += kTau * std::max(250.0f, 480.0f - 900.0f * t) / static_cast<float>(b.rate);
    float voice = 0.0f;
    for (int k = 1; k <= 8; ++k) voice += std::sin(phase * static_cast<float>(k)) / static_cast<float>(k);
    breath += 0.3f * (noise(rng) - breath);
    // tanh rounds off loud peaks instead of clipping them. This assigns, so anything added to the
    // buffer earlier would be lost.
    b.s[i] = std::tanh(1.5f * env * (0.6f * voice + 0.35f * breath));
  }
}

void BombBurst(Buffer& b, std::minstd_rand& rng) {
  std::uniform_real_distribution<float> noise(-1.0f, 1.0f), chance(0.0f, 1.0f);
  float rumble = 0.0f, phase = 0.0f;
  for (size_t i = 0; i < b.s.size(); ++i) {
    const float t = b.t(i);
    // White noise through a low-pass filter that closes as the blast dies away.
    const float alpha = 0.02f + 0.48f * std::exp(-t * 4.0f);
    // alpha goes from 0.5 at the start to about 0.03 after one second.
    rumble += alpha * (noise(rng) - rumble);
    phase += kTau * (35.0f + 20.0f * std::exp(-t * 3.0f)) / static_cast<float>(b.rate);
    float v = Onset(t) * (1.4f * std::exp(-t * 2.5f) * rumble + 0.8f * std::exp(-t * 4.0f) * std::sin(phase));
    // Roughly one sample in 500 gets a pop, about 44 of them at 44100 samples per second.
    if (t < 0.5f && chance(rng) < 0.002f) v += 0.6f * noise(rng);  // debris crackle
    b.s[i] = std::tanh(1.3f * v);
  }
}

void Finish(Buffer& b) {
  float peak = 0.0f;
  for (float v : b.s) peak = std::max(peak, std::abs(v));
  // An all-zero buffer has no peak to divide by, so it stays silent.
  const float gain = peak > 0.0f ? kPeak / peak : 0.0f;
  const size_t fade = std::min(b.s.size(), b.at(kFadeOut));
  for (size_t i = 0; i < b.s.size(); ++i) {
    // left is 1 at the last sample, so the fade ends at 1/fade of full level rather than exactly
    // zero.
    const size_t left = b.s.size() - i;
    const float f = left < fade ? static_cast<float>(left) / static_cast<float>(fade) : 1.0f;
    b.s[i] *= gain * f;
  }
}

}  // namespace

std::vector<float> SynthesizeClip(std::string_view name, int sampleRate) {
  // The rate sizes the buffer and divides in Buffer::t, so zero or less must stop here.
  if (sampleRate <= 0) return {};
  std::minstd_rand rng(kNoiseSeed);
  auto make = [&](float seconds, auto&& fill) {
    Buffer b(sampleRate, seconds);
    fill(b);
    Finish(b);
    // b.s is a member, not a local variable, so without the move it would be copied.
    return std::move(b.s);
  };
  if (name == "ReviveCitizen") return make(0.9f, [](Buffer& b) { ReviveCitizen(b); });
  if (name == "RemoveBomb") return make(0.7f, [&](Buffer& b) { RemoveBomb(b, rng); });
  if (name == "AttackBadGuy") return make(0.3f, [&](Buffer& b) { AttackBadGuy(b, rng); });
  if (name == "RemoveBadGuy") return make(1.3f, [](Buffer& b) { RemoveBadGuy(b); });
  if (name == "FindCitizen") return make(0.6f, [&](Buffer& b) { FindCitizen(b, rng); });
  if (name == "Dog") return make(0.3f, [&](Buffer& b) { Dog(b, rng); });
  if (name == "BombBurst") return make(1.6f, [&](Buffer& b) { BombBurst(b, rng); });
  return {};
}

}  // namespace engine
