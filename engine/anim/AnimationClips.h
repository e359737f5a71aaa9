// The animation states of the figures: each is a procedural pose cycle of the rig, a function
// of the time spent in the state alone.
//   People: "f_idle_A" (breathing), "f_interact_A", "m_damage", "f_throw", "m_wave" (one arm up,
//   waving), "f_death_B" (falls on its back and lies flat; the only one that holds its end),
//   "f_fight_run" (a run with raised fists: the crowd's citizens and the bad guy move with it),
//   and "f_run", a plain run that no rule of the game asks for, for any figure that moves
//   without a state of its own.
//   Dogs: "Idle" (breathing, wagging), "Run" (a gallop), "Bark" (two nods of the head; a gesture).
#pragma once

#include <array>
#include <string_view>

#include <glm/vec3.hpp>

#include "engine/anim/FigureRig.h"

namespace engine {

// One limb's pose relative to its rest placement: Euler angles in degrees (yaw outermost), and a
// move in units of the body root's rest height (so a tall figure bobs as much, proportionally).
struct LimbPose {
  glm::vec3 euler{0.0f};
  glm::vec3 offset{0.0f};
};
using FigurePose = std::array<LimbPose, FigureRig::kLimbCount>;

struct AnimationClip {
  std::string_view name;
  FigureKind kind;
  float length;  // seconds: one cycle of a looping clip, or the whole of one that holds its end
  bool loops;
  // A gesture (the dog's bark) plays to its end before a state asked for meanwhile takes over.
  bool gesture;
  void (*evaluate)(float t, FigurePose& pose);  // t in [0, length]; pose starts at rest

  // The pose `seconds` after the state began.
  void Evaluate(float seconds, FigurePose& pose) const;
};

// Nullptr when the figure kind has no state of that name.
const AnimationClip* FindClip(FigureKind kind, std::string_view name);
// The state a figure shows before anything is played: idle breathing.
const AnimationClip& RestingClip(FigureKind kind);

}  // namespace engine
