// The program in a browser page: the same options, services and console as on the desktop, with
// the canvas for a window, localStorage for the profile and the browser's animation frames for a
// loop. main() sets everything up and returns; the page keeps the game alive between frames.
//
// The page talks to the game through a few exported calls (dw_*), and the game tells the page of
// its first drawn frame and of quitting through optional functions on `Module`.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#include <emscripten/emscripten.h>

#include <iostream>
#include <memory>
#include <random>
#include <sstream>

#include "engine/app/App.h"
#include "engine/app/CommandLine.h"
#include "engine/app/Console.h"
#include "engine/app/ExitStatus.h"
#include "engine/app/Settings.h"
#include "engine/app/WebFrontEnd.h"
#include "engine/audio/WebAudio.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"
#include "engine/render/Renderer.h"
#include "engine/store/BrowserPageStorage.h"
#include "engine/store/ProfileStore.h"

namespace engine {
namespace {

// The page's side of the conversation: each function is optional on the page.
EM_JS(void, PageFirstFrame, (), { if (Module.dogwatchFirstFrame) Module.dogwatchFirstFrame(); });
EM_JS(void, PageQuit, (int status), { if (Module.dogwatchQuit) Module.dogwatchQuit(status); });
EM_JS(void, PageRefused, (const char* message), {
  const text = UTF8ToString(message);
  if (Module.dogwatchRefused) Module.dogwatchRefused(text);
  else console.error(text);
});

struct WebApp {
  std::unique_ptr<Engine> engine;
  std::unique_ptr<WebFrontEnd> front;
  std::ostringstream answers;
  std::unique_ptr<Console> console;  // when the page is driven by its console (--script -)
  std::string lastAnswers;
  bool firstFrameTold = false;
  bool quitTold = false;
};

WebApp* app = nullptr;

void TellFirstFrame() {
  if (app->firstFrameTold) return;
  app->firstFrameTold = true;
  PageFirstFrame();
}

int Status() {
  return ExitStatus({.writeFailed = app->engine->store().hadWriteFailure(),
                     .quitEarly = app->console && app->console->quitEarly(),
                     .lineFailed = app->console && app->console->hadErrors()});
}

void QuitIfAsked() {
  if (!app->engine->quitRequested() || app->quitTold) return;
  app->quitTold = true;
  emscripten_cancel_main_loop();
  ReportUnsavedProfile(app->engine->store());
  PageQuit(Status());
}

void Loop(void*) {
  if (app->engine->quitRequested()) return QuitIfAsked();
  // A page driven by its console runs frames only when the console asks for them.
  if (app->console) return;
  app->front->RunFrame();
  TellFirstFrame();
  QuitIfAsked();
}

int Refuse(const std::string& message) {
  std::cerr << "dogwatch: " << message << "\n";
  PageRefused(message.c_str());
  return ExitStatus({.refused = true});
}

}  // namespace

int RunApp(int argc, const char* const* argv, const GameSetup& game) {
  std::string error;
  std::optional<Options> options = ParseCommandLine(argc, argv, &error);
  if (!options) return Refuse(error);
  if (options->headless) return Refuse("the browser edition always has a canvas; --headless is for the desktop");
  if (options->script && *options->script != "-") {
    return Refuse("the browser edition takes its script lines from window.dogwatch.console (--script -)");
  }

  std::unique_ptr<ProfileStore> store = ProfileStore::OpenInPage(std::make_unique<BrowserPageStorage>(), &error);
  if (!store) return Refuse(error);

  Settings settings;
  const std::optional<SettingsChoice> settingsFile = ChooseSettings(SettingsPlacesOf(options->settings), &error);
  if (!settingsFile) return Refuse(error);
  if (!settingsFile->path.empty() && !LoadSettings(settingsFile->path, &settings, &error)) return Refuse(error);

  app = new WebApp;  // lives as long as the page
  const uint32_t seed = options->seed ? *options->seed : std::random_device{}();
  app->engine = std::make_unique<Engine>(seed);
  Engine& engine = *app->engine;
  engine.SetStore(std::move(store));
  engine.setPlatform(options->platform);
  // A page driven by its console answers as a headless desktop run does, ads included: a shown
  // video reports its result in the next frame, with no advert drawn over the game.
  ProvideGameServices(engine, settings, /*headless=*/options->script.has_value());
  game.registerGame(engine);
#ifndef __EMSCRIPTEN_PTHREADS__
  // No threads in a page that is not cross-origin isolated: loads run in slices over frames.
  engine.scenes().setPrepareOnThreads(false);
#endif

  app->front = WebFrontEnd::Open(engine, &error);
  if (!app->front) return Refuse(error);
  app->front->keys().SetBindings(game.controls);
  engine.Provide<AudioDevice>(std::make_unique<WebAudio>());
  engine.scenes().LoadNow(game.firstScene);

  if (options->script) {
    // As a desktop run with a script: fixed frames, background loads waited for, no pausing.
    SetLogToStderr(false);
    engine.scenes().setWaitForBackgroundLoads(true);
    app->console = std::make_unique<Console>(engine, [] { app->front->StepFixedFrame(false); }, app->answers);
    AddConsoleCommands(*app->console, &app->front->renderer());
  } else {
    app->front->SetPauseRule(game.pausesWhenAway);
  }
  app->front->Redraw();
  TellFirstFrame();
  emscripten_set_main_loop_arg(Loop, nullptr, 0, false);
  return 0;
}

}  // namespace engine

extern "C" {

// Runs the script lines of `text` as the desktop's --script does; the answer lines, joined by
// newlines. The canvas shows where the lines left the game.
EMSCRIPTEN_KEEPALIVE const char* dw_console(const char* text) {
  using engine::app;
  if (!app || !app->console) return "error 0: the page was not opened for its console (?console)";
  app->answers.str("");
  std::istringstream in(text ? text : "");
  app->console->RunScript(in);
  app->lastAnswers = app->answers.str();
  if (!app->lastAnswers.empty() && app->lastAnswers.back() == '\n') app->lastAnswers.pop_back();
  if (!app->engine->quitRequested()) app->front->Redraw();
  engine::QuitIfAsked();
  return app->lastAnswers.c_str();
}

// The exit status a desktop run would end with after the console lines so far.
EMSCRIPTEN_KEEPALIVE int dw_console_status() { return engine::app ? engine::Status() : 2; }

// The phone's back gesture.
EMSCRIPTEN_KEEPALIVE void dw_back() {
  if (engine::app && engine::app->front) engine::app->front->Back();
}

// Runs and draws `frames` fixed frames; the mean milliseconds a frame took (benchmarks).
EMSCRIPTEN_KEEPALIVE double dw_bench_frames(int frames) {
  using engine::app;
  if (!app || frames <= 0) return 0.0;
  const double start = emscripten_get_now();
  for (int i = 0; i < frames; ++i) app->front->StepFixedFrame(true);
  glFinish();  // the frames drawn, not just handed to the GPU
  return (emscripten_get_now() - start) / frames;
}

}  // extern "C"
#endif  // __EMSCRIPTEN__
