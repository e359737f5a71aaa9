// Starts loading memory that a loop reads a few steps on. Walking thousands of objects scattered
// on the heap, the wait for each one's memory is most of the work; asked early, it overlaps.
#pragma once

namespace engine {

// How many steps ahead a loop over scattered objects asks for the next ones.
constexpr unsigned kPrefetchAhead = 8;

// Both cache lines at `p` (an object's first fields are seldom within one); no effect where the
// compiler has no such hint.
inline void Prefetch(const void* p) {
#if defined(__GNUC__) || defined(__clang__)
  __builtin_prefetch(p);
  __builtin_prefetch(static_cast<const char*>(p) + 64);
#else
  (void)p;
#endif
}

}  // namespace engine
