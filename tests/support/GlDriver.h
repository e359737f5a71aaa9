// Window tests under LeakSanitizer: the GL driver keeps allocations until the process ends,
// reachable from its own globals, and once SDL lets go of it they read as leaks. Called after a
// window has opened, this keeps the driver loaded for the rest of the process.
#pragma once

#include <dlfcn.h>
#include <link.h>

#include <cstring>

namespace testing_support {

inline void KeepGlDriverLoaded() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        if (std::strstr(info->dlpi_name, "_dri.so")) dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
}

}  // namespace testing_support
