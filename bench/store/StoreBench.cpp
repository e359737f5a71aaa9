// What the profile costs: a settlement's commit on the desktop's SQLite file (synced to the disk)
// against the browser's rewrite of the whole profile as one item (the page's storage kept in memory
// here, so only the store's own work is measured), and the browser's load of the profile at start.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/store/MemoryPageStorage.h"
#include "engine/store/ProfileStore.h"
#include "tests/engine/store/StoreTestSupport.h"

namespace {

using engine::ProfileStore;

// About the size of a player's profile after a few weeks of play.
constexpr int kInts = 40;
constexpr int kStrings = 20;

void FillProfile(ProfileStore& store) {
  ProfileStore::Transaction all(store);
  for (int i = 0; i < kInts; ++i) store.SetInt("Count" + std::to_string(i), i * 37);
  for (int i = 0; i < kStrings; ++i) store.SetString("Name" + std::to_string(i), std::string(24, static_cast<char>('a' + i)));
}

// Arg 0: the SQLite file; 1: the page's storage.
void BM_ProfileCommit(benchmark::State& state) {
  store_test::TempDir dir;
  std::unique_ptr<ProfileStore> store = state.range(0) == 0
                                            ? ProfileStore::Open(dir / "profile.db", nullptr)
                                            : ProfileStore::OpenInPage(std::make_unique<engine::MemoryPageStorage>(), nullptr);
  FillProfile(*store);
  int n = 0;
  for (auto _ : state) {
    ProfileStore::Transaction settlement(*store);
    store->SetInt("Count1", ++n);
    store->SetInt("Count2", n * 3);
    store->SetString("Name1", "Rex");
  }
  if (!store->UnsavedKeys().empty()) state.SkipWithError("a commit failed");
}
BENCHMARK(BM_ProfileCommit)->ArgName("page")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_PageProfileLoad(benchmark::State& state) {
  auto page = std::make_unique<engine::MemoryPageStorage>();
  const engine::MemoryPageStorage& written = *page;
  const std::unique_ptr<ProfileStore> writer = ProfileStore::OpenInPage(std::move(page), nullptr);
  FillProfile(*writer);
  for (auto _ : state) {
    auto copy = std::make_unique<engine::MemoryPageStorage>();
    copy->items = written.items;
    benchmark::DoNotOptimize(ProfileStore::OpenInPage(std::move(copy), nullptr));
  }
}
BENCHMARK(BM_PageProfileLoad)->Unit(benchmark::kMicrosecond);

}  // namespace
