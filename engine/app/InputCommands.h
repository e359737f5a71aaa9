// Console commands that act as a finger would: tap, press, release and the back key.
#pragma once

namespace engine {
class Console;
void AddInputCommands(Console& console);
}  // namespace engine
