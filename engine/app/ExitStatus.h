// The exit status of a run, decided in one place. Where several things went wrong the most
// serious one is told: 2 the program could not start or was refused what it needs, 3 a write to
// the profile failed, 4 the game quit before the script's end, 1 a script line failed, 0 none.
#pragma once

namespace engine {

struct RunOutcome {
  bool refused = false;      // bad option, unreadable script, unusable profile, no display
  bool writeFailed = false;  // progress that could not be stored
  bool quitEarly = false;    // commands of the script left unrun
  bool lineFailed = false;   // a script line answered an error
};

constexpr int ExitStatus(const RunOutcome& o) {
  if (o.refused) return 2;
  if (o.writeFailed) return 3;
  if (o.quitEarly) return 4;
  if (o.lineFailed) return 1;
  return 0;
}

}  // namespace engine
