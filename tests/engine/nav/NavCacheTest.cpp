// The kept navmesh: a scene that has not changed loads the mesh it baked before; changed boxes or
// bake settings bake it again; a damaged file is never trusted; with a profile in memory the mesh
// is kept in memory.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/nav/NavMeshBaker.h"
#include "engine/nav/NavMeshCache.h"
#include "engine/nav/NavTestCity.h"
#include "engine/nav/NavWorld.h"
#include "engine/store/StoreTestSupport.h"
#include "support/Harness.h"

namespace {

using nav_test::AddBox;
using nav_test::AddGround;
using store_test::LogCapture;
using store_test::TempDir;
using testing_support::Harness;

// The two things a case may change: `wallX` alters the boxes, `cellSize` the bake settings. A
// default `Variant` is the baseline, and a case that changes one field still spells out both, as
// `{6.0f, 0.3f}` does.
struct Variant {
  float wallX = 0.0f;    // where the wall across the ground stands
  float cellSize = 0.3f;
};

// Loads a 60 m square with a wall across it, keeping the mesh in `folder` (none: always bake),
// and measures the walk round the wall.
float WalkRoundTheWall(const Variant& v, const std::optional<std::filesystem::path>& folder) {
  // Each call builds a harness and loads the scene afresh, so two calls given the same folder
  // stand for two runs of the game.
  Harness h;
  h.Load([&](engine::Scene& s) {
    auto& nav = s.System<engine::NavWorld>();
    // The empty path is set on purpose: a scene that never calls this can still take a mesh kept
    // in memory, as the last load test below shows.
    nav.setCacheFolder(folder.value_or(std::filesystem::path()));
    nav.bakeSettings().cellSize = v.cellSize;
    AddGround(s, {-30, -30}, {30, 30});
    // The wall is 20 m wide, centred on `wallX`, and crosses the straight line from z = -10 to z =
    // 10. At 0 it spans x = -10 to 10; at 6 it spans -4 to 16, so the way round its west end is
    // shorter and the length gives the wall's place away.
    AddBox(s, "Wall", {v.wallX, 2, 0}, {20, 4, 4});
  });
  const std::optional<float> length = h.scene().System<engine::NavWorld>().PathLength({0, 0, -10}, {0, 0, 10});
  // No path gives -1, which no real walk can measure.
  return length.value_or(-1.0f);
}

std::string Bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const std::filesystem::path& file, const std::string& bytes) {
  // The stream is a temporary, so the file is flushed and closed by the end of this statement and
  // the next load reads all of it.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

TEST(NavCacheTest, UnchangedSceneLoadsTheKeptMeshAndChangedBoxesOrSettingsBakeAgain) {
  struct Case {
    const char* name;
    Variant second;
    bool rebakes;
  };
  const Case cases[] = {
      {"nothing changed", {}, false},
      {"the wall moved", {6.0f, 0.3f}, true},
      {"a finer grid", {0.0f, 0.2f}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::filesystem::path file = dir / "Test.navmesh";
    const float first = WalkRoundTheWall({}, dir.path());
    // `Bytes` gives an empty string for a file it cannot open, so without this check two missing
    // files would compare equal below.
    ASSERT_TRUE(std::filesystem::exists(file));
    const std::string kept = Bytes(file);
    // The bytes alone cannot tell a load from a new bake, since baking the same scene again writes
    // the same bytes; the write time can.
    const auto keptAt = std::filesystem::last_write_time(file);

    // Starts after the first load, so it holds only what the second load and the fresh bake say.
    LogCapture log;
    const float second = WalkRoundTheWall(c.second, dir.path());
    // The comparison bake has no folder, so it leaves the file as the second load left it for the
    // checks that follow.
    EXPECT_NEAR(second, WalkRoundTheWall(c.second, std::nullopt), 1e-3f) << "the walk matches a fresh bake";
    if (c.rebakes) {
      EXPECT_NE(Bytes(file), kept);
      // Shows that the change really alters the walk; otherwise a stale mesh could pass the
      // comparison with the fresh bake.
      EXPECT_GT(std::abs(second - first), 0.01f);
    } else {
      EXPECT_EQ(Bytes(file), kept);
      EXPECT_EQ(std::filesystem::last_write_time(file), keptAt) << "loaded, not baked and written again";
      EXPECT_FLOAT_EQ(second, first);
    }
    // Holds for the rebaking cases too: a kept mesh that no longer matches its scene is replaced
    // quietly, unlike a damaged one.
    EXPECT_TRUE(log.lines.empty());
  }
}

TEST(NavCacheTest, DamagedKeptMeshIsIgnoredWithOneLineAndBakedAgain) {
  struct Case {
    const char* name;
    std::function<std::string(std::string)> damage;
  };
  const Case cases[] = {
      {"a byte flipped inside a tile", [](std::string b) { b[b.size() / 2] ^= 0x5a; return b; }},
      {"cut in half", [](std::string b) { return b.substr(0, b.size() / 2); }},
      {"the last byte lost", [](std::string b) { b.pop_back(); return b; }},
      {"another file altogether", [](std::string) { return std::string("key = value\n"); }},
      {"empty", [](std::string) { return std::string(); }},
  };
  const float expected = WalkRoundTheWall({}, std::nullopt);
  // Two failed walks would both be -1 and so agree with each other; this rules that out before the
  // cases rely on `expected`.
  ASSERT_GT(expected, 0.0f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::filesystem::path file = dir / "Test.navmesh";
    WalkRoundTheWall({}, dir.path());
    const std::string good = Bytes(file);
    Write(file, c.damage(good));
    {
      LogCapture log;
      EXPECT_NEAR(WalkRoundTheWall({}, dir.path()), expected, 1e-3f);
      ASSERT_EQ(log.lines.size(), 1u);
      EXPECT_NE(log.lines[0].find("damaged"), std::string::npos) << log.lines[0];
      EXPECT_NE(log.lines[0].find(file.string()), std::string::npos) << log.lines[0];
    }
    // Baked again and kept: the next load is quiet and uses it.
    EXPECT_EQ(Bytes(file), good);
    LogCapture log;
    EXPECT_NEAR(WalkRoundTheWall({}, dir.path()), expected, 1e-3f);
    EXPECT_TRUE(log.lines.empty());
  }
}

TEST(NavCacheTest, UnwritableFolderStillBakesAndSaysSoOnce) {
  TempDir dir;
  // A plain file stands where a parent folder is needed, so the folder cannot be made whatever
  // rights the test runs with.
  const std::filesystem::path blocker = dir / "file";
  Write(blocker, "not a folder");
  LogCapture log;
  // Both walks run under the one capture, so the single line expected below also means that the
  // walk without a folder logs nothing.
  EXPECT_NEAR(WalkRoundTheWall({}, blocker / "navmesh"), WalkRoundTheWall({}, std::nullopt), 1e-3f);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("could not keep the navmesh"), std::string::npos) << log.lines[0];
}

TEST(NavCacheTest, AProfileInMemoryKeepsTheMeshInMemoryForTheNextLoad) {
  // The harness's profile lives in memory and the scene names no folder. The load's job, run
  // again by hand as the next load would run it, reports done at once: it takes the kept mesh
  // (a bake reports every tile).
  auto load = [](float wallX, int* reports) {
    Harness h;
    h.Load([&](engine::Scene& s) {
      AddGround(s, {-40, -40}, {40, 40});
      AddBox(s, "Wall", {wallX, 2, 0}, {20, 4, 4});
    });
    engine::NavWorld& nav = h.scene().System<engine::NavWorld>();
    *reports = 0;
    // Run directly while `h` is still alive, with a callback that only counts; `h.Load` has
    // already prepared the same scene once.
    engine::PrepareJob job = nav.Prepare();
    job([&](float) { ++*reports; });
    return nav.PathLength({0, 0, -10}, {0, 0, 10}).value_or(-1.0f);
  };
  int reports = 0;
  const float walk = load(1.5f, &reports);
  EXPECT_EQ(reports, 1);
  EXPECT_FLOAT_EQ(load(1.5f, &reports), walk);
  // From 1.5 to 2.5 the wall's west end moves from x = -8.5 to -7.5, which shortens the way round
  // it.
  EXPECT_GT(std::abs(load(2.5f, &reports) - walk), 0.01f) << "a moved wall is baked, not taken from the keep";

  // Only the last few meshes are held.
  engine::NavGeometry geometry;
  geometry.surfaces.push_back(engine::NavBox::FromLocal(glm::mat4(1.0f), {0, -0.05f, 0}, {20, 0.1f, 20}));
  const engine::NavBakeResult baked = engine::NavMeshBaker::Bake(geometry, {});
  // The mesh is dereferenced below, so a failed bake has to end the test here.
  ASSERT_TRUE(baked.mesh);
  const uint64_t key = engine::NavMeshCache::Key(geometry, {});
  engine::NavMeshCache::Remember(key, *baked.mesh);
  EXPECT_EQ(engine::NavMeshCache::Recall(key).outcome, engine::NavMeshCache::Outcome::Loaded);
  // Has to come before the loop, which stores a mesh under `key + 1` as well.
  EXPECT_EQ(engine::NavMeshCache::Recall(key + 1).outcome, engine::NavMeshCache::Outcome::Missing);
  // Four newer keys are enough to push the first one out, even though it was recalled just before;
  // the newest must still be there.
  for (uint64_t other = 1; other <= 4; ++other) engine::NavMeshCache::Remember(key + other, *baked.mesh);
  EXPECT_EQ(engine::NavMeshCache::Recall(key).outcome, engine::NavMeshCache::Outcome::Missing);
  EXPECT_EQ(engine::NavMeshCache::Recall(key + 4).outcome, engine::NavMeshCache::Outcome::Loaded);
}

TEST(NavCacheTest, EverySettingThatShapesTheMeshIsInTheKeyAndTheThreadsAreNot) {
  engine::NavGeometry geometry;
  geometry.surfaces.push_back(engine::NavBox::FromLocal(glm::mat4(1.0f), {0, -0.05f, 0}, {20, 0.1f, 20}));
  // The key of the default settings. Each case changes one field from its default, so a case's
  // value must differ from that default to prove anything.
  const uint64_t plain = engine::NavMeshCache::Key(geometry, {});
  struct Case {
    const char* name;
    std::function<void(engine::NavBakeSettings&)> change;
    bool shapesTheMesh;
  };
  const Case cases[] = {
      {"cellSize", [](auto& s) { s.cellSize = 0.25f; }, true},
      {"cellHeight", [](auto& s) { s.cellHeight = 0.2f; }, true},
      {"agentRadius", [](auto& s) { s.agentRadius = 0.6f; }, true},
      {"agentHeight", [](auto& s) { s.agentHeight = 1.8f; }, true},
      {"agentMaxClimb", [](auto& s) { s.agentMaxClimb = 0.3f; }, true},
      {"maxSlopeDegrees", [](auto& s) { s.maxSlopeDegrees = 30.0f; }, true},
      {"tileCells", [](auto& s) { s.tileCells = 64; }, true},
      {"tileAnchor set", [](auto& s) { s.tileAnchor = glm::vec2(0.0f); }, true},
      {"maxThreads", [](auto& s) { s.maxThreads = 1; }, false},
  };
  // The table only tells an anchor that is set from none. This pair has both set and differs in
  // `y` alone, (0, 0) against (0, 5), so the anchor's value must count too.
  engine::NavBakeSettings anchored;
  anchored.tileAnchor = glm::vec2(0.0f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::NavBakeSettings s;
    c.change(s);
    const uint64_t key = engine::NavMeshCache::Key(geometry, s);
    EXPECT_EQ(key != plain, c.shapesTheMesh);
  }
  engine::NavBakeSettings moved = anchored;
  moved.tileAnchor->y = 5.0f;
  EXPECT_NE(engine::NavMeshCache::Key(geometry, moved), engine::NavMeshCache::Key(geometry, anchored));
}

}  // namespace
