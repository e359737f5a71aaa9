/*
 * Turns random draws into single console lines that fit the scene running at that moment. Next
 * rolls a number to pick the kind of line, and the helpers supply an object path, a field value or
 * a preference. A branch that finds nothing to act on falls through to a `frames` line, so a line
 * comes back from each call. All draws come from the one generator rng_, so adding, removing or
 * moving a draw changes what a given seed plays from there on. Besides the generator, only
 * pressing_ carries over between calls.
 */
#include "tools/stress/Fuzzer.h"

#include <climits>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/app/ConsoleFormat.h"
#include "engine/app/ObjectPath.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "state/Profile.h"

namespace stress {
namespace {
using engine::console::FormatFloat;
using engine::console::Quote;

constexpr int kEdgeInts[] = {INT_MIN, INT_MIN + 1, -1000000, -1, 0, 1, 2, 3, 5, 10, 20, 120, 1000, INT_MAX - 1, INT_MAX};
constexpr float kEdgeFloats[] = {-1e30f, -1e6f, -100.0f, -1.0f, 0.0f, 0.001f, 0.5f, 1.0f, 2.0f, 10.0f, 200.0f, 1e6f, 1e30f};
// Texts the game compares against, and some it never expects.
const char* const kTexts[] = {"", "Easy", "Normal", "Hard", "Sucess", "Fail", "GoDog", "SpeedUp", "No", "OK",
                              "Citizen_A(Clone)", "\x01\x1b[2J", "a very long text that no label was made to hold at all"};
constexpr std::string_view kPrefKeys[] = {
    ProfileKeys::FirstCheck, ProfileKeys::Point,     ProfileKeys::Gold,      ProfileKeys::ChoiceDog,
    ProfileKeys::Dog_2_Get,  ProfileKeys::Dog_3_Get, ProfileKeys::Dog_4_Get, ProfileKeys::Dog_5_Get,
    ProfileKeys::SpeedUp,    ProfileKeys::GoDog,     ProfileKeys::Sound,
};
}  // namespace

// One draw in four is uniform over the whole int range; the others take a listed edge value,
// because a uniform draw would almost never land on 0, 1 or INT_MAX.
int Fuzzer::AnyInt() {
  if (Below(4) == 0) return std::uniform_int_distribution<int>(INT_MIN, INT_MAX)(rng_);
  return kEdgeInts[Below(static_cast<int>(std::size(kEdgeInts)))];
}

// One draw in three is uniform between -500 and 500, the rest are edge values; neither source
// yields NaN or infinity.
float Fuzzer::AnyFloat() {
  if (Below(3) == 0) return std::uniform_real_distribution<float>(-500.0f, 500.0f)(rng_);
  return kEdgeFloats[Below(static_cast<int>(std::size(kEdgeFloats)))];
}

std::string Fuzzer::AnyText() { return Quote(kTexts[Below(static_cast<int>(std::size(kTexts)))]); }

// Gathers the paths of the active objects and picks one evenly, already quoted for a console line.
// An empty result means no scene or no match, so callers test for it before building a line.
std::string Fuzzer::AnyObjectPath(engine::Engine& engine, bool buttonsOnly) {
  const engine::Scene* scene = engine.activeScene();
  if (!scene) return {};
  std::vector<std::string> paths;
  engine::ForEachObjectPath(*scene, [&](engine::Object& o, const std::string& path) {
    if (!o.activeInHierarchy()) return;
    if (buttonsOnly && !o.GetComponent<engine::Button>()) return;
    paths.push_back(path);
  });
  if (paths.empty()) return {};
  return Quote(paths[static_cast<size_t>(Below(static_cast<int>(paths.size())))]);
}

std::string Fuzzer::SetSomeField(engine::Engine& engine) {
  const auto& all = engine.fields().all();
  // Below needs at least 1, so an empty registry has to leave through this branch; otherwise it is
  // taken one time in twelve.
  if (all.empty() || Below(12) == 0) {
    constexpr const char* kScales[] = {"0", "0.5", "1", "2"};
    return std::string("set TimeScale ") + kScales[Below(4)];
  }
  auto it = all.begin();
  std::advance(it, Below(static_cast<int>(all.size())));
  const std::string head = "set " + it->first + " ";
  // The variant holds a typed pointer, used here only for its type: nothing is written until the
  // console runs the returned line.
  return std::visit(
      [&](auto* p) -> std::string {
        using T = std::remove_pointer_t<decltype(p)>;
        if constexpr (std::is_same_v<T, int>) {
          return head + std::to_string(AnyInt());
        } else if constexpr (std::is_same_v<T, float>) {
          return head + FormatFloat(AnyFloat());
        } else if constexpr (std::is_same_v<T, bool>) {
          return head + (Below(2) ? "true" : "false");
        } else if constexpr (std::is_same_v<T, glm::vec3>) {
          return head + FormatFloat(AnyFloat()) + " " + FormatFloat(AnyFloat()) + " " + FormatFloat(AnyFloat());
        } else if constexpr (std::is_same_v<T, std::string>) {
          return head + AnyText();
        } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
          return head + (Below(3) == 0 ? std::string("none") : AnyText());
        } else if constexpr (std::is_same_v<T, engine::Ref<engine::Object>>) {
          // `none` comes up one time in four by choice, and also when no active object was found.
          const std::string path = Below(4) == 0 ? std::string() : AnyObjectPath(engine, false);
          return head + (path.empty() ? std::string("none") : path);
        } else {
          return "frames 1";  // a list cannot be set
        }
      },
      it->second);
}

std::string Fuzzer::SetSomePref() {
  const std::string key(kPrefKeys[Below(static_cast<int>(std::size(kPrefKeys)))]);
  // One time in four the key gets a text, whatever kind of value it usually holds.
  if (Below(4) == 0) return "pref " + key + " = " + AnyText();
  return "pref " + key + " = " + std::to_string(AnyInt());
}

std::string Fuzzer::Next(engine::Engine& engine) {
  // While a press is held, each call has one chance in three to release it; until then other
  // lines, taps included, run in the middle of the press.
  if (pressing_ && Below(3) == 0) {
    pressing_ = false;
    return "release";
  }
  // The limits below are cumulative: a roll of 36 is past 35 and under 38, so it means `back`.
  // Rolls of 71 and up, 29 in 100, go straight to `frames`.
  const int roll = Below(100);
  if (roll < 30) {
    const std::string path = AnyObjectPath(engine, Below(3) != 0);
    if (!path.empty()) return "tap " + path;
  } else if (roll < 35) {
    const std::string path = AnyObjectPath(engine, Below(2) != 0);
    // A second press is not issued while one is held; the roll becomes a `frames` line instead.
    if (!path.empty() && !pressing_) {
      pressing_ = true;
      return "press " + path;
    }
  } else if (roll < 38) {
    // On the menu the back key quits the game and ends the round: keep that rare there.
    const engine::Scene* scene = engine.activeScene();
    if (!scene || scene->name() != "Main" || Below(25) == 0) return "back";
  } else if (roll < 48) {
    std::uniform_real_distribution<float> reach(-1.5f, 1.5f);
    return "stick " + FormatFloat(reach(rng_)) + " " + FormatFloat(reach(rng_));
  } else if (roll < 51) {
    return "stick release";
  } else if (roll < 54) {
    return std::string("ads ready ") + (Below(2) ? "1" : "0");
  } else if (roll < 57) {
    constexpr const char* kResults[] = {"finished", "skipped", "failed"};
    return std::string("ads result ") + kResults[Below(3)];
  } else if (roll < 67) {
    return SetSomeField(engine);
  } else if (roll < 71) {
    return SetSomePref();
  }
  // Runs 1 to 12 frames, which also gives earlier input time to take effect.
  return "frames " + std::to_string(1 + Below(12));
}

}  // namespace stress
