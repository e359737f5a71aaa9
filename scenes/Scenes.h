// Every scene of the game, registered by name.
#pragma once

#include <string_view>

#include "engine/app/FrontEnd.h"

#include "menu/SceneNames.h"

namespace engine {
class Engine;
class Scene;
}

namespace scenes {
// The scene the program starts in.
inline constexpr std::string_view kFirstScene = SceneNames::Start;
void RegisterAll(engine::Engine& engine);
// A mission stands still while the player is away from the window; the menus keep running.
bool PausesWhenAway(const engine::Scene& scene);
// The joystick, the turn buttons and the two items, for the keyboard and gamepad helpers.
engine::ControlBindings Controls();
}  // namespace scenes
