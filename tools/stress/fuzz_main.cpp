// dogwatch-fuzz: plays every scene of the game in-process with random valid input until the
// frames are run, and prints what it did. A quit (the back key on the menu) ends a round and the
// next round starts a fresh game: one round in four as a new player (the training room), the
// others as a returning one (the menu). Each round writes its reproducer as it goes and removes
// it when the round passes: a run that crashes, hangs or trips a sanitizer leaves the round's
// script behind, to replay with `dogwatch --headless --profile NEW.db --script FILE`.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>

#include "tools/stress/Fuzzer.h"
#include "tools/stress/StressGame.h"

namespace {
namespace fs = std::filesystem;

// A line that runs longer than this has hung: the alarm ends the process and the reproducer stays.
constexpr unsigned kHangSeconds = 120;
// A round that stays this long in one scene (random taps seldom finish the training room) ends,
// as a player would close the game, and the next round starts afresh.
constexpr long kStuckFrames = 6000;

int Usage() {
  std::cerr << "usage: dogwatch-fuzz [--seed N] [--frames N] [--out DIR] [--keep]\n"
               "  --seed N     seed of the input and of the game (default 1)\n"
               "  --frames N   frames to play over all rounds (default 50000)\n"
               "  --out DIR    where profiles and reproducers go (default the temporary folder)\n"
               "  --keep       keep every round's script, not only a failed one's\n";
  return 2;
}
}  // namespace

int main(int argc, char** argv) {
  uint32_t seed = 1;
  long frames = 50000;
  fs::path out = fs::temp_directory_path();
  bool keep = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--keep") {
      keep = true;
      continue;
    }
    if (i + 1 >= argc) return Usage();
    const char* value = argv[++i];
    char* end = nullptr;
    if (arg == "--seed") {
      seed = static_cast<uint32_t>(std::strtoul(value, &end, 10));
    } else if (arg == "--frames") {
      frames = std::strtol(value, &end, 10);
    } else if (arg == "--out") {
      out = value;
      continue;
    } else {
      return Usage();
    }
    if (!end || *end != '\0' || frames <= 0) return Usage();
  }

  const auto started = std::chrono::steady_clock::now();
  const std::string stem = "dogwatch-fuzz-" + std::to_string(seed) + "-" + std::to_string(getpid());
  const fs::path profile = out / (stem + ".db");
  std::map<std::string, long> framesByScene;
  long played = 0, lines = 0, refused = 0;
  int rounds = 0;
  try {
    stress::Fuzzer fuzzer(seed);
    while (played < frames) {
      const uint32_t roundSeed = seed + static_cast<uint32_t>(rounds) * 7919u;
      const fs::path reproducer = out / (stem + "-round" + std::to_string(rounds) + ".script");
      ++rounds;
      {
        stress::StressGame game(roundSeed, profile, reproducer);
        if (rounds % 4 != 1) game.Run("pref FirstCheck = \"No\"");
        std::string lastScene;
        long sceneSince = 0;
        while (played < frames && !game.quit()) {
          const long before = game.frames();
          const std::string scene = game.sceneName();
          if (scene != lastScene) {
            lastScene = scene;
            sceneSince = before;
          } else if (before - sceneSince > kStuckFrames) {
            break;
          }
          alarm(kHangSeconds);
          if (!game.Run(fuzzer.Next(game.engine()))) ++refused;
          alarm(0);
          ++lines;
          const long ran = game.frames() - before;
          framesByScene[scene] += ran;
          played += ran;
        }
      }
      if (!keep) fs::remove(reproducer);
    }
  } catch (const std::exception& e) {
    std::cerr << "dogwatch-fuzz: " << e.what() << " (the reproducer is kept in " << out.string() << ")\n";
    return 1;
  }
  stress::RemoveProfileFiles(profile);

  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("fuzz seed %u: %ld frames, %ld lines (%ld answered an error), %d rounds, %.1f s, %.0f frames/s\n", seed,
              played, lines, refused, rounds, seconds, static_cast<double>(played) / seconds);
  for (const auto& [scene, n] : framesByScene) {
    std::printf("  %-10s %8ld frames\n", scene.empty() ? "(loading)" : scene.c_str(), n);
  }
  std::printf("no crash, no hang, no sanitizer report\n");
  return 0;
}
