/*
 * Takes the program from its arguments to an exit status. Options, script, profile store and
 * settings are checked first, and a failure there ends the run through Refuse before an engine
 * exists. The engine then gets its store, platform, services and game registration, a front end
 * and a sound device, and the first scene is loaded. From there either a console script drives the
 * frames or a loop runs them until the game quits or the front end closes; both ways end with a
 * last try at saving the profile.
 */
#include "engine/app/App.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <random>
#include <string_view>

#include "engine/app/CommandLine.h"
#include "engine/app/Console.h"
#include "engine/app/ExitStatus.h"
#include "engine/app/FrontEnd.h"
#include "engine/app/SdlFrontEnd.h"
#include "engine/app/Settings.h"
#include "engine/audio/MixerAudio.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/store/ProfileStore.h"

namespace engine {

namespace {
int Refuse(const std::string& message) {
  std::cerr << "dogwatch: " << message << "\n";
  return ExitStatus({.refused = true});
}

}  // namespace

int RunApp(int argc, const char* const* argv, const GameSetup& game) {
  std::string error;
  std::optional<Options> options = ParseCommandLine(argc, argv, &error);
  if (!options) return Refuse(error + "\n" + UsageText());
  // Help and version answer before any file is touched, so `--help --script nofile` still prints
  // the usage and returns 0. With both given, only the help is shown.
  if (options->help) {
    std::cout << UsageText() << "\n" << SettingsOrderText();
    return 0;
  }
  if (options->version) {
    std::cout << VersionText();
    return 0;
  }

  // Open the script before anything else so that a typo stops the run at once.
  std::ifstream scriptFile;
  // Stays null without --script; that null later selects the frame loop over the console and
  // allows the pause rule. The file stream it may point to is declared outside the block so that
  // it lives until the script has run.
  std::istream* script = nullptr;
  if (options->script) {
    if (*options->script == "-") {
      script = &std::cin;
    } else {
      std::error_code ec;
      // On some systems a folder opens like a file and only fails when read, which would pass for
      // an empty script. The error code keeps a failed lookup from throwing; the open below then
      // reports it.
      if (std::filesystem::is_directory(*options->script, ec)) {
        return Refuse("the script '" + *options->script + "' is a folder; give a file of commands");
      }
      scriptFile.open(*options->script);
      if (!scriptFile) return Refuse("cannot read the script '" + *options->script + "'");
      script = &scriptFile;
    }
  }

  const std::optional<std::filesystem::path> profilePath = ProfilePath(*options, &error);
  if (!profilePath) return Refuse(error);
  std::unique_ptr<ProfileStore> store = ProfileStore::Open(*profilePath, &error);
  if (!store) return Refuse(error);

  Settings settings;
  const std::optional<SettingsChoice> settingsFile = ChooseSettings(SettingsPlacesOf(options->settings), &error);
  if (!settingsFile) return Refuse(error);
  // An empty path means no file was chosen, so `settings` keeps its defaults; the source text is
  // still logged further down.
  if (!settingsFile->path.empty() && !LoadSettings(settingsFile->path, &settings, &error)) return Refuse(error);

  // The optional is tested, not the number, so `--seed 0` counts as a given seed.
  const uint32_t seed = options->seed ? *options->seed : std::random_device{}();
  Engine engine(seed);
  engine.SetStore(std::move(store));
  engine.setPlatform(options->platform);
  ProvideGameServices(engine, settings, options->headless);
  game.registerGame(engine);
  // Loads in slices over frames on the main thread, as the browser edition without threads does.
  if (const char* sliced = std::getenv("DOGWATCH_SLICED_LOADS"); sliced && std::string_view(sliced) == "1") {
    engine.scenes().setPrepareOnThreads(false);
    DebugLog("background loads run in slices over frames (DOGWATCH_SLICED_LOADS)");
  }

  std::unique_ptr<FrontEnd> front;
  Renderer* renderer = nullptr;
  if (options->headless) {
    front = std::make_unique<HeadlessFrontEnd>(engine);
    engine.scenes().setWaitForBackgroundLoads(true);
  } else {
    WindowOptions window;
    window.width = options->width;
    window.height = options->height;
    window.fullscreen = options->fullscreen;
    std::unique_ptr<SdlFrontEnd> sdl = SdlFrontEnd::Open(engine, window, &error);
    if (!sdl) return Refuse(error);
    // Taken before the front end moves into `front`, which leaves `sdl` null. The move hands over
    // ownership without relocating the object, so the pointer stays good as long as `front` lives.
    renderer = &sdl->renderer();
    if (!script) sdl->SetPauseRule(game.pausesWhenAway);
    sdl->keys().SetBindings(game.controls);
    front = std::move(sdl);
  }
  DebugLog("settings: " + (settingsFile->path.empty() ? settingsFile->source
                                                        : settingsFile->path.string() + " (" + settingsFile->source + ")"));
  // The sound device opens after the window, so a run with no display stops with its one line
  // before the audio libraries have anything to say.
  if (options->headless) {
    ProvideHeadlessDevices(engine);
  } else {
    engine.Provide<AudioDevice>(std::make_unique<MixerAudio>());
  }

  engine.scenes().LoadNow(game.firstScene);
  if (script) {
    // Answers go to standard output; keep the log there only, as `log` lines.
    SetLogToStderr(false);
    // The console advances the game through this callback, one front-end frame a call, so the
    // frame loop below is not used in a script run.
    Console console(engine, [&] { front->RunFrame(); }, std::cout);
    AddConsoleCommands(console, renderer);
    console.RunScript(*script);
    return ExitStatus({.writeFailed = ReportUnsavedProfile(engine.store()),
                       .quitEarly = console.quitEarly(),
                       .lineFailed = console.hadErrors()});
  }
  while (!engine.quitRequested() && !front->closed()) front->RunFrame();
  return ExitStatus({.writeFailed = ReportUnsavedProfile(engine.store())});
}

}  // namespace engine
