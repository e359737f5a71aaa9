// One frame of the whole mission scene, headless: every behaviour, physics, the crowd and the
// triggers. The crowd runs at the scene's own pool, then with extra walking citizens.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>

#include "bench/BakeLoop.h"
#include "city/CitizenMovePoint.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavWorld.h"
#include "engine/store/ProfileStore.h"
#include "scenes/Scenes.h"
#include "state/DataCenter.h"
#include "support/Harness.h"

namespace {

// A mission of M3 size on the board of a "Nobleman".
void SetUpMission() {
  DataCenter = SharedState{};
  DataCenter.ChoiceLevel = "Hard";
  DataCenter.ReviveCitizenCount = 30;
  DataCenter.RemoveBombCount = 30;
  DataCenter.RemoveBadGuyCount = 5;
  DataCenter.FindCitizenCount = 5;
  DataCenter.PlayTime = 100000;  // the mission never ends while it is measured
}

// Peak memory of the process so far, from the kernel's accounting.
long PeakRssKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

void BM_PlayFrame(benchmark::State& state) {
  const int extra = static_cast<int>(state.range(0));
  SetUpMission();
  testing_support::Harness h(17);
  h.engine.Provide<engine::AudioDevice>(std::make_unique<engine::RecordingAudio>());
  h.engine.Provide<engine::UnseenPoses>(std::make_unique<engine::UnseenPoses>());  // headless, as played
  scenes::RegisterAll(h.engine);
  h.engine.store().SetInt("Point", 4200);
  h.engine.scenes().LoadNow("Play");
  engine::Scene& scene = h.scene();
  // Extra walkers: copies of a pool citizen sent between the move points.
  engine::Object* model = scene.Find("CitizenBaker");
  if (!model) scene.ForEachObject([&](engine::Object& o) { if (!model && o.name() == "CitizenBaker") model = &o; });
  std::vector<engine::NavAgent*> walkers;
  const auto& points = CitizenMovePoint::CMP ? CitizenMovePoint::CMP->MovePoint : std::vector<engine::Object*>{};
  for (int i = 0; i < extra && model && !points.empty(); ++i) {
    engine::Object& c = scene.Instantiate(*model);
    c.transform().setPosition(points[size_t(i) % points.size()]->transform().position());
    c.SetActive(true);
    if (auto* a = c.GetComponent<engine::NavAgent>()) {
      a->setSpeed(3.0f);
      a->SetDestination(points[size_t(i * 7 + 3) % points.size()]->transform().position());
      walkers.push_back(a);
    }
  }
  h.Frames(400);  // ten seconds in: the crowd is out, the first bombs are down
  for (auto _ : state) h.engine.Frame(testing_support::Harness::kFrame);
  state.counters["walkers"] = static_cast<double>(walkers.size());
  state.counters["peak_MiB"] = static_cast<double>(PeakRssKiB()) / 1024.0;
  DataCenter = SharedState{};
}
BENCHMARK(BM_PlayFrame)->Arg(0)->Arg(500)->Arg(2000)->Arg(10000)->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(BM_PlayFrame)->Name("BM_PlayFrameLong")->Arg(0)->Unit(benchmark::kMicrosecond)->Iterations(20000);

// The mission's background load from a still scene, as the loading screen starts it, then frames
// back to back until the mission runs: its preparation on a worker thread, or in slices over
// frames on the main thread (the browser edition without threads). The main thread's longest
// stretch counts the load's start (the scene is built there) and every frame until the switch.
struct LoadFigures {
  double total = 0.0;    // seconds from the start to the mission running
  double longest = 0.0;  // seconds of the longest stretch on the main thread
  double start = 0.0;    // seconds of the load's start, the scene built
  double switched = 0.0;  // seconds of the frame that switched to the mission
  int frames = 0;
};

LoadFigures LoadTheMission(testing_support::Harness& h) {
  using Clock = std::chrono::steady_clock;
  auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
  LoadFigures f;
  h.engine.scenes().LoadNow("Still");
  const Clock::time_point start = Clock::now();
  auto load = h.engine.scenes().LoadSceneAsync("Play");
  Clock::time_point last = Clock::now();
  f.start = f.longest = seconds(last - start);
  while (load && !load->done() && !load->failed()) {
    h.engine.Frame(testing_support::Harness::kFrame);
    const Clock::time_point now = Clock::now();
    f.switched = seconds(now - last);
    f.longest = std::max(f.longest, f.switched);
    last = now;
    ++f.frames;
  }
  f.total = seconds(last - start);
  return f;
}

void SetUpLoad(testing_support::Harness& h, bool sliced) {
  SetUpMission();
  h.engine.Provide<engine::AudioDevice>(std::make_unique<engine::RecordingAudio>());
  h.engine.Provide<engine::UnseenPoses>(std::make_unique<engine::UnseenPoses>());
  scenes::RegisterAll(h.engine);
  h.engine.scenes().Register("Still", [](engine::Scene& s) { s.CreateObject("LoadingScreen"); });
  h.engine.scenes().setPrepareOnThreads(!sliced);
}

// The whole load: 0 on a worker thread, 1 in slices.
void BM_PlayLoad(benchmark::State& state) {
  testing_support::Harness h(17);
  SetUpLoad(h, state.range(0) != 0);
  LoadFigures last;
  for (auto _ : state) {
    last = LoadTheMission(h);
    state.SetIterationTime(last.total);
  }
  state.counters["frames"] = last.frames;
  state.counters["longest_ms"] = last.longest * 1e3;
  state.counters["start_ms"] = last.start * 1e3;
  state.counters["switch_ms"] = last.switched * 1e3;
  DataCenter = SharedState{};
}
BENCHMARK(BM_PlayLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

// The sliced load's longest stretch on the main thread: how long the page stands still at most.
void BM_PlayLoadLongestSlice(benchmark::State& state) {
  testing_support::Harness h(17);
  SetUpLoad(h, true);
  for (auto _ : state) state.SetIterationTime(LoadTheMission(h).longest);
  DataCenter = SharedState{};
}
BENCHMARK(BM_PlayLoadLongestSlice)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

// The bake of the mission's own city (its streets, buildings, props and wall) on 1 and 2 threads:
// what the first "Play" of a new profile waits for.
void BM_BakePlayCity(benchmark::State& state) {
  testing_support::Harness h(17);
  SetUpLoad(h, false);
  h.engine.scenes().LoadNow("Play");
  bench::BakeLoop(state, engine::NavWorld::Geometry(h.scene()), h.scene().System<engine::NavWorld>().bakeSettings());
  DataCenter = SharedState{};
}
BENCHMARK(BM_BakePlayCity)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
