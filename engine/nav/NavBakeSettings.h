// How the navmesh is baked: the voxel grid and the agent it is cut for. Distances in metres.
#pragma once

#include <optional>

#include <glm/vec2.hpp>

namespace engine {

struct NavBakeSettings {
  // Voxel width on the ground plane. With 120-cell tiles a tile is 38.4 m wide, as it was at 0.3 m
  // and 128 cells, so the seams fall where they always have; the bake has an eighth fewer cells.
  float cellSize = 0.32f;
  float cellHeight = 0.1f;   // voxel height; also how closely the mesh follows the ground
  // The agent the walkable area is shrunk for: centres stay this far from every obstacle.
  float agentRadius = 0.5f;
  float agentHeight = 2.0f;  // clearance needed under anything overhead
  float agentMaxClimb = 0.4f;  // steps up to this height are walkable
  float maxSlopeDegrees = 45.0f;
  int tileCells = 120;       // tile edge in cells; tiles bake in parallel and report progress
  // A point (x, z) the tile grid passes through. Unset, the grid starts at the walkable area's
  // corner; set, the seams stay where they are when the walkable area's edge moves, and where
  // seams fall changes the paths a little everywhere.
  std::optional<glm::vec2> tileAnchor;
  int maxThreads = 8;        // worker threads for the tiles, at most one per core (the caller is one)
};

}  // namespace engine
