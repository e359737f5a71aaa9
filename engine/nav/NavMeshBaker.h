// The load-time half of navigation: bakes the scene's boxes into a tiled Detour navmesh with
// Recast. Runs during a background load, on its worker thread or in slices on the main thread;
// touches nothing but its inputs.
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

// One bake, in pieces: set up, then the tiles a few at a time (each independent of the others),
// then joined into the navmesh. However the tiles are spread over calls and threads, the same
// boxes and settings give the same mesh, byte for byte.
class NavMeshBaker {
 public:
  // Turns the boxes into Recast input and lays out the tile grid; little work next to a tile.
  NavMeshBaker(const NavGeometry& geometry, const NavBakeSettings& settings);
  ~NavMeshBaker();
  NavMeshBaker(const NavMeshBaker&) = delete;
  NavMeshBaker& operator=(const NavMeshBaker&) = delete;

  int tileCount() const;
  int tilesBaked() const;
  bool tilesDone() const { return tilesBaked() >= tileCount(); }
  // Bakes up to `count` of the tiles still to do and returns how many it baked. With `threads`,
  // on up to the settings' maxThreads threads (the calling one among them), else on the calling
  // thread alone. `report` gets the bake's progress in [0, 1), from the calling thread only.
  int BakeTiles(int count, bool threads, const std::function<void(float)>& report = {});
  // Joins the baked tiles into the navmesh (tiles not baked yet count as empty). Once.
  NavBakeResult Finish(const std::function<void(float)>& report = {});

  // The whole bake in one call, the tiles on up to the settings' maxThreads threads.
  static NavBakeResult Bake(const NavGeometry& geometry, const NavBakeSettings& settings,
                            const std::function<void(float)>& report = {});

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace engine
