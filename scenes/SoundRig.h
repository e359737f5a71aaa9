// Scene data for a scene that plays effects: the SoundManager with its seven sources.
#pragma once

class SoundManager;
namespace engine {
class Scene;
}

// Builds the object "SoundManager" with one child source per effect, each named after its
// effect (so `sounds` lists "ReviveCitizen[0]", "BombBurst[0]", ...).
SoundManager& BuildSoundManager(engine::Scene& scene);
