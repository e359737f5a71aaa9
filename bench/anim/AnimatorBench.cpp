// Cost of posing a crowd: N figures animating, one frame each iteration.
#include <benchmark/benchmark.h>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/FigureRig.h"
#include "support/Harness.h"

static void BM_CrowdFrame(benchmark::State& state) {
  testing_support::Harness h;
  const int n = static_cast<int>(state.range(0));
  // The modulo in the loop below must match this list's length of five.
  const char* states[] = {"f_fight_run", "f_idle_A", "m_wave", "f_interact_A", "f_death_B"};
  h.Load([&](engine::Scene& s) {
    for (int i = 0; i < n; ++i) {
      engine::Object& o = s.CreateObject("Citizen");
      engine::FigureRig::Build(s, o, engine::FigureKind::Person, 1.8f);
      // States rotate by index, so 100 figures give 20 to each state.
      o.AddComponent<engine::Animator>().Play(states[i % 5]);
    }
  });
  h.Frames(60);  // the dead have settled
  for (auto _ : state) h.Frames(1);
  // One item is one figure posed for one frame: 50 iterations of 100 figures count 5000, which
  // keeps crowd sizes comparable.
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_CrowdFrame)->Arg(100)->Arg(1000)->Arg(3000)->Unit(benchmark::kMicrosecond);
