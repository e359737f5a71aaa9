// The game's scenes by name.
#pragma once

#include <string_view>

namespace SceneNames {
inline constexpr std::string_view Start = "Start";  // the title screen, where the program begins
inline constexpr std::string_view TrainingRoom = "TrainingRoom";
inline constexpr std::string_view Main = "Main";
inline constexpr std::string_view Play = "Play";
inline constexpr std::string_view Result = "Result";
}  // namespace SceneNames
