// A baked navmesh and the queries the agents need from it: the nearest point on the mesh, a path
// between two points, and the walking length of a corridor. Main thread only once baked.
#pragma once

#include <vector>

#include <glm/vec3.hpp>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include "engine/nav/DetourOwners.h"

namespace engine {

class NavMesh {
 public:
  // A point on the mesh and the polygon it lies on (ref 0: no mesh there).
  struct Point {
    dtPolyRef ref = 0;
    glm::vec3 position{0.0f};
    explicit operator bool() const { return ref != 0; }
  };
  struct Path {
    std::vector<dtPolyRef> polys;
    glm::vec3 end{0.0f};  // where the walk ends: the target, or the nearest reachable point
    dtPolyRef endRef = 0;  // the polygon of `end`
    bool reachesEnd = false;  // false: the target cannot be reached; `end` is the nearest point that can
    bool truncated = false;   // the polygon list stops short; `end` is still the target
  };

  explicit NavMesh(nav_detail::NavMeshOwner mesh);
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  bool valid() const { return mesh_ && query_; }
  dtNavMesh* detour() const { return mesh_.get(); }
  const dtQueryFilter& filter() const { return filter_; }
  int tileCount() const;
  int polyCount() const;

  // The nearest point on the mesh, searching ever wider boxes around `p`.
  Point Nearest(const glm::vec3& p) const;
  // Parts of the mesh that no path joins (a walled yard) are islands, numbered from 0.
  int IslandOf(dtPolyRef ref) const;
  // The nearest point of one island; none if it has no polygon within the widest search box.
  Point NearestOnIsland(const glm::vec3& p, int island) const;
  // The polygons from `from` toward `to`, or toward the nearest point to `to` that can be
  // reached from `from`; false if no path at all could be made.
  bool FindPath(const Point& from, const Point& to, Path* out) const;
  // Length of the shortest line from `from` to `to` through the corridor `polys`. When the
  // corridor stops short of `to`, the line ends on its last polygon; `lineEnd` gets that point.
  float StraightLength(const glm::vec3& from, const glm::vec3& to, const dtPolyRef* polys, int count,
                       glm::vec3* lineEnd = nullptr) const;
  // The corners of that line, `from` itself left out; the last one is `to` unless the corridor
  // stops short or has more corners than one query follows (then the result is false).
  bool StraightCorners(const glm::vec3& from, const glm::vec3& to, const dtPolyRef* polys, int count,
                       std::vector<glm::vec3>* corners) const;
  // Slides from `from` toward `to` along the mesh surface, stopping at walls: where it ends up
  // (on the ground) and on which polygon. `from` itself when the move cannot be made.
  Point MoveAlong(const Point& from, const glm::vec3& to) const;
  // True when a straight walk from `from` to `to` meets no wall.
  bool InSight(const Point& from, const glm::vec3& to) const;

  // Polygon flag carried by every walkable polygon (the query filters include it).
  static constexpr unsigned short kWalkableFlag = 1;

 private:
  void Straighten(const Point& from, Path* path) const;

  nav_detail::NavMeshOwner mesh_;
  nav_detail::NavQueryOwner query_;
  dtQueryFilter filter_;
  std::vector<std::vector<int>> islands_;  // island of each polygon, by tile index and polygon index
  std::vector<std::vector<float>> flatHeight_;  // a level polygon's height (NaN: not level), alike
  mutable std::vector<float> straight_;  // corner scratch for StraightLength
  // Scratch for Straighten.
  mutable std::vector<dtPolyRef> straightRefs_, sight_, scratch_, glue_, corridor_;
  mutable std::vector<int> cornerAt_;
};

}  // namespace engine
