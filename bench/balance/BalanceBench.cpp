// The balance sweep's pace: whole missions played by the fair bot, from the board to the result,
// across every grade and mission. The figure that matters is missions per core-second (the
// process's CPU time, the navmesh bake's threads included); a sweep runs one mission per core.
// Argument 0 plays as the sweep does by default (buildings in the way are see-through, so the
// view alone decides), 1 as with --opaque-buildings (a ray to every target in view each frame).
#include <benchmark/benchmark.h>

#include "tools/balance/Mission.h"

namespace {

void BM_SweepMission(benchmark::State& state) {
  int n = 0;
  for (auto _ : state) {
    balance::MissionPlan plan;
    plan.grade = n % 5;
    plan.mission = 1 + (n / 5) % 3;
    plan.seed = 1 + n;
    plan.buildingsHide = state.range(0) != 0;
    benchmark::DoNotOptimize(balance::RunMission(plan));
    ++n;
  }
  // Per CPU second of the process: the rate counter is divided by the measured (CPU) time.
  state.counters["missions_per_core_second"] = benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SweepMission)->Arg(0)->Arg(1)->MeasureProcessCPUTime()->Iterations(15)->Unit(benchmark::kSecond);

}  // namespace
