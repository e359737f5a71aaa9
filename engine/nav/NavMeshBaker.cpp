#include "engine/nav/NavMeshBaker.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include <glm/geometric.hpp>
#include <recastnavigation/DetourNavMeshBuilder.h>

#include "engine/nav/NavBoxRaster.h"

namespace engine {
namespace {
using namespace nav_detail;

// Region and contour tuning, in the units Recast documents (cells, cells², metres).
constexpr int kMinRegionCells = 8 * 8;      // smaller islands are dropped (a gap behind a tree)
constexpr int kMergeRegionCells = 20 * 20;  // smaller regions merge into their neighbours
constexpr float kMaxEdgeLength = 12.0f;     // long polygon edges are split so paths hug corners
constexpr float kMaxSimplificationError = 1.3f;  // cells a simplified contour may stray
constexpr float kDetailSampleCells = 6.0f;  // height samples every this many cells
// A tile may hold at most 2^22 polygons across tile and polygon bits; salt keeps 10 bits.
constexpr int kRefBits = 22;
constexpr int kMaxTileBits = 14;
#ifdef __EMSCRIPTEN__
// The scene's loader and three tile workers: half the page's pool (main/CMakeLists.txt), so a
// cancelled load still finishing leaves room for the next.
constexpr unsigned kPageThreadsForABake = 4;
#endif
// How far above an obstacle's top its footprint stays carved, so no roof survives rounding.
constexpr float kRoofMargin = 0.5f;
// The voxel floor lies this many cells below the lowest box (where the bounds are set says why
// not a whole one).
constexpr float kFloorCells = 0.99f;

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The convex outline of the box seen from above (monotone chain over its eight corners).
std::vector<float> Footprint(const NavBox& box, float y) {
  std::vector<glm::vec2> pts;
  for (const glm::vec3& c : box.corners) pts.emplace_back(c.x, c.z);
  std::sort(pts.begin(), pts.end(), [](const glm::vec2& a, const glm::vec2& b) {
    return a.x < b.x || (a.x == b.x && a.y < b.y);
  });
  auto cross = [](const glm::vec2& o, const glm::vec2& a, const glm::vec2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
  };
  std::vector<glm::vec2> hull(pts.size() * 2);
  size_t k = 0;
  for (const glm::vec2& p : pts) {
    while (k >= 2 && cross(hull[k - 2], hull[k - 1], p) <= 0.0f) --k;
    hull[k++] = p;
  }
  for (size_t i = pts.size() - 1, lower = k + 1; i-- > 0;) {
    while (k >= lower && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0.0f) --k;
    hull[k++] = pts[i];
  }
  hull.resize(k > 1 ? k - 1 : k);
  std::vector<float> out;
  for (const glm::vec2& p : hull) out.insert(out.end(), {p.x, y, p.y});
  return out;
}

struct Prepared {
  std::vector<BoxMesh> surfaces;
  std::vector<BoxMesh> obstacles;
  float bmin[3];
  float bmax[3];
};

NavBakeSettings Sanitized(const NavBakeSettings& in, std::string* note) {
  NavBakeSettings s = in;
  const NavBakeSettings d;
  auto fix = [&](float& v, float fallback, float lo, const char* name) {
    if (!std::isfinite(v) || v < lo) {
      *note += std::string("bake setting ") + name + " out of range, using the default; ";
      v = fallback;
    }
  };
  fix(s.cellSize, d.cellSize, 0.01f, "cellSize");
  fix(s.cellHeight, d.cellHeight, 0.01f, "cellHeight");
  fix(s.agentRadius, d.agentRadius, 0.0f, "agentRadius");
  fix(s.agentHeight, d.agentHeight, 0.1f, "agentHeight");
  fix(s.agentMaxClimb, d.agentMaxClimb, 0.0f, "agentMaxClimb");
  if (!std::isfinite(s.maxSlopeDegrees) || s.maxSlopeDegrees < 0.0f || s.maxSlopeDegrees >= 90.0f) {
    *note += "bake setting maxSlopeDegrees out of range, using the default; ";
    s.maxSlopeDegrees = d.maxSlopeDegrees;
  }
  s.tileCells = std::clamp(s.tileCells, 16, 1024);
  if (s.tileAnchor && !(std::isfinite(s.tileAnchor->x) && std::isfinite(s.tileAnchor->y))) {
    *note += "bake setting tileAnchor is not a point, the grid starts at the walkable corner; ";
    s.tileAnchor.reset();
  }
  s.maxThreads = std::max(1, s.maxThreads);
  return s;
}

rcConfig BaseConfig(const NavBakeSettings& s) {
  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.maxSlopeDegrees;
  cfg.walkableHeight = std::max(3, static_cast<int>(std::ceil(s.agentHeight / cfg.ch)));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(kMaxEdgeLength / cfg.cs);
  cfg.maxSimplificationError = kMaxSimplificationError;
  cfg.minRegionArea = kMinRegionCells;
  cfg.mergeRegionArea = kMergeRegionCells;
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  cfg.tileSize = s.tileCells;
  cfg.borderSize = cfg.walkableRadius + 3;  // enough for the erosion to see across tile seams
  cfg.width = cfg.tileSize + cfg.borderSize * 2;
  cfg.height = cfg.tileSize + cfg.borderSize * 2;
  // Always some samples: asked for none, Recast 1.5.1 leaves a polygon's outline empty and reads
  // past it.
  cfg.detailSampleDist = kDetailSampleCells * cfg.cs;
  cfg.detailSampleMaxError = cfg.ch;
  return cfg;
}

bool Overlaps(const BoxMesh& b, const float* bmin, const float* bmax) {
  return b.max.x >= bmin[0] && b.min.x <= bmax[0] && b.max.z >= bmin[2] && b.min.z <= bmax[2];
}

struct TileData {
  TileDataOwner data;
  int size = 0;
  int polys = 0;
};

// Bakes one tile: rasterize, filter, carve, partition, trace contours, make polygons.
TileData BuildTile(const Prepared& in, const rcConfig& base, const NavBakeSettings& s, int tx, int ty,
                   std::string* error) {
  TileData out;
  rcContext ctx(false);
  rcConfig cfg = base;
  const float tileWorld = static_cast<float>(cfg.tileSize) * cfg.cs;
  float tmin[3] = {in.bmin[0] + static_cast<float>(tx) * tileWorld, in.bmin[1],
                   in.bmin[2] + static_cast<float>(ty) * tileWorld};
  float tmax[3] = {tmin[0] + tileWorld, in.bmax[1], tmin[2] + tileWorld};
  rcVcopy(cfg.bmin, tmin);
  rcVcopy(cfg.bmax, tmax);
  const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
  cfg.bmin[0] -= border;
  cfg.bmin[2] -= border;
  cfg.bmax[0] += border;
  cfg.bmax[2] += border;

  HeightfieldOwner hf(rcAllocHeightfield());
  if (!hf || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
    *error = "out of memory for a heightfield";
    return out;
  }
  int surfaces = 0;
  // Surfaces first, obstacles after: where spans merge, Recast keeps the walkable flag of a lower
  // top only when the newer span is the lower one, so an obstacle laid last stays unwalkable.
  for (const BoxMesh& b : in.surfaces) {
    if (!Overlaps(b, cfg.bmin, cfg.bmax)) continue;
    ++surfaces;
    if (!LayLevelBox(&ctx, b, *hf, cfg.walkableClimb)) {
      rcRasterizeTriangles(&ctx, b.verts, 8, b.tris, b.areas, 12, *hf, cfg.walkableClimb);
    }
  }
  if (surfaces == 0) return out;  // nothing walkable here
  for (const BoxMesh& b : in.obstacles) {
    if (!Overlaps(b, cfg.bmin, cfg.bmax)) continue;
    if (!LayLevelBox(&ctx, b, *hf, cfg.walkableClimb)) {
      rcRasterizeTriangles(&ctx, b.verts, 8, b.tris, b.areas, 12, *hf, cfg.walkableClimb);
    }
  }
  // No low-hanging-obstacle filter: it would turn the top of a low obstacle into floor.
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

  CompactOwner chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf)) {
    *error = "could not build the compact heightfield";
    return out;
  }
  hf.reset();
  // Carve every footprint before the erosion, so the agent's clearance is kept around it too.
  for (const BoxMesh& b : in.obstacles) {
    if (!Overlaps(b, cfg.bmin, cfg.bmax) || b.footprint.size() < 9) continue;
    rcMarkConvexPolyArea(&ctx, b.footprint.data(), static_cast<int>(b.footprint.size() / 3), b.min.y,
                         b.max.y + kRoofMargin, RC_NULL_AREA, *chf);
  }
  if (cfg.walkableRadius > 0 && !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) {
    *error = "could not erode the walkable area";
    return out;
  }
  // The monotone sweep parts the walkable area without the distance field and the level-by-level
  // flooding of the watershed, the bake's dearest steps. Its polygons are long and thin, which
  // the path search makes up for by straightening its corridors.
  const bool parted = rcBuildRegionsMonotone(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea);
  if (!parted) {
    *error = "could not partition the walkable area";
    return out;
  }
  ContourSetOwner cset(rcAllocContourSet());
  if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) {
    *error = "could not trace contours";
    return out;
  }
  if (cset->nconts == 0) return out;
  PolyMeshOwner pmesh(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) {
    *error = "could not build polygons";
    return out;
  }
  PolyDetailOwner dmesh(rcAllocPolyMeshDetail());
  if (!dmesh ||
      !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
    *error = "could not build the height detail";
    return out;
  }
  if (pmesh->npolys == 0) return out;
  if (pmesh->nverts >= 0xffff) {
    *error = "a tile has too many vertices; lower tileCells";
    return out;
  }
  for (int i = 0; i < pmesh->npolys; ++i) {
    pmesh->flags[i] = pmesh->areas[i] != RC_NULL_AREA ? NavMesh::kWalkableFlag : 0;
  }

  dtNavMeshCreateParams p{};
  p.verts = pmesh->verts;
  p.vertCount = pmesh->nverts;
  p.polys = pmesh->polys;
  p.polyAreas = pmesh->areas;
  p.polyFlags = pmesh->flags;
  p.polyCount = pmesh->npolys;
  p.nvp = pmesh->nvp;
  p.detailMeshes = dmesh->meshes;
  p.detailVerts = dmesh->verts;
  p.detailVertsCount = dmesh->nverts;
  p.detailTris = dmesh->tris;
  p.detailTriCount = dmesh->ntris;
  p.walkableHeight = s.agentHeight;
  p.walkableRadius = s.agentRadius;
  p.walkableClimb = s.agentMaxClimb;
  p.tileX = tx;
  p.tileY = ty;
  rcVcopy(p.bmin, pmesh->bmin);
  rcVcopy(p.bmax, pmesh->bmax);
  p.cs = cfg.cs;
  p.ch = cfg.ch;
  p.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&p, &data, &size)) {
    *error = "could not pack tile data";
    return out;
  }
  out.data.reset(data);
  out.size = size;
  out.polys = pmesh->npolys;
  return out;
}

}  // namespace

// Progress of the bake: the set-up, then the tiles, then joining them.
constexpr float kSetUpProgress = 0.02f;
constexpr float kTilesProgress = 0.93f;

struct NavMeshBaker::State {
  NavBakeSettings s;
  rcConfig base{};
  Prepared in;
  std::string notes;  // what was skipped or fixed, for the result
  std::string setUpError;  // set when there is nothing to bake
  int tilesX = 0;
  int tileCount = 0;
  int tileBits = 0;
  int next = 0;  // the first tile not baked yet
  bool finished = false;
  std::vector<TileData> tiles;
  std::vector<std::string> errors;

  float TilesProgress(int done) const {
    return kSetUpProgress + kTilesProgress * static_cast<float>(done) / static_cast<float>(tileCount);
  }
};

NavMeshBaker::NavMeshBaker(const NavGeometry& geometry, const NavBakeSettings& requested)
    : state_(std::make_unique<State>()) {
  State& st = *state_;
  st.s = Sanitized(requested, &st.notes);
  const NavBakeSettings& s = st.s;
  st.base = BaseConfig(s);

  // Gather the boxes; the walkable bounds are those of the surfaces.
  Prepared& in = st.in;
  rcContext ctx(false);
  glm::vec3 lo(INFINITY), hi(-INFINITY);
  int skipped = 0;
  for (const NavBox& box : geometry.surfaces) {
    if (!std::all_of(box.corners.begin(), box.corners.end(), Finite)) {
      ++skipped;
      continue;
    }
    BoxMesh m = MakeBoxMesh(box);
    rcMarkWalkableTriangles(&ctx, s.maxSlopeDegrees, m.verts, 8, m.tris, 12, m.areas);
    lo = glm::min(lo, m.min);
    hi = glm::max(hi, m.max);
    in.surfaces.push_back(std::move(m));
  }
  if (in.surfaces.empty()) {
    st.setUpError = st.notes + "no walkable surface to bake";
    return;
  }
  float yLo = lo.y, yHi = hi.y;
  for (const NavBox& box : geometry.obstacles) {
    if (!std::all_of(box.corners.begin(), box.corners.end(), Finite)) {
      ++skipped;
      continue;
    }
    BoxMesh m = MakeBoxMesh(box);
    std::fill(std::begin(m.areas), std::end(m.areas), RC_NULL_AREA);
    if (m.max.x < lo.x || m.min.x > hi.x || m.max.z < lo.z || m.min.z > hi.z) continue;  // off the map
    m.footprint = Footprint(box, m.min.y);
    yLo = std::min(yLo, m.min.y);
    yHi = std::max(yHi, m.max.y);
    in.obstacles.push_back(std::move(m));
  }
  if (skipped > 0) st.notes += std::to_string(skipped) + " boxes with non-finite corners skipped; ";
  // The floor sits a hair less than a cell below the lowest box, so a top a whole number of cells
  // above it falls just inside its cell rather than rounding up to the next one. Headroom above
  // the highest box lets the clearance checks see open sky.
  in.bmin[0] = lo.x;
  in.bmin[1] = yLo - s.cellHeight * kFloorCells;
  in.bmin[2] = lo.z;
  if (s.tileAnchor) {
    // Back to the anchor's grid line at or before the walkable corner.
    const float tileWorld = static_cast<float>(s.tileCells) * s.cellSize;
    in.bmin[0] = s.tileAnchor->x + std::floor((lo.x - s.tileAnchor->x) / tileWorld) * tileWorld;
    in.bmin[2] = s.tileAnchor->y + std::floor((lo.z - s.tileAnchor->y) / tileWorld) * tileWorld;
  }
  in.bmax[0] = hi.x;
  in.bmax[1] = yHi + s.agentHeight;
  in.bmax[2] = hi.z;

  int gw = 0, gh = 0;
  rcCalcGridSize(in.bmin, in.bmax, s.cellSize, &gw, &gh);
  st.tilesX = std::max(1, (gw + s.tileCells - 1) / s.tileCells);
  const int tilesZ = std::max(1, (gh + s.tileCells - 1) / s.tileCells);
  const int tileCount = st.tilesX * tilesZ;
  st.tileBits = std::countr_zero(std::bit_ceil(static_cast<unsigned>(tileCount)));
  if (st.tileBits > kMaxTileBits) {
    st.setUpError = st.notes + "the walkable area needs " + std::to_string(tileCount) +
                    " tiles, more than a navmesh holds; raise tileCells";
    return;
  }
  st.tileCount = tileCount;
  st.tiles.resize(static_cast<size_t>(tileCount));
  st.errors.resize(static_cast<size_t>(tileCount));
}

NavMeshBaker::~NavMeshBaker() = default;

int NavMeshBaker::tileCount() const { return state_->tileCount; }
int NavMeshBaker::tilesBaked() const { return state_->next; }

int NavMeshBaker::BakeTiles(int count, bool threads, const std::function<void(float)>& report) {
  State& st = *state_;
  const int first = st.next;
  const int last = std::min(st.tileCount, first + std::max(0, count));
  if (first >= last || st.finished) return 0;
  auto progress = [&](int done) {
    if (report) report(st.TilesProgress(done));
  };
  progress(first);

  // Tiles are independent: workers take them in turn, the calling thread among them. Only the
  // calling thread reports: for its own tiles, then for the others' as they finish.
  std::atomic<int> next{first};
  std::mutex doneMutex;
  std::condition_variable doneSignal;
  int finished = first;
  auto work = [&](bool reports) {
    for (int i = next.fetch_add(1); i < last; i = next.fetch_add(1)) {
      st.tiles[static_cast<size_t>(i)] =
          BuildTile(st.in, st.base, st.s, i % st.tilesX, i / st.tilesX, &st.errors[static_cast<size_t>(i)]);
      int done = 0;
      {
        std::lock_guard lock(doneMutex);
        done = ++finished;
      }
      doneSignal.notify_one();
      if (reports) progress(done);
    }
  };
  unsigned hw = std::max(1u, std::thread::hardware_concurrency());
#ifdef __EMSCRIPTEN__
  // A page's threads come from the pool made when it starts (making another needs the page's event
  // loop, which a main thread waiting for the load does not hand back): stay inside it.
  hw = std::min(hw, kPageThreadsForABake);
#endif
  const int helpers = threads ? std::min({st.s.maxThreads, static_cast<int>(hw), last - first}) - 1 : 0;
  std::vector<std::thread> pool;
  for (int i = 0; i < helpers; ++i) {
    try {
      pool.emplace_back(work, false);
    } catch (...) {
      break;  // no thread to spare: the calling thread does the rest
    }
  }
  work(true);
  for (;;) {
    std::unique_lock lock(doneMutex);
    if (finished >= last) break;
    const int before = finished;
    doneSignal.wait(lock, [&] { return finished > before; });
    const int done = finished;
    lock.unlock();
    progress(done);
  }
  for (std::thread& t : pool) t.join();
  st.next = last;
  return last - first;
}

NavBakeResult NavMeshBaker::Finish(const std::function<void(float)>& report) {
  State& st = *state_;
  NavBakeResult result;
  auto done = [&](std::string error) {
    result.error = std::move(error);
    if (report) report(1.0f);
    return std::move(result);
  };
  if (st.finished) return done("the bake was finished already");
  st.finished = true;
  if (!st.setUpError.empty()) return done(st.setUpError);

  dtNavMeshParams params{};
  rcVcopy(params.orig, st.in.bmin);
  params.tileWidth = static_cast<float>(st.s.tileCells) * st.s.cellSize;
  params.tileHeight = params.tileWidth;
  params.maxTiles = 1 << st.tileBits;
  params.maxPolys = 1 << (kRefBits - st.tileBits);
  NavMeshOwner mesh(dtAllocNavMesh());
  if (!mesh || dtStatusFailed(mesh->init(&params))) return done(st.notes + "could not set up the navmesh");
  std::string firstError;
  for (size_t i = 0; i < st.tiles.size(); ++i) {
    if (!st.errors[i].empty() && firstError.empty()) firstError = st.errors[i];
    TileData& t = st.tiles[i];
    if (!t.data) continue;
    if (t.polys > params.maxPolys) {
      if (firstError.empty()) firstError = "a tile has more polygons than its references allow";
      continue;
    }
    if (dtStatusSucceed(mesh->addTile(t.data.get(), t.size, DT_TILE_FREE_DATA, 0, nullptr))) {
      t.data.release();  // the navmesh owns it now
      ++result.tiles;
      result.polys += t.polys;
    }
  }
  std::string notes = st.notes;
  if (!firstError.empty()) notes += "some tiles failed (" + firstError + "); ";
  if (result.tiles == 0) return done(notes + "nothing walkable came out of the bake");
  auto baked = std::make_unique<NavMesh>(std::move(mesh));
  if (baked->valid()) result.mesh = std::move(baked);
  else notes += "navmesh queries could not be set up; ";
  return done(notes);
}

NavBakeResult NavMeshBaker::Bake(const NavGeometry& geometry, const NavBakeSettings& settings,
                                 const std::function<void(float)>& report) {
  NavMeshBaker baker(geometry, settings);
  baker.BakeTiles(baker.tileCount(), true, report);
  return baker.Finish(report);
}

}  // namespace engine
