// The game's way to the engine's ad services.
#pragma once

namespace engine {
class Engine;
}

// Whether the rewarded-video service has a video ready for the game's placement.
bool RewardedVideoReady(engine::Engine& engine);
