// The body of a bake benchmark, shared by the navigation and the mission benchmarks: `geometry`
// baked with the scene's `settings` on as many threads as the benchmark's argument, again and again.
#pragma once

#include <benchmark/benchmark.h>

#include "engine/nav/NavMeshBaker.h"

namespace bench {

inline void BakeLoop(benchmark::State& state, const engine::NavGeometry& geometry,
                     engine::NavBakeSettings settings = {}) {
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

}  // namespace bench
