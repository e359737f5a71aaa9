// A window that cannot be had is an answer, not a crash: one sentence, naming --headless when
// there is no display.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/SdlFrontEnd.h"
#include "engine/core/Engine.h"

namespace {

// Sets environment variables for one test and puts them back after it.
class Environment {
 public:
  void Set(const char* name, const char* value) {
    const char* old = std::getenv(name);
    saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~Environment() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second) {
        setenv(it->first.c_str(), it->second->c_str(), 1);
      } else {
        unsetenv(it->first.c_str());
      }
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(SdlFrontEnd, NoDisplayNamesTheHeadlessOption) {
  Environment env;
  env.Set("DISPLAY", nullptr);
  env.Set("WAYLAND_DISPLAY", nullptr);
  env.Set("SDL_VIDEODRIVER", "x11");
  engine::Engine engine;
  std::string error;
  EXPECT_EQ(engine::SdlFrontEnd::Open(engine, {}, &error), nullptr);
  EXPECT_NE(error.find("--headless"), std::string::npos) << error;
}

TEST(SdlFrontEnd, ADriverWithoutGlSaysSo) {
  Environment env;
  env.Set("SDL_VIDEODRIVER", "dummy");  // asked for by name, so taken, but it has no GL
  engine::Engine engine;
  std::string error;
  EXPECT_EQ(engine::SdlFrontEnd::Open(engine, {}, &error), nullptr);
  EXPECT_NE(error.find("OpenGL"), std::string::npos) << error;
}

TEST(SdlFrontEnd, ASizeOfNothingIsRefused) {
  Environment env;
  env.Set("SDL_VIDEODRIVER", "dummy");
  engine::Engine engine;
  engine::WindowOptions options;
  options.width = 0;
  std::string error;
  EXPECT_EQ(engine::SdlFrontEnd::Open(engine, options, &error), nullptr);
  EXPECT_NE(error.find("size"), std::string::npos) << error;
}

}  // namespace
