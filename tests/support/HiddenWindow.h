// Window tests: a hidden window on the engine, and the GL driver kept loaded for the rest of the
// process. The driver keeps allocations until the process ends, reachable from its own globals;
// once SDL let go of it they would read as leaks under LeakSanitizer.
#pragma once

#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <memory>
#include <string>

#include "engine/app/SdlFrontEnd.h"

namespace testing_support {

inline void KeepGlDriverLoaded() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        if (std::strstr(info->dlpi_name, "_dri.so")) dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
}

// Nullptr, with the reason in *error, where no window can be had (the test then skips).
inline std::unique_ptr<engine::SdlFrontEnd> OpenHiddenWindow(engine::Engine& engine, std::string* error) {
  engine::WindowOptions w;
  w.hidden = true;
  std::unique_ptr<engine::SdlFrontEnd> front = engine::SdlFrontEnd::Open(engine, w, error);
  if (front) KeepGlDriverLoaded();
  return front;
}

}  // namespace testing_support
