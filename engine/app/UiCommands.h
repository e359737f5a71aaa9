// Console commands for widgets: read a slider, and work the joystick as a thumb would.
//   value PATH      answers `value PATH V` with the slider's value
//   stick X Y       presses (the first time) or drags the joystick at the point (X*width,
//                   Y*height) from the pivot of the `Joystick` object's rectangle; one frame
//   stick release   lifts the thumb; one frame
#pragma once

namespace engine {
class Console;
void AddUiCommands(Console& console);
}  // namespace engine
