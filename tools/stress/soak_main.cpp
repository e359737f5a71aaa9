// dogwatch-soak: plays mission after mission in-process (the menu, M1, its time running out, the
// result screen, back to the menu) and prints the resident memory every so many missions. With
// --check it fails when the memory grew by 1 % or more after the first report.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>

#include "tools/stress/StressGame.h"

namespace {
namespace fs = std::filesystem;

int Usage() {
  std::cerr << "usage: dogwatch-soak [--missions N] [--every N] [--check]\n"
               "  --missions N  missions to play (default 1000)\n"
               "  --every N     print the resident memory every N missions (default 50)\n"
               "  --check       exit 1 when memory grew by 1 % or more after the first report\n";
  return 2;
}

// One line that must answer without an error, or the soak is off its path.
void Expect(stress::StressGame& game, const std::string& line) {
  if (!game.Run(line)) throw std::runtime_error("'" + line + "' answered an error in " + game.sceneName());
}
void ExpectScene(stress::StressGame& game, const std::string& name) {
  if (game.sceneName() != name) throw std::runtime_error("in " + game.sceneName() + ", not " + name);
}
}  // namespace

int main(int argc, char** argv) {
  long missions = 1000, every = 50;
  bool check = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--check") {
      check = true;
      continue;
    }
    if (i + 1 >= argc) return Usage();
    char* end = nullptr;
    const long value = std::strtol(argv[++i], &end, 10);
    if (!end || *end != '\0' || value <= 0) return Usage();
    if (arg == "--missions") missions = value;
    else if (arg == "--every") every = value;
    else return Usage();
  }

  const auto started = std::chrono::steady_clock::now();
  // A folder of its own: the navmesh kept beside the profile must be this run's, not one that
  // another run left in the temporary folder (a first mission that skips its bake grows memory
  // differently).
  const fs::path folder = fs::temp_directory_path() / ("dogwatch-soak-" + std::to_string(getpid()));
  std::error_code ec;
  fs::remove_all(folder, ec);
  fs::create_directories(folder, ec);
  const fs::path profile = folder / "profile.db";
  const auto cleanUp = [&] {
    stress::RemoveProfileFiles(profile);
    fs::remove_all(folder, ec);
  };
  long first = 0, last = 0;
  try {
    stress::StressGame game(1, profile, {});
    Expect(game, "pref FirstCheck = \"No\"");
    Expect(game, "pref ChoiceDog = 1");
    Expect(game, "wait 1.6");
    ExpectScene(game, "Main");
    for (long m = 1; m <= missions; ++m) {
      Expect(game, "tap M1StartBtn");
      Expect(game, "set PlayTime 1");  // before the mission's first frame: it lasts one second
      Expect(game, "frames 3");
      ExpectScene(game, "Play");
      Expect(game, "ads ready 0");
      Expect(game, "wait 4");
      ExpectScene(game, "Result");
      Expect(game, "tap GoMainBtn");
      Expect(game, "frames 2");
      ExpectScene(game, "Main");
      if (m % every == 0) {
        last = stress::ResidentKiB();
        if (first == 0) first = last;
        std::printf("missions %5ld  resident %7ld KiB\n", m, last);
        std::fflush(stdout);
      }
    }
  } catch (const std::exception& e) {
    std::cerr << "dogwatch-soak: " << e.what() << "\n";
    cleanUp();
    return 1;
  }
  cleanUp();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  const double growth = first > 0 ? 100.0 * static_cast<double>(last - first) / static_cast<double>(first) : 0.0;
  std::printf("soak: %ld missions in %.1f s; resident memory %+.2f %% after the first report\n", missions, seconds,
              growth);
  return check && growth >= 1.0 ? 1 : 0;
}
