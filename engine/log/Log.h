// Debug log: one line at a time to standard error and to whoever listens (the console).
#pragma once

#include <functional>
#include <string_view>

namespace engine {

// Writes one debug line. Safe to call from any thread.
void DebugLog(std::string_view text);

// Library chatter that a player never needs (SDL's and the sound system's own messages): written
// to standard error only when DOGWATCH_VERBOSE is set, and never to the console.
void DetailLog(std::string_view text);

// Extra listener for every line (the scripting console prints them as `log "TEXT"`).
// Pass an empty function to remove it. Returns the previous listener.
using LogSink = std::function<void(std::string_view)>;
LogSink SetLogSink(LogSink sink);

// Turns the standard-error copy on or off (tests keep their output quiet).
void SetLogToStderr(bool on);

}  // namespace engine
