/*
 * Assembles buildings, trees and street lamps from scaled primitive meshes. Each builder creates
 * one object under the caller's parent, places it at its foot point and hangs the parts on it in
 * local coordinates. Blocking is separate from looks: colliders and nav obstacles are added only
 * where the def or flag asks.
 */
#include "scenes/Props.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/nav/NavObstacle.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Mesh.h"
#include "scenes/Parts.h"

namespace scenes {
namespace {
using engine::Mesh;
using glm::vec3;
using glm::vec4;

constexpr vec4 kRoof{0.45f, 0.42f, 0.45f, 1};
constexpr vec4 kWindow{1.0f, 0.92f, 0.55f, 1};
constexpr vec4 kTrunk{0.5f, 0.34f, 0.2f, 1};
constexpr vec4 kCrown{0.27f, 0.62f, 0.3f, 1};
constexpr float kFloorHeight = 3.2f;
constexpr float kRoomWidth = 3.0f;

void Windows(engine::Object& b, vec3 size, const BuildingDef& def) {
  // Height 12 gives (12 - 1) / 3.2 = 3.4, so 3 floors with window centres at 2, 5.2 and 8.4; a low
  // wall still gets one.
  const int floors = std::max(1, static_cast<int>((size.y - 1.0f) / kFloorHeight));
  for (int face = 0; face < 4; ++face) {
    if (!(def.windowFaces & (1u << face))) continue;
    // Face indices follow the bits of BuildingFace: 0 and 1 are +z and -z, 2 and 3 are +x and -x.
    // Changing those values breaks the mapping here.
    const bool alongX = face < 2;
    const float sign = face % 2 == 0 ? 1.0f : -1.0f;
    const float width = alongX ? size.x : size.z;
    const int columns = std::max(1, static_cast<int>(width / kRoomWidth));
    for (int f = 0; f < floors; ++f) {
      for (int c = 0; c < columns; ++c) {
        // Called once per room on the chosen faces, so a callback that keeps state depends on this
        // loop order.
        if (def.lit && !def.lit()) continue;  // some rooms are dark
        // Centres each column in an equal share of the wall: width 10 has 3 columns, at -3.33, 0
        // and 3.33.
        const float u = (static_cast<float>(c) + 0.5f) / static_cast<float>(columns) * width - width / 2;
        const float y = 2.0f + static_cast<float>(f) * kFloorHeight;
        const vec3 at = alongX ? vec3(u, y, sign * (size.z / 2 + 0.05f)) : vec3(sign * (size.x / 2 + 0.05f), y, u);
        const vec3 dims = alongX ? vec3(1.3f, 1.5f, 0.1f) : vec3(0.1f, 1.5f, 1.3f);
        MeshPart(b, "Window", Mesh::Box(), kWindow, at, dims, true);
      }
    }
  }
}
}  // namespace

engine::Object& BuildBuilding(engine::Object& parent, vec3 base, const BuildingDef& def) {
  const vec3 size = def.size;
  engine::Object& b = parent.scene().CreateObject("Building", &parent);
  b.transform().setLocalPosition(base);
  MeshPart(b, "Walls", Mesh::Box(), def.facade, {0, size.y / 2, 0}, size);
  MeshPart(b, "Roof", Mesh::Box(), kRoof, {0, size.y + 0.15f, 0}, {size.x + 0.4f, 0.3f, size.z + 0.4f});
  // A building that is not solid gets no nav obstacle either, whatever `obstacle` says.
  if (def.solid) {
    auto& collider = b.AddComponent<engine::BoxCollider>();
    collider.center = {0, size.y / 2, 0};
    collider.size = size;
    collider.isStatic = true;
    if (def.obstacle) b.AddComponent<engine::NavObstacle>(vec3(0, size.y / 2, 0), size);
  }
  Windows(b, size, def);
  return b;
}

engine::Object& BuildTree(engine::Object& parent, vec3 at, const TreeDef& def) {
  const float s = def.scale;
  engine::Object& t = parent.scene().CreateObject("Tree", &parent);
  t.transform().setLocalPosition(at);
  MeshPart(t, "Trunk", Mesh::Box(), kTrunk, {0, 1.2f * s, 0}, vec3(0.4f, 2.4f, 0.4f) * s);
  MeshPart(t, "Crown", Mesh::Sphere(), kCrown, {0, 3.4f * s, 0}, vec3(2.6f, 2.8f, 2.6f) * s);
  if (def.obstacle) t.AddComponent<engine::NavObstacle>(vec3(0, 1.2f, 0), vec3(0.6f, 2.4f, 0.6f) * s);
  return t;
}

engine::Object& BuildLamp(engine::Object& parent, vec3 at, bool obstacle) {
  engine::Object& l = parent.scene().CreateObject("StreetLamp", &parent);
  l.transform().setLocalPosition(at);
  // Centred at half its height, the post stands on the foot point; the light overlaps its top
  // slightly.
  MeshPart(l, "Post", Mesh::Box(), {0.25f, 0.27f, 0.3f, 1}, {0, 2.2f, 0}, {0.18f, 4.4f, 0.18f});
  MeshPart(l, "Light", Mesh::Box(), {1.0f, 0.95f, 0.7f, 1}, {0, 4.5f, 0}, {0.6f, 0.35f, 0.6f}, true);
  if (obstacle) l.AddComponent<engine::NavObstacle>(vec3(0, 2.2f, 0), vec3(0.3f, 4.4f, 0.3f));
  return l;
}

}  // namespace scenes
