// What every kind of run shares: the game's services, the console's command groups and the last
// report of what the profile could not store.
#include <iostream>
#include <memory>

#include "engine/ads/AdOverlayLayer.h"
#include "engine/ads/OfflineAds.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/app/AdsCommands.h"
#include "engine/app/App.h"
#include "engine/app/AudioCommands.h"
#include "engine/app/Console.h"
#include "engine/app/InputCommands.h"
#include "engine/app/RenderCommands.h"
#include "engine/app/Settings.h"
#include "engine/app/UiCommands.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/store/ProfileStore.h"

namespace engine {

void HeadlessFrontEnd::RunFrame() { engine_.Frame(kFrameTime); }

void ProvideGameServices(Engine& engine, const Settings& settings, bool headless) {
  engine.Provide<SettingsService>(std::make_unique<SettingsService>(settings));
  engine.Provide<AdServices>(std::make_unique<OfflineAds>(engine, /*overlays=*/!headless));
  // Every scene carries the ad overlay's pointer layer, so an ad shown just before a scene switch
  // still takes the taps in the next scene.
  engine.scenes().SetSceneSetup([](Scene& scene) { scene.System<AdOverlayLayer>(); });
}

void ProvideHeadlessDevices(Engine& engine) {
  engine.Provide<AudioDevice>(std::make_unique<RecordingAudio>());
  engine.Provide<UnseenPoses>(std::make_unique<UnseenPoses>());
}

void AddConsoleCommands(Console& console, Renderer* renderer) {
  AddInputCommands(console);
  AddUiCommands(console);
  AddAudioCommands(console);
  AddAdsCommands(console);
  AddRenderCommands(console, renderer);
}

namespace {
std::string KeyList(const std::vector<std::string>& keys) {
  std::string list;
  for (const std::string& key : keys) list += (list.empty() ? "\"" : ", \"") + key + "\"";
  return list;
}
}  // namespace

bool ReportUnsavedProfile(ProfileStore& store) {
  store.Retry();
  if (!store.hadWriteFailure()) return false;
  const std::string where = "the " + store.Where();
  const std::vector<std::string> unsaved = store.UnsavedKeys();
  if (unsaved.empty()) {
    std::cerr << "dogwatch: writes to " << where << " failed during the run (" << store.failureReason()
              << "); a later try stored " << KeyList(store.FailedKeys()) << "\n";
  } else {
    std::cerr << "dogwatch: " << where << " did not store " << KeyList(unsaved) << " ("
              << store.failureReason() << ")\n";
  }
  return true;
}

}  // namespace engine
