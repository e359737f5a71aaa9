// The console's `ads` commands for the offline ad services:
//   ads ready 1 | ads ready 0                 force a video ready or not
//   ads result finished | skipped | failed    what the next shown video reports
//   ads calls                                 one `ads CALL` line per call since the scene started, then `ads end`
#pragma once

namespace engine {
class Console;
void AddAdsCommands(Console& console);
}  // namespace engine
