// Navigation costs at the game's scale: baking the navmesh of a full city (load time) and one
// frame of a crowd walking across it (frame time).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshBaker.h"
#include "engine/nav/NavTestCity.h"
#include "engine/nav/NavWorld.h"
#include "support/Harness.h"

namespace {

using testing_support::Harness;

// The game's city: 275 x 245 m, 60 blocks of four buildings, trees and lamps along the streets.
nav_test::CityLayout GameCity() { return nav_test::CityLayout{}; }

// The city's boxes in world space, as the scene load hands them to the bake.
engine::NavGeometry CityGeometry() {
  Harness h;
  h.Load([](engine::Scene& s) { nav_test::BuildCity(s, GameCity()); });
  engine::NavGeometry geometry;
  h.scene().ForEachObject([&](engine::Object& o) {
    const glm::mat4 m = o.transform().localToWorld();
    for (auto* b : o.GetComponents<engine::NavSurface>()) {
      geometry.surfaces.push_back(engine::NavBox::FromLocal(m, b->center, b->size));
    }
    for (auto* b : o.GetComponents<engine::NavObstacle>()) {
      geometry.obstacles.push_back(engine::NavBox::FromLocal(m, b->center, b->size));
    }
  });
  return geometry;
}

// The bake alone, on 1, 4 and 8 threads.
void BM_BakeCity(benchmark::State& state) {
  const engine::NavGeometry geometry = CityGeometry();
  engine::NavBakeSettings settings;
  settings.maxThreads = static_cast<int>(state.range(0));
  engine::NavBakeResult last;
  for (auto _ : state) {
    last = engine::NavMeshBaker::Bake(geometry, settings);
    benchmark::DoNotOptimize(last.mesh.get());
  }
  state.counters["obstacles"] = static_cast<double>(geometry.obstacles.size());
  state.counters["tiles"] = last.tiles;
  state.counters["polys"] = last.polys;
}
BENCHMARK(BM_BakeCity)->Arg(1)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

// What a scene load pays: collect the boxes, bake, set up the crowd.
void BM_LoadCityScene(benchmark::State& state) {
  Harness h;
  h.engine.scenes().Register("City", [](engine::Scene& s) { nav_test::BuildCity(s, GameCity()); });
  for (auto _ : state) h.engine.scenes().LoadNow("City");
}
BENCHMARK(BM_LoadCityScene)->Unit(benchmark::kMillisecond)->UseRealTime();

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
BENCHMARK(BM_CrowdFrame)->Arg(60)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
