#include "engine/nav/NavMesh.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <recastnavigation/DetourCommon.h>

#include "engine/log/Log.h"

namespace engine {
namespace {
// A* node budget of the main-thread query: enough to search the whole city for an unreachable
// target and still return the best partial path.
constexpr int kQueryNodes = 16384;
// Longest polygon path one query returns; a longer one is cut (Path::truncated).
constexpr int kMaxPathPolys = 2048;
// Corner points StraightLength follows; a city path has far fewer.
constexpr int kStraightPoints = 256;
// Polygons one slide along the surface may cross; a frame's step crosses one or two.
constexpr int kMoveVisited = 16;
// Rounds of shortcutting a corridor along its straight line; a second finds what the first opened.
constexpr int kStraightenPasses = 2;
// Polygons round one corner point that join a sight line to the corridor.
constexpr int kGluePolys = 32;
// A move that ends between two tiles is made again this share of its length short of its end, or
// as far to either side; a move shorter than kStillMove is not made again.
constexpr float kSliverNudge = 0.01f;
constexpr float kStillMove = 1e-3f;
// A polygon whose corners lie within this height of each other counts as level.
constexpr float kLevelTolerance = 0.005f;
// Search boxes (half extents, metres) tried in turn when snapping a point onto the mesh.
constexpr float kSnapBoxes[][3] = {{1.0f, 2.0f, 1.0f},     {4.0f, 4.0f, 4.0f},
                                   {16.0f, 16.0f, 16.0f},  {64.0f, 64.0f, 64.0f},
                                   {512.0f, 256.0f, 512.0f}};

glm::vec3 ToVec(const float* p) { return {p[0], p[1], p[2]}; }

// Collects the polygon of one island nearest to a point, from the batches of a box query.
class NearestOnIslandQuery : public dtPolyQuery {
 public:
  NearestOnIslandQuery(const NavMesh& mesh, const dtNavMeshQuery& query, const float* centre, int island)
      : mesh_(mesh), query_(query), centre_(centre), island_(island) {}
  void process(const dtMeshTile*, dtPoly**, dtPolyRef* refs, int count) override {
    for (int i = 0; i < count; ++i) {
      if (mesh_.IslandOf(refs[i]) != island_) continue;
      float closest[3];
      if (dtStatusFailed(query_.closestPointOnPoly(refs[i], centre_, closest, nullptr))) continue;
      const float d = dtVdistSqr(centre_, closest);
      if (best.ref == 0 || d < bestDistance_) {
        bestDistance_ = d;
        best.ref = refs[i];
        best.position = ToVec(closest);
      }
    }
  }
  NavMesh::Point best;

 private:
  const NavMesh& mesh_;
  const dtNavMeshQuery& query_;
  const float* centre_;
  int island_;
  float bestDistance_ = 0.0f;
};
}  // namespace

NavMesh::NavMesh(nav_detail::NavMeshOwner mesh) : mesh_(std::move(mesh)) {
  filter_.setIncludeFlags(kWalkableFlag);
  filter_.setExcludeFlags(0);
  if (!mesh_) return;
  query_.reset(dtAllocNavMeshQuery());
  if (!query_ || dtStatusFailed(query_->init(mesh_.get(), kQueryNodes))) {
    DebugLog("Navigation: could not set up navmesh queries; agents stay idle");
    query_.reset();
  }
  straight_.resize(kStraightPoints * 3);
  straightRefs_.resize(kStraightPoints);
  sight_.resize(kMaxPathPolys);
  scratch_.resize(kMaxPathPolys);
  glue_.resize(kGluePolys);

  // Number the islands: a flood over the polygon links from each polygon not yet reached.
  const dtNavMesh& m = *mesh_;
  islands_.resize(static_cast<size_t>(m.getMaxTiles()));
  for (int t = 0; t < m.getMaxTiles(); ++t) {
    const dtMeshTile* tile = m.getTile(t);
    if (tile && tile->header) islands_[static_cast<size_t>(t)].assign(static_cast<size_t>(tile->header->polyCount), -1);
  }
  // Level polygons (nearly all of a city's) need no height query as walkers cross them.
  flatHeight_.resize(static_cast<size_t>(m.getMaxTiles()));
  for (int t = 0; t < m.getMaxTiles(); ++t) {
    const dtMeshTile* tile = m.getTile(t);
    if (!tile || !tile->header) continue;
    auto& heights = flatHeight_[static_cast<size_t>(t)];
    heights.assign(static_cast<size_t>(tile->header->polyCount), NAN);
    for (int p = 0; p < tile->header->polyCount; ++p) {
      const dtPoly& poly = tile->polys[p];
      if (poly.getType() != DT_POLYTYPE_GROUND) continue;
      float lo = INFINITY, hi = -INFINITY;
      for (int v = 0; v < poly.vertCount; ++v) {
        const float y = tile->verts[poly.verts[v] * 3 + 1];
        lo = std::min(lo, y);
        hi = std::max(hi, y);
      }
      if (tile->detailMeshes) {
        const dtPolyDetail& d = tile->detailMeshes[p];
        for (unsigned int v = 0; v < d.vertCount; ++v) {
          const float y = tile->detailVerts[(d.vertBase + v) * 3 + 1];
          lo = std::min(lo, y);
          hi = std::max(hi, y);
        }
      }
      if (hi - lo <= kLevelTolerance) heights[static_cast<size_t>(p)] = (lo + hi) * 0.5f;
    }
  }
  int next = 0;
  std::vector<dtPolyRef> open;
  for (int t = 0; t < m.getMaxTiles(); ++t) {
    const dtMeshTile* tile = m.getTile(t);
    if (!tile || !tile->header) continue;
    const dtPolyRef base = m.getPolyRefBase(tile);
    for (int p = 0; p < tile->header->polyCount; ++p) {
      if (islands_[static_cast<size_t>(t)][static_cast<size_t>(p)] >= 0) continue;
      const int island = next++;
      islands_[static_cast<size_t>(t)][static_cast<size_t>(p)] = island;
      open.assign(1, base | static_cast<dtPolyRef>(p));
      while (!open.empty()) {
        const dtPolyRef ref = open.back();
        open.pop_back();
        const dtMeshTile* at = nullptr;
        const dtPoly* poly = nullptr;
        m.getTileAndPolyByRefUnsafe(ref, &at, &poly);
        for (unsigned int k = poly->firstLink; k != DT_NULL_LINK; k = at->links[k].next) {
          const dtPolyRef n = at->links[k].ref;
          int& mark = islands_[m.decodePolyIdTile(n)][m.decodePolyIdPoly(n)];
          if (mark >= 0) continue;
          mark = island;
          open.push_back(n);
        }
      }
    }
  }
}

int NavMesh::IslandOf(dtPolyRef ref) const {
  if (!mesh_ || !ref) return -1;
  const unsigned int t = mesh_->decodePolyIdTile(ref);
  const unsigned int p = mesh_->decodePolyIdPoly(ref);
  if (t >= islands_.size() || p >= islands_[t].size()) return -1;
  return islands_[t][p];
}

NavMesh::Point NavMesh::NearestOnIsland(const glm::vec3& p, int island) const {
  if (!valid() || island < 0) return {};
  const float centre[3] = {p.x, p.y, p.z};
  for (const auto& box : kSnapBoxes) {
    NearestOnIslandQuery q(*this, *query_, centre, island);
    query_->queryPolygons(centre, box, &filter_, &q);
    if (q.best) return q.best;
  }
  return {};
}

int NavMesh::tileCount() const {
  if (!mesh_) return 0;
  int n = 0;
  const dtNavMesh& m = *mesh_;
  for (int i = 0; i < m.getMaxTiles(); ++i) {
    const dtMeshTile* t = m.getTile(i);
    if (t && t->header) ++n;
  }
  return n;
}

int NavMesh::polyCount() const {
  if (!mesh_) return 0;
  int n = 0;
  const dtNavMesh& m = *mesh_;
  for (int i = 0; i < m.getMaxTiles(); ++i) {
    const dtMeshTile* t = m.getTile(i);
    if (t && t->header) n += t->header->polyCount;
  }
  return n;
}

NavMesh::Point NavMesh::Nearest(const glm::vec3& p) const {
  Point out;
  if (!valid()) return out;
  const float centre[3] = {p.x, p.y, p.z};
  for (const auto& box : kSnapBoxes) {
    float nearest[3];
    dtPolyRef ref = 0;
    if (dtStatusSucceed(query_->findNearestPoly(centre, box, &filter_, &ref, nearest)) && ref) {
      out.ref = ref;
      out.position = ToVec(nearest);
      return out;
    }
  }
  return out;
}

bool NavMesh::FindPath(const Point& from, const Point& to, Path* out) const {
  if (!valid() || !from || !to || !out) return false;
  // A target on another island cannot be reached: head for the nearest point of our own
  // island instead (a search for the target itself would comb the whole island in vain).
  Point goal = to;
  const int island = IslandOf(from.ref);
  const bool cutOff = IslandOf(to.ref) != island;
  if (cutOff) goal = NearestOnIsland(to.position, island);
  if (!goal) return false;
  out->polys.resize(kMaxPathPolys);
  int count = 0;
  const float start[3] = {from.position.x, from.position.y, from.position.z};
  const float end[3] = {goal.position.x, goal.position.y, goal.position.z};
  const dtStatus status =
      query_->findPath(from.ref, goal.ref, start, end, &filter_, out->polys.data(), &count, kMaxPathPolys);
  if (dtStatusFailed(status) || count <= 0) {
    out->polys.clear();
    return false;
  }
  out->polys.resize(static_cast<size_t>(count));
  out->truncated = dtStatusDetail(status, DT_BUFFER_TOO_SMALL);
  const bool partial = dtStatusDetail(status, DT_PARTIAL_RESULT) && !out->truncated;
  out->reachesEnd = !cutOff && !partial;
  out->end = goal.position;
  out->endRef = goal.ref;
  if (partial) {
    out->endRef = out->polys.back();
    // The search ran out of room: walk to the point of the best polygon it found.
    float closest[3];
    if (dtStatusSucceed(query_->closestPointOnPoly(out->polys.back(), end, closest, nullptr))) {
      out->end = ToVec(closest);
    } else {
      out->end = from.position;
    }
  }
  if (!out->truncated) Straighten(from, out);
  return true;
}

// A* measures its way between the midpoints of polygon edges, so through long thin polygons it
// can choose a corridor whose straight line bends round corners that a walker could cut. Where
// a corner of the line sees a later one across the mesh, the polygons under that sight line
// replace the corridor between them; the line through the new corridor is never longer.
void NavMesh::Straighten(const Point& from, Path* path) const {
  const float start[3] = {from.position.x, from.position.y, from.position.z};
  const float end[3] = {path->end.x, path->end.y, path->end.z};
  for (int pass = 0; pass < kStraightenPasses; ++pass) {
    const std::vector<dtPolyRef>& polys = path->polys;
    const int count = static_cast<int>(polys.size());
    int points = 0;
    const dtStatus status = query_->findStraightPath(start, end, polys.data(), count, straight_.data(), nullptr,
                                                     straightRefs_.data(), &points, kStraightPoints);
    if (dtStatusFailed(status) || dtStatusDetail(status, DT_BUFFER_TOO_SMALL) || points < 3) return;
    const auto corner = [&](int i) { return &straight_[static_cast<size_t>(i) * 3]; };
    // Where in the corridor each corner lies: the polygon the line enters there (the end's is the last).
    cornerAt_.assign(static_cast<size_t>(points), count - 1);
    for (int i = 0, k = 0; i < points - 1; ++i) {
      while (k < count && polys[static_cast<size_t>(k)] != straightRefs_[static_cast<size_t>(i)]) ++k;
      if (k == count) return;
      cornerAt_[static_cast<size_t>(i)] = k;
    }
    float length = 0.0f;
    for (int i = 1; i < points; ++i) length += dtVdist2D(corner(i - 1), corner(i));

    corridor_.clear();
    float shortened = 0.0f;
    for (int anchor = 0; anchor < points - 1;) {
      const int at = cornerAt_[static_cast<size_t>(anchor)];
      // The furthest corner in sight, and the polygons on the way there.
      int reach = anchor + 1;
      int crossed = 0;
      for (int j = anchor + 2; j < points; ++j) {
        float t = 0.0f;
        float normal[3];
        int n = 0;
        if (dtStatusFailed(query_->raycast(polys[static_cast<size_t>(at)], corner(anchor), corner(j), &filter_, &t,
                                           normal, sight_.data(), &n, kMaxPathPolys)) ||
            t < 1.0f || n <= 0 || n >= kMaxPathPolys) {
          break;
        }
        // The sight line ends beside the corner's own polygon, round the corner point: join them.
        const dtPolyRef target = polys[static_cast<size_t>(cornerAt_[static_cast<size_t>(j)])];
        int joined = 0;
        if (sight_[static_cast<size_t>(n - 1)] != target) {
          const dtStatus glue = query_->findPath(sight_[static_cast<size_t>(n - 1)], target, corner(j), corner(j),
                                                 &filter_, glue_.data(), &joined, kGluePolys);
          if (dtStatusFailed(glue) || dtStatusDetail(glue, DT_PARTIAL_RESULT) || joined <= 0 ||
              glue_[static_cast<size_t>(joined - 1)] != target || n + joined - 1 > kMaxPathPolys) {
            break;
          }
        }
        std::copy(sight_.begin(), sight_.begin() + n, scratch_.begin());
        if (joined > 1) std::copy(glue_.begin() + 1, glue_.begin() + joined, scratch_.begin() + n);
        crossed = n + std::max(joined - 1, 0);
        reach = j;
      }
      const size_t first = corridor_.empty() ? 0 : 1;  // the joint polygon is there already
      if (crossed > 0) {
        corridor_.insert(corridor_.end(), scratch_.begin() + static_cast<std::ptrdiff_t>(first),
                         scratch_.begin() + crossed);
      } else {
        corridor_.insert(corridor_.end(), polys.begin() + at + static_cast<std::ptrdiff_t>(first),
                         polys.begin() + cornerAt_[static_cast<size_t>(reach)] + 1);
      }
      shortened += dtVdist2D(corner(anchor), corner(reach));
      anchor = reach;
    }
    if (corridor_.size() > kMaxPathPolys || shortened >= length - 1e-3f) return;
    path->polys.assign(corridor_.begin(), corridor_.end());
  }
}

bool NavMesh::StraightCorners(const glm::vec3& from, const glm::vec3& to, const dtPolyRef* polys, int count,
                              std::vector<glm::vec3>* corners) const {
  corners->clear();
  if (!valid() || !polys || count <= 0) return false;
  const float start[3] = {from.x, from.y, from.z};
  const float target[3] = {to.x, to.y, to.z};
  int points = 0;
  const dtStatus status = query_->findStraightPath(start, target, polys, count, straight_.data(), nullptr,
                                                   nullptr, &points, kStraightPoints);
  if (dtStatusFailed(status) || points <= 0) return false;
  for (int i = 0; i < points; ++i) {
    const glm::vec3 p = ToVec(&straight_[static_cast<size_t>(i) * 3]);
    // Detour starts the line at `from`; the walk needs only what lies ahead.
    if (i == 0 && glm::distance(p, from) < 1e-4f) continue;
    corners->push_back(p);
  }
  if (dtStatusDetail(status, DT_BUFFER_TOO_SMALL)) return false;
  return polys[count - 1] != 0 && !corners->empty() && glm::distance(corners->back(), to) < 1e-3f;
}

float NavMesh::StraightLength(const glm::vec3& from, const glm::vec3& to, const dtPolyRef* polys, int count,
                              glm::vec3* lineEnd) const {
  if (lineEnd) *lineEnd = from;
  if (!valid() || !polys || count <= 0) return 0.0f;
  const float start[3] = {from.x, from.y, from.z};
  const float target[3] = {to.x, to.y, to.z};
  int points = 0;
  const dtStatus status = query_->findStraightPath(start, target, polys, count, straight_.data(), nullptr,
                                                   nullptr, &points, kStraightPoints);
  if (dtStatusFailed(status) || points <= 0) return 0.0f;
  float total = 0.0f;
  glm::vec3 at = from;
  for (int i = 0; i < points; ++i) {
    const glm::vec3 p = ToVec(&straight_[static_cast<size_t>(i) * 3]);
    total += glm::distance(at, p);
    at = p;
  }
  // A path of more corners than the buffer holds: the rest counts as a straight line.
  if (dtStatusDetail(status, DT_BUFFER_TOO_SMALL)) {
    total += glm::distance(at, to);
    at = to;
  }
  if (lineEnd) *lineEnd = at;
  return total;
}

NavMesh::Point NavMesh::MoveAlong(const Point& from, const glm::vec3& to) const {
  if (!valid() || !from) return from;
  const float start[3] = {from.position.x, from.position.y, from.position.z};
  float result[3];
  dtPolyRef visited[kMoveVisited];
  int nvisited = 0;
  // Two tiles round the corners of the seam between them each on their own, which can leave a
  // sliver a few millionths of a metre wide between them. A point in it lies in no polygon, and a
  // move that ends there goes nowhere (frame after frame, the same step) or slides far along the
  // seam. Such a move is made again ending a hair short, or a hair to either side for a move along
  // the seam. No true slide goes further than the move itself.
  const glm::vec3 way = to - from.position;
  const float reach = way.x * way.x + way.z * way.z;
  const glm::vec3 side = glm::vec3(-way.z, 0.0f, way.x) * kSliverNudge;
  const glm::vec3 ends[] = {to, from.position + way * (1.0f - kSliverNudge), to + side, to - side};
  for (const glm::vec3& e : ends) {
    const float end[3] = {e.x, e.y, e.z};
    if (dtStatusFailed(query_->moveAlongSurface(from.ref, start, end, &filter_, result, visited, &nvisited,
                                                kMoveVisited)) ||
        nvisited <= 0) {
      return from;
    }
    if (reach < kStillMove * kStillMove) break;
    const float dx = result[0] - start[0], dz = result[2] - start[2];
    const float moved = dx * dx + dz * dz;
    if (moved > 0.0f && moved <= reach * (1.0f + kSliverNudge)) break;
  }
  Point out{visited[nvisited - 1], ToVec(result)};
  const unsigned int t = mesh_->decodePolyIdTile(out.ref);
  const unsigned int p = mesh_->decodePolyIdPoly(out.ref);
  if (t < flatHeight_.size() && p < flatHeight_[t].size() && !std::isnan(flatHeight_[t][p])) {
    out.position.y = flatHeight_[t][p];
    return out;
  }
  float h = 0.0f;
  if (dtStatusSucceed(query_->getPolyHeight(out.ref, result, &h))) out.position.y = h;
  return out;
}

bool NavMesh::InSight(const Point& from, const glm::vec3& to) const {
  if (!valid() || !from) return false;
  const float start[3] = {from.position.x, from.position.y, from.position.z};
  const float end[3] = {to.x, to.y, to.z};
  float t = 0.0f;
  float normal[3];
  dtPolyRef visited[kMoveVisited];
  int nvisited = 0;
  if (dtStatusFailed(query_->raycast(from.ref, start, end, &filter_, &t, normal, visited, &nvisited, kMoveVisited))) {
    return false;
  }
  return t >= 1.0f;  // FLT_MAX: no wall on the way
}

}  // namespace engine
