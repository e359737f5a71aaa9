// What a frame costs at 1280x720 (Mesa's llvmpipe under Xvfb on CI): the showcase street corner
// and the whole city with 60 walking figures, each with its draw calls, a frame of a running
// mission in the game's own "Play" scene, and the time from process start to the first drawn
// frame. Needs a display (see CMakeLists.txt).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include <SDL.h>

#include "engine/app/SdlFrontEnd.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/render/Renderer.h"
#include "scenes/Scenes.h"
#include "state/DataCenter.h"
#include "tools/showcase/ShowcaseScene.h"

namespace {
constexpr int kWalkers = 60;
constexpr int kWarmUpFrames = 10;  // shaders compile on first use

struct Window {
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<engine::SdlFrontEnd> front;
  std::string error;
};

Window& TheWindow() {
  static Window w = [] {
    engine::SetLogToStderr(false);
    Window out;
    out.engine = std::make_unique<engine::Engine>(7);
    // A cap far above what is reached: frames run back to back, without waiting for vsync.
    out.engine->time().setTargetFrameRate(1000);
    showcase::RegisterScenes(*out.engine, kWalkers);
    out.engine->Provide<engine::AudioDevice>(std::make_unique<engine::RecordingAudio>());
    scenes::RegisterAll(*out.engine);
    engine::WindowOptions options;
    options.hidden = true;
    out.front = engine::SdlFrontEnd::Open(*out.engine, options, &out.error);
    return out;
  }();
  return w;
}

void Frames(benchmark::State& state, const char* scene) {
  Window& w = TheWindow();
  if (!w.front) {
    state.SkipWithError(w.error.c_str());
    return;
  }
  w.engine->scenes().LoadNow(scene);
  for (int i = 0; i < kWarmUpFrames; ++i) w.front->RunFrame();
  for (auto _ : state) w.front->RunFrame();
  const engine::RenderStats& s = w.front->renderer().stats();
  state.counters["draw_calls"] = s.drawCalls;
  state.counters["instances"] = s.instances;
  state.counters["triangles"] = s.triangles;
  state.counters["quads"] = s.quads;
}

void BM_ShowcaseFrame(benchmark::State& state) { Frames(state, showcase::kShowcaseScene); }

// A mission of M2 size, some seconds in: the crowd is out, bombs are down, the bad guy walks;
// the rig stands in the middle of town with buildings round it. The arguments are the window's
// size in pixels (a window may be larger than the X screen it is on).
void BM_MissionFrame(benchmark::State& state) {
  Window& w = TheWindow();
  if (!w.front) {
    state.SkipWithError(w.error.c_str());
    return;
  }
  DataCenter = SharedState{};
  DataCenter.ChoiceLevel = "Middle";
  DataCenter.ReviveCitizenCount = 20;
  DataCenter.RemoveBombCount = 20;
  DataCenter.RemoveBadGuyCount = 3;
  DataCenter.FindCitizenCount = 3;
  DataCenter.PlayTime = 100000;  // the mission never ends while it is measured
  w.engine->scenes().LoadNow("Play");
  for (int i = 0; i < 240; ++i) w.engine->Frame(1.0f / 40.0f);
  const glm::ivec2 size(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  SDL_SetWindowSize(w.front->window(), size.x, size.y);
  for (int i = 0; i < kWarmUpFrames; ++i) w.front->RunFrame();  // the new size's buffers are made
  if (w.front->renderer().lastSize() != size) {
    state.SkipWithError("the window did not take the size asked for");
    return;
  }
  for (auto _ : state) w.front->RunFrame();
  const engine::RenderStats& s = w.front->renderer().stats();
  state.counters["draw_calls"] = s.drawCalls;
  state.counters["instances"] = s.instances;
  state.counters["triangles"] = s.triangles;
  DataCenter = SharedState{};
  SDL_SetWindowSize(w.front->window(), engine::WindowOptions{}.width, engine::WindowOptions{}.height);
}
void BM_CityFrame(benchmark::State& state) { Frames(state, showcase::kCityScene); }

// A fresh process each time: from its start to its first frame on the screen.
void BM_StartToFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    std::FILE* p = popen(DOGWATCH_SHOWCASE_PROGRAM " --hidden --frames 1 --stats 2>/dev/null", "r");
    if (!p) {
      state.SkipWithError("cannot start the showcase");
      return;
    }
    char line[512] = {0};
    double ms = -1.0;
    while (std::fgets(line, sizeof line, p)) {
      if (const char* at = std::strstr(line, "ms after the process started")) {
        // "... (123 ms after ...": the number before the words.
        const char* open = at;
        while (open > line && *open != '(') --open;
        ms = std::atof(open + 1);
      }
    }
    const int status = pclose(p);
    if (status != 0 || ms < 0.0) {
      state.SkipWithError("the showcase did not report its first frame");
      return;
    }
    state.SetIterationTime(ms / 1000.0);
  }
}
}  // namespace

BENCHMARK(BM_ShowcaseFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_CityFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_MissionFrame)
    ->Args({1280, 720})
    ->Args({2560, 1440})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_StartToFirstFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);
