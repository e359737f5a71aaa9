// The phone kills the game at any moment. A writer process is killed over and over in the middle
// of its writes; each time the store must open cleanly and hold exactly the writes up to some point
// in the writer's order, never losing one seen before.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "engine/core/CompilerQuirks.h"
#include "engine/store/ProfileStore.h"
#include "tests/engine/store/StoreTestSupport.h"

namespace {

using engine::ProfileStore;
using Kind = ProfileStore::Kind;
namespace fs = std::filesystem;

constexpr int kKeys = 10;

// Write number n (from 1) goes to key "k<n % 10>" and stores n, as a string every 13th write so
// keys also change type back and forth.
DOGWATCH_STRING_PREPEND_BEGIN
std::string KeyOf(long n) { return "k" + std::to_string(n % kKeys); }
DOGWATCH_STRING_PREPEND_END
bool IsStringWrite(long n) { return n % 13 == 0; }

[[noreturn]] void RunWriter(const fs::path& file, long first) {
  auto store = ProfileStore::Open(file, nullptr);
  if (store == nullptr) _exit(2);
  for (long n = first; n < first + 10'000'000; ++n) {
    if (IsStringWrite(n)) {
      store->SetString(KeyOf(n), std::to_string(n));
    } else {
      store->SetInt(KeyOf(n), static_cast<int>(n));
    }
  }
  _exit(0);
}

// What key `k` holds after writes 1..n: the number of its last write, if any.
std::optional<long> LastWriteTo(int key, long n) {
  if (n < key) return std::nullopt;
  const long last = key + (n - key) / kKeys * kKeys;
  if (last == 0) return std::nullopt;
  return last;
}

// Reads the store and returns how many writes it holds, or nullopt (with a failure) when its
// contents match no point in the writer's order.
std::optional<long> WritesHeld(const ProfileStore& store) {
  std::array<std::optional<long>, kKeys> held;
  long latest = 0;
  for (int k = 0; k < kKeys; ++k) {
    const std::string key = KeyOf(k);
    switch (store.KindOf(key)) {
      case Kind::Missing: break;
      case Kind::Int: held[k] = store.GetInt(key, -1); break;
      case Kind::String: {
        const std::string text = store.GetString(key, "");
        long value = -1;
        std::from_chars(text.data(), text.data() + text.size(), value);
        held[k] = value;
        break;
      }
    }
    if (held[k]) latest = std::max(latest, *held[k]);
  }
  for (int k = 0; k < kKeys; ++k) {
    const std::string key = KeyOf(k);
    EXPECT_EQ(held[k], LastWriteTo(k, latest)) << key << " after " << latest << " writes";
    if (held[k] && store.KindOf(key) != (IsStringWrite(*held[k]) ? Kind::String : Kind::Int)) {
      ADD_FAILURE() << key << " holds write " << *held[k] << " with the wrong type";
    }
  }
  if (testing::Test::HasFailure()) return std::nullopt;
  return latest;
}

TEST(ProfileStoreKill, KilledWriterLeavesAConsistentStore) {
  constexpr int kRounds = 250;
  constexpr int kRoundsPerFile = 25;  // a new file now and then, so creation gets killed too
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  // Delays spread evenly on a log scale from 200 us (the writer is still opening) to 30 ms.
  std::uniform_real_distribution<double> logDelay(std::log(200.0), std::log(30000.0));

  store_test::TempDir dir;
  store_test::LogCapture log;
  fs::path file;
  long held = 0;
  int roundsWithProgress = 0;
  for (int round = 0; round < kRounds; ++round) {
    if (round % kRoundsPerFile == 0) {
      file = dir / ("profile-" + std::to_string(round / kRoundsPerFile) + ".db");
      held = 0;
    }
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) RunWriter(file, held + 1);
    std::this_thread::sleep_for(std::chrono::microseconds(static_cast<long>(std::exp(logDelay(random)))));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "writer stopped by itself with status " << WEXITSTATUS(status);

    std::string error;
    auto store = ProfileStore::Open(file, &error);
    ASSERT_NE(store, nullptr) << "round " << round << ": " << error;
    const std::optional<long> now = WritesHeld(*store);
    ASSERT_TRUE(now.has_value()) << "round " << round;
    ASSERT_GE(*now, held) << "round " << round << " lost writes";
    if (*now > held) ++roundsWithProgress;
    held = *now;
    ASSERT_TRUE(log.lines.empty()) << "round " << round << ": " << log.lines.front();
  }
  EXPECT_TRUE(store_test::DamagedFiles(dir.path()).empty());
  // Enough rounds must get writes in, or the test proves nothing.
  EXPECT_GE(roundsWithProgress, kRounds / 10);
}

}  // namespace
