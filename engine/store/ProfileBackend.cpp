/*
 * Supplies the default for a backend without a file of its own, and the wording for profiles that
 * are damaged, newer or cannot be opened. The functions only build text; DamagedName also reads
 * the clock and asks its caller which names are taken.
 */
#include "engine/store/ProfileBackend.h"

#include <ctime>

namespace engine {

const std::filesystem::path& ProfileBackend::file() const {
  // Static, so the reference returned stays valid after the call.
  static const std::filesystem::path none;
  return none;
}

namespace profile_text {

std::string OneLine(std::string text) {
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return text;
}

std::string OpenError(std::string_view what, std::string_view why) {
  return OneLine("Could not open the profile store " + std::string(what) + ": " + std::string(why) + ".");
}

std::string NewerFormat(int format, int readsUpTo) {
  return "it was written by a newer version of the game (profile format " + std::to_string(format) +
         "; this version of the game reads up to " + std::to_string(readsUpTo) + "); it was left as it is";
}

std::string DamagedName(std::string_view name, const std::function<bool(const std::string&)>& taken) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::string base = std::string(name) + ".damaged-" + stamp;
  // The first try has no number: if "p.damaged-20300102-030405" is taken, the next is the same
  // with "-2". Two profiles set aside within one second thus get different names, as long as
  // taken() reports the first.
  for (int n = 1; n <= 1000; ++n) {
    std::string candidate = n == 1 ? base : base + "-" + std::to_string(n);
    if (!taken(candidate)) return candidate;
  }
  return {};
}

std::string SetAside(std::string_view what, std::string_view reason, std::string_view movedTo) {
  return OneLine("Profile store " + std::string(what) + " was damaged (" + std::string(reason) + "); moved it to \"" +
                 std::string(movedTo) + "\" and started a fresh one");
}

}  // namespace profile_text
}  // namespace engine
