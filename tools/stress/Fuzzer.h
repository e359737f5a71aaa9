// Random valid input for whatever scene is running: taps and presses on the objects that are
// there (buttons more often), the back key, the joystick, ad answers, and `set` of every shared
// field and `pref` of every profile key across its whole range, as console lines. The same seed
// and the same game give the same lines.
#pragma once

#include <cstdint>
#include <random>
#include <string>

namespace engine {
class Engine;
}

namespace stress {

class Fuzzer {
 public:
  explicit Fuzzer(uint32_t seed) : rng_(seed) {}
  // The next line for the game as it stands.
  std::string Next(engine::Engine& engine);

 private:
  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  int AnyInt();
  float AnyFloat();
  std::string AnyText();
  std::string AnyObjectPath(engine::Engine& engine, bool buttonsOnly);
  std::string SetSomeField(engine::Engine& engine);
  std::string SetSomePref();

  std::mt19937 rng_;
  bool pressing_ = false;  // a `press` is held until a `release`
};

}  // namespace stress
