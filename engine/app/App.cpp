#include "engine/app/App.h"

#include <fstream>
#include <iostream>
#include <memory>
#include <random>

#include "engine/app/CommandLine.h"
#include "engine/app/Console.h"
#include "engine/app/FrontEnd.h"
#include "engine/ads/AdOverlayLayer.h"
#include "engine/ads/AdsCommands.h"
#include "engine/ads/OfflineAds.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/app/InputCommands.h"
#include "engine/app/RenderCommands.h"
#include "engine/app/SdlFrontEnd.h"
#include "engine/app/Settings.h"
#include "engine/audio/AudioCommands.h"
#include "engine/audio/MixerAudio.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/ui/UiCommands.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/store/ProfileStore.h"

namespace engine {

void HeadlessFrontEnd::RunFrame() { engine_.Frame(kFrameTime); }

namespace {
int Refuse(const std::string& message) {
  std::cerr << "dogwatch: " << message << "\n";
  return 2;
}
}  // namespace

int RunApp(int argc, const char* const* argv, const GameSetup& game) {
  std::string error;
  std::optional<Options> options = ParseCommandLine(argc, argv, &error);
  if (!options) return Refuse(error + "\n" + UsageText());
  if (options->help) {
    std::cout << UsageText();
    return 0;
  }

  // Open the script before anything else so that a typo stops the run at once.
  std::ifstream scriptFile;
  std::istream* script = nullptr;
  if (options->script) {
    if (*options->script == "-") {
      script = &std::cin;
    } else {
      scriptFile.open(*options->script);
      if (!scriptFile) return Refuse("cannot read the script '" + *options->script + "'");
      script = &scriptFile;
    }
  }

  const std::filesystem::path profilePath = options->profile ? std::filesystem::path(*options->profile)
                                                             : DefaultProfilePath();
  std::unique_ptr<ProfileStore> store = ProfileStore::Open(profilePath, &error);
  if (!store) return Refuse(error);

  Settings settings;
  const std::filesystem::path settingsPath =
      options->settings ? std::filesystem::path(*options->settings) : DefaultSettingsPath();
  if (!settingsPath.empty() && !LoadSettings(settingsPath, &settings, &error)) return Refuse(error);

  const uint32_t seed = options->seed ? *options->seed : std::random_device{}();
  Engine engine(seed);
  engine.SetStore(std::move(store));
  engine.setPlatform(options->platform);
  engine.Provide<SettingsService>(std::make_unique<SettingsService>(settings));
  if (options->headless) {
    engine.Provide<AudioDevice>(std::make_unique<RecordingAudio>());
    engine.Provide<UnseenPoses>(std::make_unique<UnseenPoses>());
  } else {
    engine.Provide<AudioDevice>(std::make_unique<MixerAudio>());
  }
  engine.Provide<AdServices>(std::make_unique<OfflineAds>(engine, /*overlays=*/!options->headless));
  // Every scene carries the ad overlay's pointer layer, so an ad shown just before a scene switch
  // still takes the taps in the next scene.
  engine.scenes().SetSceneSetup([](Scene& scene) { scene.System<AdOverlayLayer>(); });
  game.registerGame(engine);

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
    renderer = &sdl->renderer();
    front = std::move(sdl);
  }

  engine.scenes().LoadNow(game.firstScene);
  if (script) {
    // Answers go to standard output; keep the log there only, as `log` lines.
    SetLogToStderr(false);
    Console console(engine, [&] { front->RunFrame(); }, std::cout);
    AddInputCommands(console);
    AddUiCommands(console);
    AddAudioCommands(console);
    AddAdsCommands(console);
    AddRenderCommands(console, renderer);
    console.RunScript(*script);
    const bool failed = console.hadErrors();
    return failed ? 1 : 0;
  }
  while (!engine.quitRequested() && !front->closed()) front->RunFrame();
  return 0;
}

}  // namespace engine
