// The whole game run in-process as the headless program runs it, driven one console line at a
// time, for the fuzzer and the soak. Every line run is also written, as it is run, to a script
// that replays the run with `dogwatch --headless --seed N --script FILE`: a run that dies leaves
// its reproducer behind.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/app/Console.h"
#include "engine/core/Engine.h"

namespace stress {

class StressGame {
 public:
  // A fresh profile at `profile` (removed first); `reproducer` empty for none.
  StressGame(uint32_t seed, const std::filesystem::path& profile, const std::filesystem::path& reproducer);
  ~StressGame();

  // Runs one console line; false when it answered an error (an ordinary outcome for random input).
  bool Run(const std::string& line);
  engine::Engine& engine() { return *engine_; }
  bool quit() const { return engine_->quitRequested(); }
  // The running scene's name, or "" between scenes.
  std::string sceneName() const;
  long frames() const;
  int linesRun() const { return lines_; }

 private:
  std::unique_ptr<engine::Engine> engine_;
  std::ostringstream answers_;
  std::unique_ptr<engine::Console> console_;
  std::ofstream reproducer_;
  int lines_ = 0;
};

// Resident memory of this process, KiB (0 where it cannot be read).
long ResidentKiB();

// Removes a stress run's profile and everything the game keeps beside it (journal, lock, the
// city's kept navmesh).
void RemoveProfileFiles(const std::filesystem::path& profile);

}  // namespace stress
