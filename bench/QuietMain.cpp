// The entry point of every benchmark program: the engine's debug lines would drown the tables.
#include <benchmark/benchmark.h>

#include "engine/log/Log.h"

int main(int argc, char** argv) {
  engine::SetLogToStderr(false);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
