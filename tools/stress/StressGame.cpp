/*
 * Builds one complete headless game inside the calling process and feeds it console lines. The
 * constructor resets the shared state, opens a new profile, gives the engine its services,
 * devices, fields and scenes, loads the first scene, and then puts the console on top. Run records
 * a line, executes it and judges the outcome from the answer text. DataCenter is global to the
 * process, so two games alive at once would share it.
 */
#include "tools/stress/StressGame.h"

#include <unistd.h>

#include <fstream>
#include <stdexcept>

#include "engine/ads/AdOverlayLayer.h"
#include "engine/ads/OfflineAds.h"
#include "engine/app/AdsCommands.h"
#include "engine/app/App.h"
#include "engine/app/AudioCommands.h"
#include "engine/app/FrontEnd.h"
#include "engine/app/InputCommands.h"
#include "engine/app/RenderCommands.h"
#include "engine/app/Settings.h"
#include "engine/app/UiCommands.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/store/ProfileStore.h"
#include "scenes/Scenes.h"
#include "state/DataCenter.h"

namespace stress {

StressGame::StressGame(uint32_t seed, const std::filesystem::path& profile, const std::filesystem::path& reproducer) {
  engine::SetLogToStderr(false);
  DataCenter = SharedState{};  // a round after a quit starts from a fresh game, as a new process would
  std::error_code ec;
  // The error code keeps a failed removal from throwing; a profile that does not exist yet is the
  // ordinary case.
  std::filesystem::remove(profile, ec);
  std::string error;
  std::unique_ptr<engine::ProfileStore> store = engine::ProfileStore::Open(profile, &error);
  if (!store) throw std::runtime_error(error);
  engine::Settings settings;
  const std::optional<engine::SettingsChoice> settingsFile =
      engine::ChooseSettings(engine::SettingsPlacesOf(std::nullopt), &error);
  if (!settingsFile) throw std::runtime_error(error);
  // An empty path means no settings file was chosen, and the defaults stand.
  if (!settingsFile->path.empty() && !engine::LoadSettings(settingsFile->path, &settings, &error)) {
    throw std::runtime_error(error);
  }

  // The services of a headless run of the program, in the same order.
  engine_ = std::make_unique<engine::Engine>(seed);
  engine::Engine& e = *engine_;
  e.SetStore(std::move(store));
  engine::ProvideGameServices(e, settings, /*headless=*/true);
  engine::ProvideHeadlessDevices(e);
  RegisterDataCenterFields(e.fields());
  scenes::RegisterAll(e);
  e.scenes().setWaitForBackgroundLoads(true);
  e.scenes().LoadNow(std::string(scenes::kFirstScene));

  // The callback advances the game by one fixed frame step, so game time does not depend on how
  // fast the machine runs.
  console_ = std::make_unique<engine::Console>(e, [&e] { e.Frame(engine::HeadlessFrontEnd::kFrameTime); }, answers_);
  engine::AddInputCommands(*console_);
  engine::AddUiCommands(*console_);
  engine::AddAudioCommands(*console_);
  engine::AddAdsCommands(*console_);
  engine::AddRenderCommands(*console_, nullptr);

  if (!reproducer.empty()) {
    reproducer_.open(reproducer, std::ios::trunc);
    reproducer_ << "# args: --seed " << seed << "\n";
    reproducer_.flush();
  }
}

// The console goes first because its frame callback refers to the engine.
StressGame::~StressGame() {
  console_.reset();
  engine_.reset();
}

bool StressGame::Run(const std::string& line) {
  if (reproducer_.is_open()) {
    reproducer_ << line << "\n";
    reproducer_.flush();  // on disk before the line runs: it may be the last
  }
  ++lines_;
  // Emptied first, so the check below sees this line's answer alone.
  answers_.str({});
  console_->RunLine(line, lines_);
  const std::string answers = answers_.str();
  // `error ` counts only at the start of an answer line: "ok\nerror x" fails, "no error here"
  // passes.
  return answers.rfind("error ", 0) != 0 && answers.find("\nerror ") == std::string::npos;
}

std::string StressGame::sceneName() const {
  const engine::Scene* s = engine_->activeScene();
  return s ? s->name() : std::string();
}

long StressGame::frames() const { return engine_->time().frameCount(); }

// statm counts in pages: with 4096-byte pages, 300 resident pages give 300 * 4 = 1200 KiB.
long ResidentKiB() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  if (!(statm >> size >> resident)) return 0;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

void RemoveProfileFiles(const std::filesystem::path& profile) {
  std::error_code ec;
  for (const char* suffix : {"", "-journal", "-wal", "-shm", ".lock"}) {
    std::filesystem::remove(std::filesystem::path(profile.string() + suffix), ec);
  }
  std::filesystem::remove_all(profile.parent_path() / "navmesh", ec);
}

}  // namespace stress
