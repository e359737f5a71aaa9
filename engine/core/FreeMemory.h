// Handing memory the program has freed back to the system. glibc's allocator keeps freed pages
// resident (in the middle of its heap, and in every worker thread's own arena) until asked; a
// scene switch, when the old scene and the new one's load scratch (a navmesh bake's tiles, say)
// have just gone, is the moment to ask. Elsewhere it does nothing.
#pragma once

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

inline void ReturnFreeMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace engine
