#include "engine/nav/NavBoxRaster.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace engine::nav_detail {
namespace {

// Corners of each face of a box (corner bits: 1 = +x, 2 = +y, 4 = +z), in cyclic order.
constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                              {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
constexpr int kTopFaceTriangle = 3 * 2;  // the first triangle of the +y face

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

  // The cells the footprint reaches along one axis, an edge on a cell's side counting.
  const auto range = [&](float lo, float hi, int axis, int count, int* first, int* last) {
    const float origin = hf.bmin[axis];
    *first = std::max(0, static_cast<int>(std::floor((lo - origin) / hf.cs)));
    *last = std::min(count - 1, static_cast<int>(std::floor((hi - origin) / hf.cs)));
    if (*first <= *last && !(lo <= origin + static_cast<float>(*first + 1) * hf.cs)) ++*first;
    if (*first <= *last && !(hi >= origin + static_cast<float>(*last) * hf.cs)) --*last;
  };
  int x0 = 0, x1 = 0, z0 = 0, z1 = 0;
  range(b.min.x, b.max.x, 0, hf.width, &x0, &x1);
  range(b.min.z, b.max.z, 2, hf.height, &z0, &z1);

  // From the bottom face's span to the top face's, each snapped as the rasteriser snaps a level
  // triangle: down to its cell, and up to the next at least.
  const float ich = 1.0f / hf.ch;
  const int lo = rcClamp(static_cast<int>(std::floor(bottom * ich)), 0, RC_SPAN_MAX_HEIGHT);
  const int topCell = rcClamp(static_cast<int>(std::floor(top * ich)), 0, RC_SPAN_MAX_HEIGHT);
  const int hi = rcClamp(static_cast<int>(std::ceil(top * ich)), topCell + 1, RC_SPAN_MAX_HEIGHT);
  const unsigned char area = b.areas[kTopFaceTriangle];
  for (int z = z0; z <= z1; ++z) {
    for (int x = x0; x <= x1; ++x) {
      if (!rcAddSpan(ctx, hf, x, z, static_cast<unsigned short>(lo), static_cast<unsigned short>(hi), area, flagMergeThr)) {
        return true;  // out of memory, said in the log
      }
    }
  }
  return true;
}

}  // namespace engine::nav_detail
