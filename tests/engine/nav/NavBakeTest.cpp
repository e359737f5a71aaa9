// The navmesh bake: what becomes walkable, what is cut out, how progress is reported, and what
// happens without any walkable surface or with broken boxes.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <recastnavigation/DetourNavMesh.h>

#include "engine/log/Log.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBaker.h"
#include "engine/nav/NavWorld.h"
#include "engine/nav/NavTestCity.h"
#include "engine/store/StoreTestSupport.h"
#include "support/Harness.h"

namespace {

// A city of twelve blocks: a few tiles to bake, quick enough for every load test here.
const nav_test::CityLayout kSmallCity{.min = {-60, -50}, .max = {60, 50}, .blocksX = 4, .blocksZ = 3};

using nav_test::AddBox;
using nav_test::AddGround;

// Collects log lines while alive.
struct LogCapture {
  std::vector<std::string> lines;
  LogCapture() {
    engine::SetLogToStderr(false);
    engine::SetLogSink([this](std::string_view l) { lines.emplace_back(l); });
  }
  ~LogCapture() {
    engine::SetLogSink({});
    engine::SetLogToStderr(true);
  }
  int Count(std::string_view word) const {
    int n = 0;
    for (const auto& l : lines) n += l.find(word) != std::string::npos;
    return n;
  }
};

// Distance on the ground plane from a point to the outside of an axis-aligned footprint
// (negative inside).
float OutsideBy(glm::vec3 p, glm::vec3 centre, glm::vec3 size) {
  const glm::vec2 d = glm::abs(glm::vec2(p.x - centre.x, p.z - centre.z)) - glm::vec2(size.x, size.z) * 0.5f;
  return glm::length(glm::max(d, glm::vec2(0.0f))) + std::min(std::max(d.x, d.y), 0.0f);
}

TEST(NavBakeTest, ObstacleTopsAreNeverWalkableAndKeepTheAgentRadiusClear) {
  struct Case {
    const char* name;
    glm::vec3 centre, size;
    float yaw;
  };
  const Case cases[] = {
      {"tall building", {0, 10, 0}, {12, 20, 12}, 0},
      {"box lower than a step", {0, 0.15f, 0}, {6, 0.3f, 6}, 0},
      {"floating a hand above the ground", {0, 1.2f, 0}, {6, 2.0f, 6}, 0},
      {"turned building", {0, 5, 0}, {10, 10, 4}, 45},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::Harness h;
    h.Load([&](engine::Scene& s) {
      // The obstacle comes first in scene order: the result must not depend on it.
      AddBox(s, "Block", c.centre, c.size).transform().setEulerAngles({0, c.yaw, 0});
      AddGround(s, {-30, -30}, {30, 30});
    });
    engine::NavWorld& nav = h.scene().System<engine::NavWorld>();
    ASSERT_TRUE(nav.baked());
    // Probes on and above the top, and at ground level inside the footprint.
    for (glm::vec3 probe : {glm::vec3(0, c.centre.y + c.size.y * 0.5f, 0), glm::vec3(1, 30, 1), glm::vec3(0, 0, 0)}) {
      const auto p = nav.NearestPoint(probe);
      ASSERT_TRUE(p.has_value());
      EXPECT_NEAR(p->y, 0.0f, 0.15f) << "probe y " << probe.y;
      // Outside the footprint by the agent radius (0.5), less a cell of rounding.
      const glm::vec3 local = glm::vec3(glm::inverse(h.scene().Find("Block")->transform().localToWorld()) *
                                        glm::vec4(*p, 1.0f));
      EXPECT_GT(OutsideBy(local, glm::vec3(0), c.size), 0.5f - 0.3f) << "probe y " << probe.y;
    }
  }
}

TEST(NavBakeTest, ProgressRisesInStepsToOneAndTheCityIsOneConnectedMesh) {
  testing_support::Harness h;
  nav_test::City city;
  h.Load([&](engine::Scene& s) {
    city = nav_test::BuildCity(s, kSmallCity);
    // One thread, so that every tile reports in turn; nothing kept, so that the job bakes again.
    s.System<engine::NavWorld>().bakeSettings().maxThreads = 1;
    s.System<engine::NavWorld>().setCacheFolder({});
  });
  engine::NavWorld& nav = h.scene().System<engine::NavWorld>();
  ASSERT_TRUE(nav.baked());
  const int tiles = nav.mesh()->tileCount();
  ASSERT_GT(tiles, 4);

  // The same job the load ran, run again by hand to watch its progress.
  engine::PrepareJob job = nav.Prepare();
  ASSERT_TRUE(job);
  std::vector<float> seen;
  job([&](float f) { seen.push_back(f); });
  ASSERT_GE(seen.size(), static_cast<size_t>(tiles));
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]);
  EXPECT_GT(seen.front(), 0.0f);
  EXPECT_LT(seen[seen.size() / 2], 1.0f);
  EXPECT_FLOAT_EQ(seen.back(), 1.0f);

  // Every street point reaches every other across tile seams.
  for (size_t i = 1; i < city.streetPoints.size(); i += 3) {
    EXPECT_TRUE(nav.PathLength(city.streetPoints[0], city.streetPoints[i]).has_value()) << i;
  }
}

TEST(NavBakeTest, WithoutSurfacesAgentsStayPutReportZeroAndSayItOnce) {
  LogCapture log;
  testing_support::Harness h;
  h.Load([](engine::Scene& s) {
    AddBox(s, "Block", {0, 5, 0}, {4, 10, 4});  // an obstacle alone makes nothing walkable
    for (int i = 0; i < 3; ++i) {
      engine::Object& o = s.CreateObject("Walker");
      o.transform().setPosition({static_cast<float>(i) * 2.0f, 0, 10});
      o.AddComponent<engine::NavAgent>();
    }
  });
  auto agents = std::vector<engine::NavAgent*>();
  h.scene().ForEachObject([&](engine::Object& o) {
    if (auto* a = o.GetComponent<engine::NavAgent>()) agents.push_back(a);
  });
  ASSERT_EQ(agents.size(), 3u);
  for (engine::NavAgent* a : agents) {
    EXPECT_FALSE(a->SetDestination({0, 0, -20}));
    EXPECT_EQ(a->remainingDistance(), 0.0f);
    EXPECT_FALSE(a->hasPath());
  }
  const glm::vec3 before = agents[0]->object().transform().position();
  h.Frames(40);
  EXPECT_EQ(agents[0]->object().transform().position(), before);
  EXPECT_EQ(log.Count("navmesh"), 1);
}

TEST(NavBakeTest, BrokenBoxesAndSettingsAreSkippedWithAMessageAndTheRestBakes) {
  engine::NavGeometry geometry;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  geometry.surfaces.push_back(engine::NavBox::FromLocal(glm::mat4(1), {0, -0.05f, 0}, {40, 0.1f, 40}));
  geometry.surfaces.push_back(engine::NavBox::FromLocal(glm::mat4(1), {nan, 0, 0}, {1, 1, 1}));
  geometry.obstacles.push_back(engine::NavBox::FromLocal(glm::mat4(1), {0, 0, 0}, {nan, 2, 2}));
  engine::NavBakeSettings settings;
  settings.cellSize = -1.0f;
  settings.maxSlopeDegrees = 120.0f;
  const engine::NavBakeResult r = engine::NavMeshBaker::Bake(geometry, settings);
  ASSERT_NE(r.mesh, nullptr);
  EXPECT_GT(r.polys, 0);
  EXPECT_NE(r.error.find("2 boxes"), std::string::npos) << r.error;
  EXPECT_NE(r.error.find("cellSize"), std::string::npos) << r.error;
  EXPECT_NE(r.error.find("maxSlopeDegrees"), std::string::npos) << r.error;

  const engine::NavBakeResult none = engine::NavMeshBaker::Bake({}, {});
  EXPECT_EQ(none.mesh, nullptr);
  EXPECT_NE(none.error.find("no walkable surface"), std::string::npos);
}

TEST(NavBakeTest, OpenGroundBakesIntoAFewPolygonsAndStraightPaths) {
  // Nine tiles of ground, a pillar standing in the last: the eight open ones part into a few
  // convex pieces each, joined across their seams, and a path over them runs straight.
  engine::NavGeometry geometry;
  geometry.surfaces.push_back(engine::NavBox::FromLocal(glm::mat4(1), {0, -0.05f, 0}, {110, 0.1f, 110}));
  geometry.obstacles.push_back(engine::NavBox::FromLocal(glm::mat4(1), {50, 1, 50}, {2, 2, 2}));
  const engine::NavBakeResult r = engine::NavMeshBaker::Bake(geometry, {});
  ASSERT_NE(r.mesh, nullptr) << r.error;
  EXPECT_EQ(r.tiles, 9);
  EXPECT_LE(r.polys, 9 * 4 + 8) << r.polys;
  const engine::NavMesh::Point from = r.mesh->Nearest({-50, 0, -50}), to = r.mesh->Nearest({45, 0, 40});
  engine::NavMesh::Path path;
  ASSERT_TRUE(r.mesh->FindPath(from, to, &path));
  ASSERT_TRUE(path.reachesEnd);
  const float length = r.mesh->StraightLength(from.position, to.position, path.polys.data(), static_cast<int>(path.polys.size()));
  EXPECT_NEAR(length, glm::distance(from.position, to.position), 0.05f);
}

TEST(NavBakeTest, ASlideThatEndsBetweenTwoTilesStillGetsThere) {
  // Each tile holds its own copy of a seam's corners, rounded on its own: here, as in the game's
  // city, the tile above begins a few millionths of a metre above where the tile below ends. A
  // point in that sliver lies in no polygon: a walker whose step ended there used to stand still,
  // frame after frame with the same step before it, or slide far along the seam.
  engine::NavGeometry geometry;
  geometry.surfaces.push_back(
      engine::NavBox::FromLocal(glm::mat4(1), {-103.8f, -0.05f, -46.2f}, {38.4f, 0.1f, 153.6f}));
  engine::NavBakeSettings settings;
  settings.tileAnchor = glm::vec2(-123.0f, -123.0f);  // the ground's corner, as the game's city has it
  const engine::NavBakeResult r = engine::NavMeshBaker::Bake(geometry, settings);
  ASSERT_NE(r.mesh, nullptr) << r.error;
  const dtMeshTile* above = r.mesh->detour()->getTileAt(0, 3, 0);
  const dtMeshTile* below = r.mesh->detour()->getTileAt(0, 2, 0);
  ASSERT_TRUE(above && above->header && below && below->header);
  float aboveFrom = std::numeric_limits<float>::max(), belowTo = std::numeric_limits<float>::lowest();
  for (int i = 0; i < above->header->vertCount; ++i) aboveFrom = std::min(aboveFrom, above->verts[i * 3 + 2]);
  for (int i = 0; i < below->header->vertCount; ++i) belowTo = std::max(belowTo, below->verts[i * 3 + 2]);
  ASSERT_LT(belowTo, aboveFrom) << "no sliver between the tiles to step into";
  const float sliver = std::nextafter(belowTo, aboveFrom);
  ASSERT_LT(sliver, aboveFrom);

  const float x = -104.0f;
  const struct {
    const char* name;
    glm::vec3 from, to;
  } cases[] = {
      {"from the tile above", {x, 0, -7.75f}, {x + 0.2f, 0, sliver}},
      {"from the tile below", {x, 0, -7.85f}, {x + 0.2f, 0, sliver}},
      {"along it", {x, 0, sliver}, {x + 0.2f, 0, sliver}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const engine::NavMesh::Point from = r.mesh->Nearest(c.from);
    ASSERT_TRUE(from);
    const engine::NavMesh::Point to = r.mesh->MoveAlong(from, c.to);
    EXPECT_TRUE(to);
    EXPECT_LT(glm::distance(glm::vec2(to.position.x, to.position.z), glm::vec2(c.to.x, c.to.z)), 0.01f)
        << "ended at " << to.position.x << ", " << to.position.z;
  }
}

TEST(NavBakeTest, ATileAnchorKeepsTheSeamsWhereTheyWereWhenTheWalkableEdgeMoves) {
  // Ground from -55 with a pillar in the second tile; then the same ground cut back to -45 on
  // both axes. Pinned to the old corner, the second tile bakes exactly as before; left to start at
  // the new corner, the grid (and every seam) moves with it.
  auto bake = [](float from, std::optional<glm::vec2> anchor) {
    engine::NavGeometry geometry;
    const float size = 55.0f - from;
    geometry.surfaces.push_back(
        engine::NavBox::FromLocal(glm::mat4(1), {from + size / 2, -0.05f, from + size / 2}, {size, 0.1f, size}));
    geometry.obstacles.push_back(engine::NavBox::FromLocal(glm::mat4(1), {0, 1, 0}, {2, 2, 2}));
    engine::NavBakeSettings settings;
    settings.tileAnchor = anchor;
    engine::NavBakeResult r = engine::NavMeshBaker::Bake(geometry, settings);
    EXPECT_NE(r.mesh, nullptr) << r.error;
    return r;
  };
  const engine::NavBakeResult whole = bake(-55, std::nullopt);
  const engine::NavBakeResult pinned = bake(-45, glm::vec2(-55, -55));
  const engine::NavBakeResult unpinned = bake(-45, std::nullopt);
  ASSERT_TRUE(whole.mesh && pinned.mesh && unpinned.mesh);
  EXPECT_FLOAT_EQ(pinned.mesh->detour()->getParams()->orig[0], -55.0f);
  EXPECT_FLOAT_EQ(pinned.mesh->detour()->getParams()->orig[2], -55.0f);
  EXPECT_FLOAT_EQ(unpinned.mesh->detour()->getParams()->orig[0], -45.0f);

  const dtMeshTile* before = whole.mesh->detour()->getTileAt(1, 1, 0);
  const dtMeshTile* after = pinned.mesh->detour()->getTileAt(1, 1, 0);
  ASSERT_TRUE(before && before->header && after && after->header);
  ASSERT_EQ(after->header->polyCount, before->header->polyCount);
  ASSERT_EQ(after->header->vertCount, before->header->vertCount);
  EXPECT_TRUE(std::equal(before->verts, before->verts + 3 * before->header->vertCount, after->verts));

  // An anchor that is no point is said and ignored.
  engine::NavGeometry ground;
  ground.surfaces.push_back(engine::NavBox::FromLocal(glm::mat4(1), {0, -0.05f, 0}, {20, 0.1f, 20}));
  engine::NavBakeSettings broken;
  broken.tileAnchor = glm::vec2(std::numeric_limits<float>::infinity(), 0.0f);
  const engine::NavBakeResult r = engine::NavMeshBaker::Bake(ground, broken);
  ASSERT_NE(r.mesh, nullptr);
  EXPECT_NE(r.error.find("tileAnchor"), std::string::npos) << r.error;
  EXPECT_FLOAT_EQ(r.mesh->detour()->getParams()->orig[0], -10.0f);
}

TEST(NavBakeTest, AFineGridBakesWithItsHeightSamplesCloseTogether) {
  // Cells of 10 cm put the height samples closer than Recast's own "no samples" threshold; this
  // Recast, asked for no samples, reads past the polygon it is given.
  engine::NavGeometry geometry;
  geometry.surfaces.push_back(engine::NavBox::FromLocal(glm::mat4(1), {0, -0.05f, 0}, {6, 0.1f, 6}));
  geometry.obstacles.push_back(engine::NavBox::FromLocal(glm::mat4(1), {1, 1, 0}, {1, 2, 1}));
  engine::NavBakeSettings settings;
  settings.cellSize = 0.1f;
  const engine::NavBakeResult r = engine::NavMeshBaker::Bake(geometry, settings);
  ASSERT_NE(r.mesh, nullptr) << r.error;
  EXPECT_GT(r.polys, 0);
}

// Holds the background load before the bake until the test lets it go.
struct Gate : engine::SceneSystem {
  explicit Gate(engine::Scene&) {}
  int order() const override { return -1; }  // its job runs before the bake
  static inline std::atomic<bool> open{false};
  engine::PrepareJob Prepare() override {
    return [](const std::function<void(float)>& report) {
      while (!open.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      report(1.0f);
    };
  }
};

TEST(NavBakeTest, BackgroundLoadBakesOffTheMainThreadThenAgentsWalk) {
  testing_support::Harness h;
  h.Load([](engine::Scene& s) { s.CreateObject("Menu"); }, "Main");
  h.engine.scenes().Register("Play", [](engine::Scene& s) {
    s.System<Gate>();
    nav_test::BuildCity(s, {.min = {-45, -45}, .max = {45, 45}, .blocksX = 3, .blocksZ = 3});
    engine::Object& o = s.CreateObject("Walker");
    o.transform().setPosition({-40, 0, -40});
    o.AddComponent<engine::NavAgent>();
  });
  Gate::open = false;
  auto load = h.engine.scenes().LoadSceneAsync("Play");
  ASSERT_NE(load, nullptr);
  h.Frames(3);
  EXPECT_LT(load->progress(), 0.9f);
  EXPECT_FALSE(load->done());
  EXPECT_EQ(h.scene().name(), "Main");
  Gate::open = true;
  for (int i = 0; i < 20000 && !load->done(); ++i) {
    h.Frames(1);
    if (!load->done()) std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  ASSERT_TRUE(load->done());
  ASSERT_EQ(h.scene().name(), "Play");

  auto* agent = h.scene().Find("Walker")->GetComponent<engine::NavAgent>();
  ASSERT_TRUE(agent->isOnNavMesh());
  ASSERT_TRUE(agent->SetDestination({40, 0, 40}));
  const float start = agent->remainingDistance();
  h.Seconds(2.0f);
  EXPECT_LT(agent->remainingDistance(), start - 5.0f);
}

// A background load of a small city from a menu scene, on a worker thread or in slices of one
// step a frame, keeping its mesh in `folder`: the progress after each frame and the kept file.
struct CityLoad {
  std::vector<float> progress;
  int tiles = 0;
  std::string kept;
};
CityLoad LoadCityInTheBackground(bool threads, const std::filesystem::path& folder) {
  testing_support::Harness h;
  h.engine.scenes().setPrepareOnThreads(threads);
  h.engine.scenes().setSliceBudget(std::chrono::microseconds(0));
  h.Load([](engine::Scene& s) { s.CreateObject("Menu"); }, "Main");
  h.engine.scenes().Register("Play", [&](engine::Scene& s) {
    s.System<engine::NavWorld>().setCacheFolder(folder);
    nav_test::BuildCity(s, kSmallCity);
  });
  CityLoad out;
  auto load = h.engine.scenes().LoadSceneAsync("Play");
  for (int i = 0; i < 20000 && !load->done() && !load->failed(); ++i) {
    h.Frames(1);
    out.progress.push_back(load->progress());
    if (threads && !load->done()) std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  if (!load->done()) return out;
  out.tiles = h.scene().System<engine::NavWorld>().mesh()->tileCount();
  std::ifstream in(folder / "Play.navmesh", std::ios::binary);
  out.kept.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return out;
}

TEST(NavBakeTest, ASlicedLoadBakesATileAStepAndKeepsTheSameMeshAsAThreadedOne) {
  store_test::TempDir threadedFolder, slicedFolder;
  const CityLoad threaded = LoadCityInTheBackground(true, threadedFolder.path());
  const CityLoad sliced = LoadCityInTheBackground(false, slicedFolder.path());
  ASSERT_GT(threaded.tiles, 4);
  ASSERT_EQ(sliced.tiles, threaded.tiles);
  ASSERT_FALSE(sliced.kept.empty());
  EXPECT_TRUE(sliced.kept == threaded.kept) << "the kept meshes differ";

  // No frame's step bakes more than one tile: progress climbs by at most a tile's share (the
  // first tile's step also reports the set-up), up to the join that makes it 0.9.
  const float tileShare = 0.9f * (0.02f + 0.93f / static_cast<float>(sliced.tiles));
  for (size_t i = 1; i < sliced.progress.size(); ++i) {
    EXPECT_GE(sliced.progress[i], sliced.progress[i - 1]) << "frame " << i;
    if (sliced.progress[i] < 0.9f) {
      EXPECT_LE(sliced.progress[i] - sliced.progress[i - 1], tileShare + 1e-5f) << i;
    }
  }
  // Set-up, the tiles, the join, keeping the file, then the switch.
  EXPECT_EQ(sliced.progress.size(), static_cast<size_t>(sliced.tiles) + 4);

  // Loaded again, the kept mesh is read in one step.
  const CityLoad again = LoadCityInTheBackground(false, slicedFolder.path());
  EXPECT_EQ(again.progress.size(), 2u);
  EXPECT_TRUE(again.kept == sliced.kept);
}

}  // namespace
