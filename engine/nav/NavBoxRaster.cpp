#include "engine/nav/NavBoxRaster.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace engine::nav_detail {
namespace {

// Corners of each face of a box (corner bits: 1 = +x, 2 = +y, 4 = +z), in cyclic order.
constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                              {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
// The first triangle of a face: a side (-x), the bottom (-y) and the top (+y).
constexpr int kSideTriangle = 0 * 2;
constexpr int kBottomFaceTriangle = 2 * 2;
constexpr int kTopFaceTriangle = 3 * 2;

}  // namespace

BoxMesh MakeBoxMesh(const NavBox& box) {
  BoxMesh m{};
  m.min = box.min();
  m.max = box.max();
  glm::vec3 centre(0.0f);
  for (size_t i = 0; i < 8; ++i) {
    centre += box.corners[i] * 0.125f;
    m.verts[i * 3 + 0] = box.corners[i].x;
    m.verts[i * 3 + 1] = box.corners[i].y;
    m.verts[i * 3 + 2] = box.corners[i].z;
  }
  // Recast reads a triangle's up side from its winding; wind every face outward, whatever the
  // object's transform did (a mirror flips it).
  int t = 0;
  for (const auto& f : kFaces) {
    glm::vec3 faceCentre(0.0f);
    for (int c : f) faceCentre += box.corners[static_cast<size_t>(c)] * 0.25f;
    const int tri[2][3] = {{f[0], f[1], f[2]}, {f[0], f[2], f[3]}};
    for (const auto& tr : tri) {
      const glm::vec3& a = box.corners[static_cast<size_t>(tr[0])];
      const glm::vec3& b = box.corners[static_cast<size_t>(tr[1])];
      const glm::vec3& c = box.corners[static_cast<size_t>(tr[2])];
      const bool outward = glm::dot(glm::cross(b - a, c - a), faceCentre - centre) >= 0.0f;
      m.tris[t * 3 + 0] = tr[0];
      m.tris[t * 3 + 1] = outward ? tr[1] : tr[2];
      m.tris[t * 3 + 2] = outward ? tr[2] : tr[1];
      ++t;
    }
  }
  return m;
}

bool LayLevelBox(rcContext* ctx, const BoxMesh& b, rcHeightfield& hf, int flagMergeThr) {
  for (int i = 0; i < 8; ++i) {
    const float* v = &b.verts[i * 3];
    if ((v[0] != b.min.x && v[0] != b.max.x) || (v[1] != b.min.y && v[1] != b.max.y) ||
        (v[2] != b.min.z && v[2] != b.max.z)) {
      return false;  // turned or slanted
    }
  }
  const float by = hf.bmax[1] - hf.bmin[1];
  const float bottom = b.min.y - hf.bmin[1], top = b.max.y - hf.bmin[1];
  if (top < 0.0f || bottom > by) return true;  // wholly below or above: nothing to lay
  if (bottom < 0.0f || top > by) return false;  // the rasteriser drops the face outside

  // The cells the footprint reaches along one axis (an edge on a cell's side counting), and the
  // cell each of its two sides stands in, when that side is inside the field.
  struct Range {
    int first, last, sideLo, sideHi;
  };
  auto range = [&](float lo, float hi, int axis, int count) {
    const float origin = hf.bmin[axis];
    const auto cell = [&](float v) { return std::clamp(static_cast<int>((v - origin) * (1.0f / hf.cs)), 0, count - 1); };
    Range r{std::max(0, static_cast<int>(std::floor((lo - origin) / hf.cs))),
            std::min(count - 1, static_cast<int>(std::floor((hi - origin) / hf.cs))), -1, -1};
    if (r.first <= r.last && !(lo <= origin + static_cast<float>(r.first + 1) * hf.cs)) ++r.first;
    if (r.first <= r.last && !(hi >= origin + static_cast<float>(r.last) * hf.cs)) --r.last;
    if (lo >= origin && lo <= hf.bmax[axis]) r.sideLo = cell(lo);
    if (hi >= origin && hi <= hf.bmax[axis]) r.sideHi = cell(hi);
    return r;
  };
  const Range xs = range(b.min.x, b.max.x, 0, hf.width);
  const Range zs = range(b.min.z, b.max.z, 2, hf.height);

  // Each level face leaves the span the rasteriser snaps a level triangle to: down to its cell,
  // and up to the next at least; a side leaves one from the bottom's cell to the top's.
  const float ich = 1.0f / hf.ch;
  struct Snap {
    unsigned short lo, hi;
  };
  const auto level = [&](float y) {
    const int lo = rcClamp(static_cast<int>(std::floor(y * ich)), 0, RC_SPAN_MAX_HEIGHT);
    return Snap{static_cast<unsigned short>(lo),
                static_cast<unsigned short>(rcClamp(static_cast<int>(std::ceil(y * ich)), lo + 1, RC_SPAN_MAX_HEIGHT))};
  };
  const Snap under = level(bottom), over = level(top);
  const Snap side{under.lo, static_cast<unsigned short>(rcClamp(static_cast<int>(std::ceil(top * ich)), under.lo + 1,
                                                                RC_SPAN_MAX_HEIGHT))};
  const unsigned char sideArea = b.areas[kSideTriangle], bottomArea = b.areas[kBottomFaceTriangle],
                      topArea = b.areas[kTopFaceTriangle];
  for (int z = zs.first; z <= zs.last; ++z) {
    const bool zSide = z == zs.sideLo || z == zs.sideHi;
    for (int x = xs.first; x <= xs.last; ++x) {
      // In the rasteriser's order: the sides along x, the bottom, the top, the sides along z.
      const bool xSide = x == xs.sideLo || x == xs.sideHi;
      bool ok = !xSide || rcAddSpan(ctx, hf, x, z, side.lo, side.hi, sideArea, flagMergeThr);
      ok = ok && rcAddSpan(ctx, hf, x, z, under.lo, under.hi, bottomArea, flagMergeThr);
      ok = ok && rcAddSpan(ctx, hf, x, z, over.lo, over.hi, topArea, flagMergeThr);
      ok = ok && (!zSide || rcAddSpan(ctx, hf, x, z, side.lo, side.hi, sideArea, flagMergeThr));
      if (!ok) return true;  // out of memory, said in the log
    }
  }
  return true;
}

}  // namespace engine::nav_detail
