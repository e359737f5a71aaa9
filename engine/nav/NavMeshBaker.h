// The load-time half of navigation: bakes the scene's boxes into a tiled Detour navmesh with
// Recast. Runs on a worker thread during a background load; touches nothing but its inputs.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/nav/NavBakeSettings.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMesh.h"

namespace engine {

struct NavBakeResult {
  std::unique_ptr<NavMesh> mesh;  // null when nothing walkable came out
  std::string error;              // why, when mesh is null (or what was skipped when it is not)
  int tiles = 0;
  int polys = 0;
};

class NavMeshBaker {
 public:
  // `report` gets the bake's progress in [0, 1], from the calling thread only.
  static NavBakeResult Bake(const NavGeometry& geometry, const NavBakeSettings& settings,
                            const std::function<void(float)>& report = {});
};

}  // namespace engine
