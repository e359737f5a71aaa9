// Boxes as Recast sees them: a box's twelve triangles for the rasteriser, and a fast way to lay
// a level, axis-aligned box straight into a heightfield. Internal to engine/nav.
#pragma once

#include <vector>

#include <glm/vec3.hpp>
#include <recastnavigation/Recast.h>

#include "engine/nav/NavGeometry.h"

namespace engine::nav_detail {

// One box as Recast input: corners, outward-wound triangles with their areas, its bounds and
// (for obstacles) the convex outline of its footprint on the ground.
struct BoxMesh {
  float verts[8 * 3];
  int tris[12 * 3];
  unsigned char areas[12];
  glm::vec3 min, max;
  std::vector<float> footprint;  // (x, y, z) per outline corner
};

// The box's corners and triangles, every face wound outward; areas are left for the caller.
BoxMesh MakeBoxMesh(const NavBox& box);

// A level, axis-aligned box (the ground, a pavement, a building) laid straight into the
// heightfield as solid: one span from its bottom to its top, with its top face's area, in every
// column its footprint reaches into (an edge on a cell's side counting). The rasteriser, which
// clips each of the box's triangles against every cell they cross, leaves the same tops and
// bottoms, but hollow inside; once filtered the two are the same floors, except that a floor of
// another box inside a solid one is gone. False, with nothing laid, for a turned or slanted box
// and one reaching out of the field's heights: the rasteriser takes those.
bool LayLevelBox(rcContext* ctx, const BoxMesh& box, rcHeightfield& hf, int flagMergeThr);

}  // namespace engine::nav_detail
