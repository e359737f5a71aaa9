// The console's screenshot command:
//   screenshot FILE   writes the current frame as a PNG file; no answer. A headless run has no
//                     frame and answers an error.
#pragma once

namespace engine {

class Console;
class Renderer;

// `renderer` is nullptr in a headless run.
void AddRenderCommands(Console& console, Renderer* renderer);

}  // namespace engine
