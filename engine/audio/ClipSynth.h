// The game's seven sound effects, made in code at start-up: the game ships no sound files.
#pragma once

#include <array>
#include <string_view>
#include <vector>

namespace engine {

inline constexpr std::array<std::string_view, 7> kClipNames = {
    "ReviveCitizen",  // a rising chime
    "RemoveBomb",     // a click, then a ding
    "AttackBadGuy",   // a thud
    "RemoveBadGuy",   // a short fanfare
    "FindCitizen",    // a sparkle
    "Dog",            // a bark
    "BombBurst",      // an explosion
};

// Mono samples in [-1, 1] at `sampleRate` per second; empty for a name not in kClipNames.
std::vector<float> SynthesizeClip(std::string_view name, int sampleRate);

}  // namespace engine
