// The console's `sounds`: one `sounds SOURCE N` line per sound source of the running scene, in
// scene order, with its play requests since the scene started, then `sounds end`.
#pragma once

namespace engine {
class Console;
void AddAudioCommands(Console& console);
}  // namespace engine
