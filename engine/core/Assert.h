// Checks of a programmer's error: a call that the engine's contract forbids (a structural change
// of a scene while the scene walks its lists, a null where the caller promised an object). In
// debug builds a failed check prints what went wrong and what to do instead, then aborts; release
// builds compile the check away. Never use it for bad input, which gets a message and a fallback.
#pragma once

#include <cstdio>
#include <cstdlib>

#ifndef NDEBUG
#define ENGINE_ASSERT(condition, message)                                                       \
  do {                                                                                          \
    if (!(condition)) {                                                                         \
      std::fprintf(stderr, "%s:%d: engine check failed: %s\n  %s\n", __FILE__, __LINE__,        \
                   #condition, message);                                                        \
      std::abort();                                                                             \
    }                                                                                           \
  } while (false)
#else
#define ENGINE_ASSERT(condition, message) \
  do {                                    \
    (void)sizeof(condition);              \
  } while (false)
#endif
