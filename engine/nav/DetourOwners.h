// Owners for the C-style handles of Recast and Detour: each alloc is paired with its free in one
// place, so no raw handle outlives an early return. Internal to engine/nav.
#pragma once

#include <memory>

#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

namespace engine::nav_detail {

template <class T, void (*Free)(T*)>
struct FreeWith {
  void operator()(T* p) const {
    if (p) Free(p);
  }
};

using NavMeshOwner = std::unique_ptr<dtNavMesh, FreeWith<dtNavMesh, dtFreeNavMesh>>;
using NavQueryOwner = std::unique_ptr<dtNavMeshQuery, FreeWith<dtNavMeshQuery, dtFreeNavMeshQuery>>;
using CrowdOwner = std::unique_ptr<dtCrowd, FreeWith<dtCrowd, dtFreeCrowd>>;

using HeightfieldOwner = std::unique_ptr<rcHeightfield, FreeWith<rcHeightfield, rcFreeHeightField>>;
using CompactOwner =
    std::unique_ptr<rcCompactHeightfield, FreeWith<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContourSetOwner = std::unique_ptr<rcContourSet, FreeWith<rcContourSet, rcFreeContourSet>>;
using PolyMeshOwner = std::unique_ptr<rcPolyMesh, FreeWith<rcPolyMesh, rcFreePolyMesh>>;
using PolyDetailOwner = std::unique_ptr<rcPolyMeshDetail, FreeWith<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

// Tile data made by dtCreateNavMeshData (dtAlloc'd); the navmesh takes it over on addTile.
inline void FreeTileData(unsigned char* p) { dtFree(p); }
using TileDataOwner = std::unique_ptr<unsigned char, FreeWith<unsigned char, FreeTileData>>;

}  // namespace engine::nav_detail
