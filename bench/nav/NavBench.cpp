// Navigation costs at the game's scale: baking the navmesh of a full city (load time) and one
// frame of a crowd walking across it (frame time), beside a bare DetourCrowd walking the same
// mesh with the settings the game's crowd once ran on.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <random>
#include <vector>

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourCrowd.h>

#include "bench/BakeLoop.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshBaker.h"
#include "engine/nav/NavMeshCache.h"
#include "engine/nav/NavTestCity.h"
#include "engine/nav/NavWorld.h"
#include "support/Harness.h"

namespace {

using testing_support::Harness;

// The game's city: 275 x 245 m, 60 blocks of four buildings, trees and lamps along the streets.
nav_test::CityLayout GameCity() { return nav_test::CityLayout{}; }

// The city's boxes in world space, as the scene load hands them to the bake.
engine::NavGeometry CityGeometry(std::vector<glm::vec3>* streetPoints = nullptr) {
  Harness h;
  h.Load([&](engine::Scene& s) {
    nav_test::City city = nav_test::BuildCity(s, GameCity());
    if (streetPoints) *streetPoints = city.streetPoints;
  });
  return engine::NavWorld::Geometry(h.scene());
}

// The bake alone, on 1, 2, 4 and 8 threads.
void BM_BakeCity(benchmark::State& state) { bench::BakeLoop(state, CityGeometry()); }
BENCHMARK(BM_BakeCity)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

// A folder for kept navmeshes, emptied when the benchmark ends.
struct ScratchFolder {
  std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("dogwatch-navbench-" + std::to_string(::getpid()));
  ScratchFolder() { std::filesystem::create_directories(path); }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

// What a scene load pays: collect the boxes, bake (0) or load the kept mesh (1), set up the crowd.
void BM_LoadCityScene(benchmark::State& state) {
  const bool kept = state.range(0) != 0;
  ScratchFolder folder;
  Harness h;
  h.engine.scenes().Register("City", [&](engine::Scene& s) {
    s.System<engine::NavWorld>().setCacheFolder(kept ? folder.path : std::filesystem::path());
    nav_test::BuildCity(s, GameCity());
  });
  h.engine.scenes().LoadNow("City");  // bakes and keeps the mesh
  for (auto _ : state) h.engine.scenes().LoadNow("City");
}
BENCHMARK(BM_LoadCityScene)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Navigation's whole share of loading a city whose mesh was kept: the key over its boxes, the
// file read and checked, the mesh set up.
void BM_NavFromKeptMesh(benchmark::State& state) {
  ScratchFolder folder;
  const engine::NavGeometry geometry = CityGeometry();
  const engine::NavBakeSettings settings;
  const std::filesystem::path file = folder.path / "City.navmesh";
  std::string error;
  engine::NavBakeResult baked = engine::NavMeshBaker::Bake(geometry, settings);
  if (!baked.mesh || !engine::NavMeshCache::Save(file, engine::NavMeshCache::Key(geometry, settings), *baked.mesh, &error)) {
    state.SkipWithError("the city could not be kept");
    return;
  }
  for (auto _ : state) {
    engine::NavMeshCache::Loaded loaded = engine::NavMeshCache::Load(file, engine::NavMeshCache::Key(geometry, settings));
    if (!loaded.mesh) state.SkipWithError("the kept city did not load");
    benchmark::DoNotOptimize(loaded.mesh.get());
  }
  state.counters["file_KiB"] = static_cast<double>(std::filesystem::file_size(file)) / 1024.0;
}
BENCHMARK(BM_NavFromKeptMesh)->Unit(benchmark::kMillisecond);

// One frame of N agents walking between street points across the city.
void BM_CrowdFrame(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Harness h(3);
  nav_test::City city;
  std::vector<engine::NavAgent*> agents;
  h.Load([&](engine::Scene& s) {
    city = nav_test::BuildCity(s, GameCity());
    for (int i = 0; i < n; ++i) {
      engine::Object& o = s.CreateObject("Walker");
      o.transform().setPosition(city.streetPoints[static_cast<size_t>(i) % city.streetPoints.size()] +
                                glm::vec3(static_cast<float>(i % 7) - 3.0f, 0, static_cast<float>(i % 5) - 2.0f));
      agents.push_back(&o.AddComponent<engine::NavAgent>());
    }
  });
  engine::Random& random = h.engine.random();
  auto sendOff = [&](engine::NavAgent& a) {
    const auto& pts = city.streetPoints;
    a.SetDestination(pts[static_cast<size_t>(random.Int(0, static_cast<int>(pts.size())))]);
  };
  for (engine::NavAgent* a : agents) {
    a->setSpeed(random.Real(3.5f, 8.0f));
    a->setRadius(random.Real(0.3f, 0.6f));
    a->setStoppingDistance(1.0f);
    sendOff(*a);
  }
  h.Frames(40);  // past the start-up shuffle
  long frame = 0;
  for (auto _ : state) {
    h.engine.Frame(Harness::kFrame);
    if (++frame % 100 == 0) {
      // Keep everyone walking: arrivals get a new street point, off the clock.
      state.PauseTiming();
      for (engine::NavAgent* a : agents) {
        if (a->remainingDistance() <= a->stoppingDistance()) sendOff(*a);
      }
      state.ResumeTiming();
    }
  }
  int walking = 0;
  for (engine::NavAgent* a : agents) walking += glm::length(a->velocity()) > 0.5f;
  state.counters["walking"] = walking;
  state.counters["us_per_agent"] = benchmark::Counter(
      static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CrowdFrame)->Arg(60)->Arg(500)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The library's own crowd, bare, on the same mesh: agents as above, with low-quality avoidance
// (5 divisions, 2 rings, depth 1), neighbours within 6 radii, turns anticipated, corridors
// re-optimised, separation weight 2.
void BM_BareDetourCrowd(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<glm::vec3> points;
  const engine::NavGeometry geometry = CityGeometry(&points);
  engine::NavBakeResult baked = engine::NavMeshBaker::Bake(geometry, engine::NavBakeSettings{});
  if (!baked.mesh) {
    state.SkipWithError("the city did not bake");
    return;
  }
  std::unique_ptr<dtCrowd, void (*)(dtCrowd*)> crowd(dtAllocCrowd(), dtFreeCrowd);
  if (!crowd->init(n, 1.0f, baked.mesh->detour())) {
    state.SkipWithError("the crowd did not start");
    return;
  }
  dtObstacleAvoidanceParams avoidance{};
  avoidance.velBias = 0.5f;
  avoidance.weightDesVel = 2.0f;
  avoidance.weightCurVel = 0.75f;
  avoidance.weightSide = 0.75f;
  avoidance.weightToi = 2.5f;
  avoidance.horizTime = 2.5f;
  avoidance.gridSize = 33;
  avoidance.adaptiveDivs = 5;
  avoidance.adaptiveRings = 2;
  avoidance.adaptiveDepth = 1;
  crowd->setObstacleAvoidanceParams(0, &avoidance);
  *crowd->getEditableFilter(0) = baked.mesh->filter();
  const dtNavMeshQuery* query = crowd->getNavMeshQuery();
  const float extents[3] = {2.0f, 4.0f, 2.0f};
  auto snap = [&](const glm::vec3& p, float* out, dtPolyRef* ref) {
    const float at[3] = {p.x, p.y, p.z};
    query->findNearestPoly(at, extents, crowd->getFilter(0), ref, out);
  };
  std::mt19937 random(3);
  auto real = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
  auto sendOff = [&](int i) {
    float target[3];
    dtPolyRef ref = 0;
    snap(points[random() % points.size()], target, &ref);
    if (ref) crowd->requestMoveTarget(i, ref, target);
  };
  for (int i = 0; i < n; ++i) {
    const glm::vec3 start = points[static_cast<size_t>(i) % points.size()] +
                            glm::vec3(static_cast<float>(i % 7) - 3.0f, 0, static_cast<float>(i % 5) - 2.0f);
    float at[3];
    dtPolyRef ref = 0;
    snap(start, at, &ref);
    dtCrowdAgentParams p{};
    p.radius = real(0.3f, 0.6f);
    p.height = 2.0f;
    p.maxAcceleration = 100.0f;
    p.maxSpeed = real(3.5f, 8.0f);
    p.collisionQueryRange = p.radius * 6.0f;
    p.pathOptimizationRange = p.radius * 30.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION | DT_CROWD_OPTIMIZE_TOPO;
    if (crowd->addAgent(at, &p) >= 0) sendOff(i);
  }
  for (int i = 0; i < 40; ++i) crowd->update(Harness::kFrame, nullptr);
  long frame = 0;
  for (auto _ : state) {
    crowd->update(Harness::kFrame, nullptr);
    if (++frame % 100 == 0) {
      state.PauseTiming();
      for (int i = 0; i < n; ++i) {
        const dtCrowdAgent* a = crowd->getAgent(i);
        if (a->active && dtVdist2D(a->npos, a->targetPos) <= 1.0f) sendOff(i);
      }
      state.ResumeTiming();
    }
  }
  int walking = 0;
  for (int i = 0; i < n; ++i) walking += dtVlen(crowd->getAgent(i)->vel) > 0.5f;
  state.counters["walking"] = walking;
}
BENCHMARK(BM_BareDetourCrowd)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
