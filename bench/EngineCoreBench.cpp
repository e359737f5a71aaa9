// The engine's own cost: one frame of a scene full of behaviours, and timers in bulk.
#include <benchmark/benchmark.h>

#include <sstream>

#include "engine/app/Console.h"
#include "support/Harness.h"

namespace {

struct Empty : engine::BehaviourOf<Empty> {
  void Update() override {}
};

// One frame of a scene of N objects, each with one behaviour whose Update does nothing.
void BM_FrameWithBehaviours(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  testing_support::Harness h;
  h.Load([n](engine::Scene& s) {
    for (int i = 0; i < n; ++i) s.CreateObject("Object").AddComponent<Empty>();
  });
  h.Frames(1);
  for (auto _ : state) h.engine.Frame(testing_support::Harness::kFrame);
  state.counters["s_per_behaviour"] = benchmark::Counter(
      static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithBehaviours)->Arg(10000)->Unit(benchmark::kMicrosecond);

struct Scheduler : engine::BehaviourOf<Scheduler> {
  int fired = 0;
  void Schedule(int n) {
    for (int i = 0; i < n; ++i) Invoke("Call", 0.01f * static_cast<float>(i % 10), [this] { ++fired; });
  }
};

// Schedules N delayed calls and runs frames until every one has fired.
void BM_ScheduleAndFireDelayedCalls(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  testing_support::Harness h;
  Scheduler* s = nullptr;
  h.Load([&](engine::Scene& sc) { s = &sc.CreateObject("Clock").AddComponent<Scheduler>(); });
  h.Frames(1);
  for (auto _ : state) {
    s->fired = 0;
    s->Schedule(n);
    while (s->fired < n) h.engine.Frame(testing_support::Harness::kFrame);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ScheduleAndFireDelayedCalls)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The console's `find name ""` over a scene of N objects, many of one name (a city's crowd):
// one walk of the scene, however many answer.
void BM_ConsoleFindEveryObject(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  testing_support::Harness h;
  h.Load([n](engine::Scene& s) {
    for (int i = 0; i < n; ++i) s.CreateObject(i % 4 ? "Citizen(Clone)" : "Building");
  });
  std::ostringstream out;
  engine::Console console(h.engine, [&h] { h.Frames(1); }, out);
  for (auto _ : state) {
    out.str({});
    console.RunLine("find name \"\"", 1);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ConsoleFindEveryObject)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

}  // namespace
