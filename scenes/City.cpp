#include "scenes/City.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <string>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavSurface.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Mesh.h"
#include "scenes/Parts.h"
#include "scenes/Props.h"

namespace scenes {
namespace {
using engine::Mesh;
using glm::vec3;
using glm::vec4;

constexpr uint32_t kLayoutSeed = 20261222;  // the city looks the same in every mission
constexpr float kSidewalk = 2.5f;
constexpr float kGroundThickness = 1.0f;
constexpr float kToWall = 1.0f;  // from the city's edge to the wall round it (CityBounds)

constexpr std::array<vec4, 8> kFacades{{
    {0.98f, 0.82f, 0.55f, 1}, {0.95f, 0.6f, 0.5f, 1}, {0.6f, 0.8f, 0.95f, 1}, {0.75f, 0.9f, 0.65f, 1},
    {0.98f, 0.95f, 0.85f, 1}, {0.85f, 0.7f, 0.95f, 1}, {0.98f, 0.7f, 0.35f, 1}, {0.7f, 0.75f, 0.8f, 1},
}};
constexpr vec4 kAsphalt{0.32f, 0.33f, 0.37f, 1};
constexpr vec4 kPavement{0.82f, 0.8f, 0.76f, 1};
constexpr vec4 kGrass{0.47f, 0.76f, 0.38f, 1};
constexpr vec4 kStripe{0.98f, 0.97f, 0.9f, 1};

engine::Object& Box(engine::Scene&, engine::Object& parent, const char* name, vec3 centre, vec3 size, vec4 colour,
                    bool glows = false) {
  return MeshPart(parent, name, Mesh::Box(), colour, centre, size, glows);
}

}  // namespace

CityPoints BuildCity(engine::Scene& scene, const CityOptions& o) {
  std::mt19937 rng(kLayoutSeed);
  engine::Object& city = scene.CreateObject("City");

  // The ground: walkable everywhere between the buildings, solid under the rig.
  const vec3 centre((o.minX + o.maxX) / 2, -kGroundThickness / 2, (o.minZ + o.maxZ) / 2);
  const float margin = 30.0f;
  const vec3 extent(o.maxX - o.minX + 2 * margin, kGroundThickness, o.maxZ - o.minZ + 2 * margin);
  engine::Object& ground = Box(scene, city, "Ground", centre, extent, kAsphalt);
  auto& groundCollider = ground.AddComponent<engine::BoxCollider>();
  groundCollider.isStatic = true;
  // Walkable only inside the quay wall, whose inner faces stand kToWall out from the city's edge:
  // the ground beyond it is scenery, and baking it cost the first "Play" a quarter of its bake.
  const vec3 walkable(o.maxX - o.minX + 2 * kToWall, kGroundThickness, o.maxZ - o.minZ + 2 * kToWall);
  ground.AddComponent<engine::NavSurface>(vec3(0), walkable / extent);  // the unit box, scaled by the object
  // The navmesh's tiles keep to the grid they had when the whole ground was walkable, from its
  // corner: the missions were balanced on that mesh, and moving the seams moves every path a
  // little (the top grades' win rates by a seventh).
  scene.System<engine::NavWorld>().bakeSettings().tileAnchor = glm::vec2(o.minX - margin, o.minZ - margin);

  // Street lines (x = const and z = const), then the blocks between them.
  std::vector<float> xs, zs;
  for (float x = o.minX + 15; x <= o.maxX - 5; x += o.blockPitch) xs.push_back(x);
  for (float z = o.minZ + 13; z <= o.maxZ - 5; z += o.blockPitch) zs.push_back(z);
  for (float x : xs) {
    for (float z = o.minZ + 5; z < o.maxZ - 5; z += 6)
      Box(scene, city, "Stripe", {x, 0.02f, z}, {0.3f, 0.04f, 2.5f}, kStripe);
  }
  for (float z : zs) {
    for (float x = o.minX + 5; x < o.maxX - 5; x += 6)
      Box(scene, city, "Stripe", {x, 0.02f, z}, {2.5f, 0.04f, 0.3f}, kStripe);
  }

  const auto unit = [&rng] { return engine::Random::UniformFromBits(rng(), 0.0f, 1.0f); };
  const float half = o.streetWidth / 2;
  int blockNo = 0;
  for (size_t i = 0; i + 1 < xs.size(); ++i) {
    for (size_t j = 0; j + 1 < zs.size(); ++j, ++blockNo) {
      const float x0 = xs[i] + half, x1 = xs[i + 1] - half;
      const float z0 = zs[j] + half, z1 = zs[j + 1] - half;
      engine::Object& block = scene.CreateObject("Block" + std::to_string(blockNo), &city);
      const vec3 bc((x0 + x1) / 2, 0, (z0 + z1) / 2);
      block.transform().setLocalPosition(bc);
      const float w = x1 - x0, d = z1 - z0;
      Box(scene, block, "Pavement", {0, 0.08f, 0}, {w, 0.16f, d}, kPavement);
      // The middle of town, where a mission begins, is kept open; so is every fifth block. The
      // others hold two to four buildings.
      const bool downtown = std::abs(bc.x) < o.openSquare && std::abs(bc.z) < o.openSquare;
      if (downtown || blockNo % 5 == 2) {
        Box(scene, block, "Lawn", {0, 0.18f, 0}, {w - 2 * kSidewalk, 0.05f, d - 2 * kSidewalk}, kGrass);
        for (int t = 0; t < 5; ++t) {
          // Drawn in this order, the layout the city has always had.
          const float scale = 0.9f + unit() * 0.5f;
          const float tx = (unit() - 0.5f) * (w - 8);
          const float tz = (unit() - 0.5f) * (d - 8);
          BuildTree(block, {tx, 0.16f, tz}, {.scale = scale});
        }
        continue;
      }
      const float inner = w - 2 * kSidewalk;
      const float innerD = d - 2 * kSidewalk;
      const int count = 2 + static_cast<int>(unit() * 3.0f);
      const float slot = inner / static_cast<float>(count);
      for (int b = 0; b < count; ++b) {
        const float bw = slot - 1.5f;
        const float bd = innerD * (0.55f + unit() * 0.4f);
        const float bh = 6.0f + unit() * 16.0f;
        const float bx = -inner / 2 + slot * (static_cast<float>(b) + 0.5f);
        const float bz = (innerD - bd) / 2 * (unit() < 0.5f ? -1.0f : 1.0f);
        BuildBuilding(block, {bx, 0.16f, bz},
                      {.size = {bw, bh, bd},
                       .facade = kFacades[rng() % kFacades.size()],
                       .windowFaces = o.windows ? kEveryFace : 0u,
                       .lit = [&rng] { return engine::Random::UniformFromBits(rng(), 0.0f, 1.0f) >= 0.25f; }});
      }
      // Lamps at two corners of the pavement.
      BuildLamp(block, {-w / 2 + 0.8f, 0.16f, -d / 2 + 0.8f});
      BuildLamp(block, {w / 2 - 0.8f, 0.16f, d / 2 - 0.8f});
    }
  }

  // Points on the streets, all in the middle of town so that the bad guy, his bombs and the crowd
  // stay where the player can reach them: the crossings for comings-out, the crossings and the
  // middles of the streets between them for walks.
  CityPoints points;
  auto busy = [&](vec3 p) { return std::abs(p.x) <= o.busyHalfSize && std::abs(p.z) <= o.busyHalfSize; };
  for (size_t i = 0; i < xs.size(); ++i) {
    for (size_t j = 0; j < zs.size(); ++j) {
      const vec3 crossing(xs[i], 0, zs[j]);
      points.crossings.push_back(crossing);
      if (busy(crossing) && points.born.size() < 23) points.born.push_back(crossing);
      if (busy(crossing)) points.move.push_back(crossing);
      if (i + 1 < xs.size() && busy({(xs[i] + xs[i + 1]) / 2, 0, zs[j]})) points.move.push_back({(xs[i] + xs[i + 1]) / 2, 0, zs[j]});
      if (j + 1 < zs.size() && busy({xs[i], 0, (zs[j] + zs[j + 1]) / 2})) points.move.push_back({xs[i], 0, (zs[j] + zs[j + 1]) / 2});
    }
  }
  return points;
}

}  // namespace scenes
