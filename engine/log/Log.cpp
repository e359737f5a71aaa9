#include "engine/log/Log.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>

namespace engine {
namespace {
std::mutex& LogMutex() {
  static std::mutex m;
  return m;
}
// Shared, so that a line being delivered keeps its sink alive while another thread swaps it.
std::shared_ptr<const LogSink>& Sink() {
  static std::shared_ptr<const LogSink> sink;
  return sink;
}
bool toStderr = true;
}  // namespace

void DebugLog(std::string_view text) {
  std::shared_ptr<const LogSink> sink;
  {
    std::lock_guard lock(LogMutex());
    if (toStderr) std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
    sink = Sink();
  }
  // Outside the lock, so a sink may log in turn; what it logs goes to standard error only, or
  // a sink that logs would call itself for ever.
  static thread_local bool inSink = false;
  if (!sink || !*sink || inSink) return;
  inSink = true;
  (*sink)(text);
  inSink = false;
}

void DetailLog(std::string_view text) {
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
  LogSink old = Sink() ? *Sink() : LogSink{};
  Sink() = sink ? std::make_shared<const LogSink>(std::move(sink)) : nullptr;
  return old;
}

void SetLogToStderr(bool on) {
  std::lock_guard lock(LogMutex());
  toStderr = on;
}

}  // namespace engine
