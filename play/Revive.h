// How a fallen citizen gets up again: one rule for the tap, the dog that revives and the
// training room.
#pragma once

#include <array>
#include <functional>

namespace engine {
class Object;
class Random;
}  // namespace engine

namespace revive {
// What a citizen revived in a mission does as it gets up, one drawn at random.
inline constexpr std::array<const char*, 5> kPoses = {"f_idle_A", "f_interact_A", "m_damage", "f_throw", "m_wave"};

// Only the pose and the tag change: a blast victim keeps its stopped agent and gets up where it
// fell.
void GetUp(engine::Object& citizen, const char* pose);

// A revive that counts in a mission: its sound, the grade's time back, the total, the citizen up
// in a pose drawn from `random` (one draw), the goal counted down (never below none), then
// `checkCompletion`, then the goal's number on the HUD. Whoever revives shows the marker.
void InMission(engine::Object& citizen, engine::Random& random, const std::function<void()>& checkCompletion);
}  // namespace revive
