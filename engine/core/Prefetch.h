// Starts loading memory that a loop reads a few steps on. Walking thousands of objects scattered
// on the heap, the wait for each one's memory is most of the work; asked early, it overlaps.
#pragma once

#include <cstddef>

namespace engine {

// How many steps ahead a loop over scattered objects asks for the next ones.
constexpr unsigned kPrefetchAhead = 8;

// Every cache line of the `bytes` at `p`: by default an object's first 128 bytes, which span
// three lines when the object does not start on one. No effect where the compiler has no such
// hint.
inline void Prefetch(const void* p, size_t bytes = 128) {
#if defined(__GNUC__) || defined(__clang__)
  const char* c = static_cast<const char*>(p);
  for (size_t at = 0; at < bytes; at += 64) __builtin_prefetch(c + at);
  __builtin_prefetch(c + bytes - 1);
#else
  (void)p;
  (void)bytes;
#endif
}

}  // namespace engine
