// Every scene of the game, registered by name.
#pragma once

#include <string_view>

#include "menu/SceneNames.h"

namespace engine {
class Engine;
}

namespace scenes {
// The scene the program starts in.
inline constexpr std::string_view kFirstScene = SceneNames::Start;
void RegisterAll(engine::Engine& engine);
}  // namespace scenes
