/*
 * Poses people and dogs by formula instead of stored keyframes: each clip has a function that
 * turns a time into joint angles in degrees and small offsets. Callers pick a clip by kind and
 * name, or take the resting one, and call Evaluate, which resets the pose, brings the time into
 * the clip's length and runs the function. The functions therefore write only the joints they move
 * and leave the others at their defaults. They keep no state, so the same time gives the same
 * pose.
 */
#include "engine/anim/AnimationClips.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

using R = FigureRig;
constexpr float kTau = 6.28318530718f;

// --- People ---------------------------------------------------------------------------------
constexpr float kRunStride = 0.62f;       // s: a full stride, two steps
constexpr float kRunLegSwing = 35.0f;     // degrees each way
constexpr float kRunArmSwing = 40.0f;
constexpr float kRunBob = 0.035f;         // of the hip height, twice a stride
constexpr float kRunLean = 10.0f;

constexpr float kFightStride = 0.5f;
constexpr float kFightLegSwing = 38.0f;
constexpr float kFistsRaised = -75.0f;    // arms forward, fists up in front of the chest
constexpr float kFistPump = 12.0f;
constexpr float kFightLean = 16.0f;
constexpr float kFightBob = 0.045f;

constexpr float kBreath = 3.2f;           // s per breath
constexpr float kInteractCycle = 2.4f;
constexpr float kDamageCycle = 2.0f;
constexpr float kThrowCycle = 2.2f;
constexpr float kWaveCycle = 1.0f;
constexpr float kWaveArmUp = 150.0f;      // roll of the right arm: out to the side and up
constexpr float kWaveSwing = 22.0f;

constexpr float kDeathLength = 1.1f;      // then the body lies still
constexpr float kBuckleEnd = 0.25f;
constexpr float kFallEnd = 0.95f;
constexpr float kLieDrop = -0.86f;        // hips end a body's thickness above the ground

// --- Dogs -----------------------------------------------------------------------------------
constexpr float kGallop = 0.42f;
constexpr float kGallopLegSwing = 40.0f;
constexpr float kDogBreath = 2.0f;
constexpr float kTailWag = 28.0f;
constexpr float kBarkLength = 0.5f;       // two nods
constexpr float kBarkNod = -25.0f;        // head up

// The phase in radians. Looping clips use whole multiples of it, so that their waves meet where
// the time wraps.
float Cycle(float t, float period) { return kTau * t / period; }
// Eases from 0 to 1 with a flat start and end, and holds those values outside the span. A quarter
// of the way gives 0.156, halfway 0.5. The two ends must differ, as their distance is the divisor.
float Smooth(float from, float to, float t) {
  const float x = std::clamp((t - from) / (to - from), 0.0f, 1.0f);
  return x * x * (3.0f - 2.0f * x);
}

void RunCommon(float s, float swing, LimbPose* p) {
  p[R::kLegL].euler.x = -swing * s;
  p[R::kLegR].euler.x = swing * s;
}

void Run(float t, FigurePose& p) {
  const float phi = Cycle(t, kRunStride), s = std::sin(phi);
  RunCommon(s, kRunLegSwing, p.data());
  // Each arm swings against the leg on its own side: at s = 1 the left leg stands at -35 degrees
  // and the left arm at +40.
  p[R::kArmL].euler = {kRunArmSwing * s, 0.0f, -6.0f};
  p[R::kArmR].euler = {-kRunArmSwing * s, 0.0f, 6.0f};
  // The bob never goes below zero: it is 0 as the legs pass each other and 0.035 when they are
  // furthest apart, which happens twice a stride.
  p[R::kHips].offset.y = kRunBob * 0.5f * (1.0f - std::cos(2.0f * phi));
  p[R::kHips].euler.y = 6.0f * s;
  p[R::kTorso].euler = {kRunLean, -8.0f * s, 0.0f};
  p[R::kHead].euler.x = -5.0f;
}

void FightRun(float t, FigurePose& p) {
  const float phi = Cycle(t, kFightStride), s = std::sin(phi);
  RunCommon(s, kFightLegSwing, p.data());
  // The arms pump around the raised pose, between -87 and -63 degrees, and so never drop to the
  // sides.
  p[R::kArmL].euler = {kFistsRaised + kFistPump * s, 0.0f, 15.0f};
  p[R::kArmR].euler = {kFistsRaised - kFistPump * s, 0.0f, -15.0f};
  p[R::kHips].offset.y = kFightBob * 0.5f * (1.0f - std::cos(2.0f * phi));
  p[R::kTorso].euler = {kFightLean, -6.0f * s, 0.0f};
  p[R::kHead].euler.x = -10.0f;
}

void Idle(float t, FigurePose& p) {
  const float phi = Cycle(t, kBreath), b = std::sin(phi);
  p[R::kHips].offset.y = 0.006f * b;
  p[R::kTorso].euler.x = 1.5f * b;
  // The head's turn runs one radian, about 0.5 s, ahead of the breath, so that the two do not peak
  // together.
  p[R::kHead].euler = {2.0f * b, 8.0f * std::sin(phi + 1.0f), 0.0f};
  // Outwards is a negative roll on the left and a positive one on the right; the arms move between
  // 2.5 and 5.5 degrees from the body.
  p[R::kArmL].euler.z = -(4.0f + 1.5f * b);
  p[R::kArmR].euler.z = 4.0f + 1.5f * b;
}

void Interact(float t, FigurePose& p) {
  const float phi = Cycle(t, kInteractCycle);
  // The right arm and the head's nod go twice a cycle, the left arm and torso once.
  p[R::kArmR].euler = {-55.0f + 12.0f * std::sin(2.0f * phi), 0.0f, 8.0f};
  p[R::kArmL].euler = {-20.0f + 5.0f * std::sin(phi), 0.0f, -4.0f};
  p[R::kTorso].euler.x = 8.0f + 2.0f * std::sin(phi);
  p[R::kHead].euler = {12.0f + 4.0f * std::sin(2.0f * phi), -10.0f, 0.0f};
}

void Damage(float t, FigurePose& p) {
  // A blow lands, the body reels back, then stays hunched and swaying until the next blow.
  const float k = t < 0.12f ? t / 0.12f : std::exp(-(t - 0.12f) * 5.0f);
  const float sway = std::sin(Cycle(t, kDamageCycle));
  // k climbs to 1 in 0.12 s and then dies away, to about 0.37 at 0.32 s. The torso thus goes from
  // 14 degrees forward to -22 and back. By the end of the cycle k is almost 0, its starting value,
  // so the loop shows no jump.
  p[R::kTorso].euler = {14.0f - 36.0f * k, 0.0f, 3.0f * sway};
  p[R::kHead].euler.x = 8.0f - 26.0f * k;
  p[R::kArmL].euler = {-30.0f * k, 0.0f, -(10.0f + 35.0f * k)};
  p[R::kArmR].euler = {-30.0f * k, 0.0f, 10.0f + 35.0f * k};
  p[R::kHips].offset = {0.0f, -0.04f * k, -0.05f * k};
  p[R::kLegL].euler.x = -8.0f * k;
}

void Throw(float t, FigurePose& p) {
  // Wind up, release over the shoulder, recover, then stand until the next throw.
  const float w = Smooth(0.0f, 0.45f, t), r = Smooth(0.45f, 0.65f, t), c = Smooth(0.65f, 1.2f, t);
  // The three phases add up: the arm stands at 140 degrees after the wind-up, at -110 after the
  // release and at 0 after the recovery. The weights of each joint must sum to zero, as 140 - 250
  // + 110 does, or the body would not return to rest at 1.2 s and would jump when the clip loops.
  p[R::kArmR].euler.x = 140.0f * w - 250.0f * r + 110.0f * c;
  p[R::kArmL].euler.x = -35.0f * w + 35.0f * c;
  p[R::kTorso].euler = {-6.0f * w + 20.0f * r - 14.0f * c, -25.0f * w + 45.0f * r - 20.0f * c, 0.0f};
  p[R::kHead].euler.y = -10.0f * w + 10.0f * c;
  p[R::kLegR].euler.x = 15.0f * w - 15.0f * c;
  p[R::kLegL].euler.x = -10.0f * r + 10.0f * c;
}

void Wave(float t, FigurePose& p) {
  const float s = std::sin(Cycle(t, kWaveCycle));
  p[R::kArmR].euler = {-10.0f, 0.0f, kWaveArmUp + kWaveSwing * s};
  p[R::kArmL].euler.z = -5.0f;
  p[R::kTorso].euler.z = -3.0f;
  p[R::kHead].euler = {-4.0f, 10.0f, 5.0f * s};
}

void Death(float t, FigurePose& p) {
  // The knees give, then the body falls on its back, gathering speed, and lies still.
  const float a = Smooth(0.0f, kBuckleEnd, t);
  const float u = std::clamp((t - kBuckleEnd) / (kFallEnd - kBuckleEnd), 0.0f, 1.0f);
  // Squared like the distance of a falling body: halfway through the 0.7 s of the fall, f is only
  // 0.25.
  const float f = u * u;
  const float settle = Smooth(kFallEnd, kDeathLength, t);
  // Fades the buckled pose out as the fall takes over, so that the torso, bent by up to 25
  // degrees, lies straight at the end.
  const float slump = 1.0f - f;
  p[R::kHips].euler.x = -90.0f * f;
  // The second term takes back the 0.15 of the buckle, so that the hips end exactly at kLieDrop:
  // -0.15 - 0.71 = -0.86.
  p[R::kHips].offset.y = -0.15f * a + (kLieDrop + 0.15f) * f;
  p[R::kTorso].euler.x = 25.0f * a * slump;
  p[R::kHead].euler = {20.0f * a * slump, 25.0f * settle, 0.0f};
  p[R::kArmL].euler = {-20.0f * a * slump, 0.0f, -75.0f * f};
  p[R::kArmR].euler = {-20.0f * a * slump, 0.0f, 75.0f * f};
  p[R::kLegL].euler = {-10.0f * a * slump, 0.0f, -8.0f * f};
  p[R::kLegR].euler = {-10.0f * a * slump, 0.0f, 8.0f * f};
}

void DogRun(float t, FigurePose& p) {
  const float phi = Cycle(t, kGallop);
  // The front legs swing against the back ones. Within each pair one leg is 0.4 radians, about
  // 0.03 s, ahead of the other, so the paws do not land together.
  p[R::kLegFL].euler.x = -kGallopLegSwing * std::sin(phi);
  p[R::kLegFR].euler.x = -kGallopLegSwing * std::sin(phi + 0.4f);
  p[R::kLegBL].euler.x = kGallopLegSwing * std::sin(phi + 0.4f);
  p[R::kLegBR].euler.x = kGallopLegSwing * std::sin(phi);
  p[R::kBody].euler.x = 6.0f * std::sin(phi);
  p[R::kBody].offset.y = 0.05f * 0.5f * (1.0f - std::cos(2.0f * phi));
  p[R::kDogHead].euler.x = -6.0f * std::sin(phi);
  p[R::kTail].euler = {-20.0f + 10.0f * std::sin(2.0f * phi), 8.0f * std::sin(phi), 0.0f};
}

void DogIdle(float t, FigurePose& p) {
  const float phi = Cycle(t, kDogBreath);
  p[R::kBody].offset.y = 0.01f * std::sin(phi);
  // Four wags a cycle, one every 0.5 s.
  p[R::kTail].euler = {-35.0f, kTailWag * std::sin(4.0f * phi), 0.0f};
  p[R::kDogHead].euler = {4.0f * std::sin(2.0f * phi), 12.0f * std::sin(phi), 0.0f};
}

void DogBark(float t, FigurePose& p) {
  // The sine makes two half waves in the clip, and squaring turns both the same way: the nods peak
  // at 0.125 s and 0.375 s, and the head is level again at the end.
  const float n = std::sin(3.14159265f * t / (kBarkLength * 0.5f));
  const float nod = n * n;
  p[R::kDogHead].euler.x = kBarkNod * nod;
  p[R::kBody].euler.x = -4.0f * nod;
  p[R::kBody].offset.z = -0.03f * nod;
  p[R::kLegFL].euler.x = -10.0f;
  p[R::kLegFR].euler.x = -10.0f;
  p[R::kTail].euler = {-45.0f, 20.0f * std::sin(Cycle(t, 0.25f)), 0.0f};
}

// The length of a looping row must be the period its function is built on, or the pose jumps at
// the wrap. A name has to be unique only within its kind; FindClip returns the first match.
constexpr AnimationClip kClips[] = {
    {"f_idle_A", FigureKind::Person, kBreath, true, false, Idle},
    {"f_interact_A", FigureKind::Person, kInteractCycle, true, false, Interact},
    {"m_damage", FigureKind::Person, kDamageCycle, true, false, Damage},
    {"f_throw", FigureKind::Person, kThrowCycle, true, false, Throw},
    {"m_wave", FigureKind::Person, kWaveCycle, true, false, Wave},
    {"f_death_B", FigureKind::Person, kDeathLength, false, false, Death},
    {"f_fight_run", FigureKind::Person, kFightStride, true, false, FightRun},
    {"f_run", FigureKind::Person, kRunStride, true, false, Run},
    {"Idle", FigureKind::Dog, kDogBreath, true, false, DogIdle},
    {"Run", FigureKind::Dog, kGallop, true, false, DogRun},
    {"Bark", FigureKind::Dog, kBarkLength, false, true, DogBark},
};

}  // namespace

void AnimationClip::Evaluate(float seconds, FigurePose& pose) const {
  // Without this, joints that the clip does not set would keep the angles of whatever was
  // evaluated before.
  pose = FigurePose{};
  // In the 3.2 s idle clip, 7.0 s becomes 0.6 s. A clip that does not loop holds its last pose.
  const float t = loops ? std::fmod(seconds, length) : std::min(seconds, length);
  // fmod keeps the sign of its input, so a negative time is held at the start of the clip.
  evaluate(t < 0.0f ? 0.0f : t, pose);
}

// The match is exact, including case. The result points into the static table, so it stays valid
// and is not the caller's to free; an unknown name gives nullptr.
const AnimationClip* FindClip(FigureKind kind, std::string_view name) {
  for (const AnimationClip& c : kClips) {
    if (c.kind == kind && c.name == name) return &c;
  }
  return nullptr;
}

const AnimationClip& RestingClip(FigureKind kind) {
  // The result is used without a check, so both names must stay in kClips under their kinds.
  return *FindClip(kind, kind == FigureKind::Person ? "f_idle_A" : "Idle");
}

}  // namespace engine
