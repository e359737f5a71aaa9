/*
 * Writes log lines to stderr and an optional sink, under one mutex so that threads take turns.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

namespace engine {
namespace {
std::mutex& LogMutex() {
  static std::mutex m;
  return m;
}
LogSink& Sink() {
  static LogSink sink;
  return sink;
}
bool toStderr = true;
}  // namespace

void DebugLog(std::string_view text) {
  std::lock_guard lock(LogMutex());
  if (toStderr) {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
  }
  // The sink runs with the mutex held, so it must not call back into these log functions.
  if (Sink()) Sink()(text);
}

void DetailLog(std::string_view text) {
  // The environment is read once, on the first call; unset, empty or "0" means quiet.
  static const bool verbose = [] {
    const char* v = std::getenv("DOGWATCH_VERBOSE");
    return v && *v && std::string_view(v) != "0";
  }();
  if (!verbose) return;
  std::lock_guard lock(LogMutex());
  std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
}

LogSink SetLogSink(LogSink sink) {
  std::lock_guard lock(LogMutex());
  // The old sink is handed back so that a caller can restore it.
  LogSink old = std::move(Sink());
  Sink() = std::move(sink);
  return old;
}

void SetLogToStderr(bool on) {
  std::lock_guard lock(LogMutex());
  toStderr = on;
}

}  // namespace engine
