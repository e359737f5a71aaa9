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

// Each way of not getting a window, with what the one sentence must say.
TEST(SdlFrontEnd, AWindowThatCannotBeHadSaysWhy) {
  struct Case {
    const char* name;
    const char* driver;  // SDL_VIDEODRIVER (nullptr: unset); dummy is taken when asked for by name, but has no GL
    bool noDisplay;      // DISPLAY and WAYLAND_DISPLAY unset
    int width;
    const char* mentions;
  } cases[] = {
      {"no display names the headless option", "x11", true, 1280, "--headless"},
      {"nothing to ask at all says the same", nullptr, true, 1280, "--headless"},
      {"a driver without GL says so", "dummy", false, 1280, "OpenGL"},
      {"a size of nothing is refused", "dummy", false, 0, "size"},
  };
  for (const Case& c : cases) {
    Environment env;
    env.Set("SDL_VIDEODRIVER", c.driver);
    if (c.noDisplay) {
      env.Set("DISPLAY", nullptr);
      env.Set("WAYLAND_DISPLAY", nullptr);
    }
    engine::Engine engine;
    engine::WindowOptions options;
    options.width = c.width;
    std::string error;
    EXPECT_EQ(engine::SdlFrontEnd::Open(engine, options, &error), nullptr) << c.name;
    EXPECT_NE(error.find(c.mentions), std::string::npos) << c.name << ": " << error;
  }
}

}  // namespace
