#include "scenes/CityEdge.h"

#include <array>
#include <cmath>
#include <random>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sight.h"
#include "scenes/Parts.h"
#include "scenes/Props.h"

namespace scenes {
namespace {
using engine::Mesh;
using glm::vec3;
using glm::vec4;

constexpr uint32_t kLayoutSeed = 20261223;  // the same surroundings in every mission
// How far out the surroundings go: past what the camera sees from the wall, into the fog. Every
// piece is an object that each frame's walks over the scene visit, so they are few and large.
constexpr float kReach = 160.0f;
// The wall: a stone parapet under a railing, solid up to well over the rig.
constexpr float kWallThickness = 2.0f;
constexpr float kParapetHeight = 1.2f;
constexpr float kRailHeight = 2.1f;
constexpr float kSolidHeight = 3.0f;
constexpr float kPostSpacing = 8.0f;
// The town outside: a ring road first, then blocks.
constexpr float kRingRoad = 8.0f;
constexpr float kBlockPitch = 44.0f;
constexpr float kStreet = 12.0f;

constexpr vec4 kStone{0.78f, 0.74f, 0.68f, 1};
constexpr vec4 kRail{0.2f, 0.24f, 0.3f, 1};
constexpr vec4 kWater{0.1f, 0.36f, 0.5f, 1};
constexpr vec4 kFoam{0.85f, 0.93f, 0.98f, 1};
constexpr vec4 kLawn{0.47f, 0.76f, 0.38f, 1};
constexpr vec4 kPath{0.86f, 0.78f, 0.6f, 1};
constexpr vec4 kPond{0.3f, 0.6f, 0.85f, 1};
constexpr vec4 kPavement{0.8f, 0.78f, 0.74f, 1};
constexpr std::array<vec4, 6> kFacades{{
    {0.96f, 0.8f, 0.55f, 1}, {0.93f, 0.62f, 0.52f, 1}, {0.74f, 0.88f, 0.64f, 1},
    {0.97f, 0.93f, 0.84f, 1}, {0.84f, 0.72f, 0.93f, 1}, {0.96f, 0.7f, 0.38f, 1},
}};

engine::Object& Box(engine::Object& parent, const char* name, vec3 centre, vec3 size, vec4 colour) {
  return MeshPart(parent, name, Mesh::Box(), colour, centre, size);
}

// One side of the wall from a to b (on the ground, along x or z), its inner face on the bounds.
void WallSide(engine::Object& edge, vec3 a, vec3 b, vec3 outward) {
  const vec3 along = b - a;
  const float length = glm::length(along);
  const bool alongX = std::abs(along.x) > std::abs(along.z);
  const vec3 mid = (a + b) * 0.5f + outward * (kWallThickness * 0.5f);
  const vec3 size = alongX ? vec3(length + 2 * kWallThickness, 0, kWallThickness)
                           : vec3(kWallThickness, 0, length + 2 * kWallThickness);
  engine::Object& side = edge.scene().CreateObject("EdgeWall", &edge);
  side.transform().setLocalPosition(mid);
  auto& solid = side.AddComponent<engine::BoxCollider>();
  solid.center = {0, kSolidHeight / 2, 0};
  solid.size = {size.x, kSolidHeight, size.z};
  solid.isStatic = true;
  Box(side, "Parapet", {0, kParapetHeight / 2, 0}, {size.x, kParapetHeight, size.z}, kStone);
  Box(side, "Coping", {0, kParapetHeight + 0.06f, 0}, {size.x + 0.2f, 0.12f, size.z + 0.2f}, kStone * 0.92f);
  Box(side, "Rail", {0, kRailHeight, 0}, {alongX ? size.x : 0.1f, 0.1f, alongX ? 0.1f : size.z}, kRail);
  const int posts = static_cast<int>(length / kPostSpacing);
  for (int i = 0; i <= posts; ++i) {
    const float u = -length / 2 + length * static_cast<float>(i) / static_cast<float>(std::max(posts, 1));
    const vec3 at = alongX ? vec3(u, (kParapetHeight + kRailHeight) / 2, 0) : vec3(0, (kParapetHeight + kRailHeight) / 2, u);
    Box(side, "Post", at, {0.09f, kRailHeight - kParapetHeight, 0.09f}, kRail);
  }
}

// Blocks of houses over the rectangle lo..hi (x and z), visual only: nobody walks there.
void Town(engine::Object& edge, const char* name, vec3 lo, vec3 hi, std::mt19937& rng) {
  const auto unit = [&rng] { return engine::Random::UniformFromBits(rng(), 0.0f, 1.0f); };
  engine::Object& town = edge.scene().CreateObject(name, &edge);
  for (float x = lo.x; x + kBlockPitch <= hi.x + 0.1f; x += kBlockPitch) {
    for (float z = lo.z; z + kBlockPitch <= hi.z + 0.1f; z += kBlockPitch) {
      const float w = kBlockPitch - kStreet;
      const vec3 c(x + kBlockPitch / 2, 0, z + kBlockPitch / 2);
      Box(town, "Pavement", c + vec3(0, 0.08f, 0), {w, 0.16f, w}, kPavement);
      const int count = 2 + static_cast<int>(unit() * 2.0f);
      const float slot = (w - 3.0f) / static_cast<float>(count);
      for (int i = 0; i < count; ++i) {
        const float bw = slot - 1.2f, bd = (w - 3.0f) * (0.6f + unit() * 0.35f);
        const float bh = 7.0f + unit() * 15.0f;
        engine::Object& b =
            BuildBuilding(town, c + vec3(-(w - 3.0f) / 2 + slot * (static_cast<float>(i) + 0.5f), 0.16f, 0),
                          {.size = {bw, bh, bd}, .facade = kFacades[rng() % kFacades.size()], .solid = false});
        b.AddComponent<engine::SeeThrough>(vec3(0, bh / 2, 0), vec3(bw, bh, bd));
      }
    }
  }
}
}  // namespace

engine::Object& BuildCityEdge(engine::Scene& scene, const CityBounds& k) {
  std::mt19937 rng(kLayoutSeed);
  const auto unit = [&rng] { return engine::Random::UniformFromBits(rng(), 0.0f, 1.0f); };
  engine::Object& edge = scene.CreateObject("CityEdge");

  // The wall round the town, inner faces on the bounds.
  WallSide(edge, {k.minX, 0, k.maxZ}, {k.maxX, 0, k.maxZ}, {0, 0, 1});
  WallSide(edge, {k.minX, 0, k.minZ}, {k.maxX, 0, k.minZ}, {0, 0, -1});
  WallSide(edge, {k.minX, 0, k.minZ}, {k.minX, 0, k.maxZ}, {-1, 0, 0});
  WallSide(edge, {k.maxX, 0, k.minZ}, {k.maxX, 0, k.maxZ}, {1, 0, 0});

  const float west = k.minX - kReach, east = k.maxX + kReach, south = k.minZ - kReach, north = k.maxZ + kReach;
  const float wall = kWallThickness;

  // Streets under the town outside, east and south of the wall: only there, for every layer of
  // ground under another costs the rasteriser its pixels again wherever it is in view.
  const vec4 street{0.32f, 0.33f, 0.37f, 1};
  Box(edge, "OuterGround", {(k.maxX + wall + east) / 2, -0.12f, (k.minZ - wall + k.maxZ + wall) / 2},
      {east - k.maxX - wall, 0.2f, k.maxZ - k.minZ + 2 * wall}, street);
  Box(edge, "OuterGround", {(k.minX - wall + east) / 2, -0.12f, (south + k.minZ - wall) / 2},
      {east - k.minX + wall, 0.2f, k.minZ - wall - south}, street);

  // North: the harbour, from the quay out to the fog, with a few moored boats.
  Box(edge, "Harbour", {(west + east) / 2, 0.01f, (k.maxZ + wall + north) / 2},
      {east - west, 0.02f, north - k.maxZ - wall}, kWater);
  Box(edge, "QuayFoam", {(west + east) / 2, 0.03f, k.maxZ + wall + 0.6f}, {east - west, 0.02f, 1.2f}, kFoam);
  // Ripples: short pale streaks scattered over the water.
  for (int i = 0; i < 60; ++i) {
    const float z = k.maxZ + wall + 6.0f + unit() * (north - k.maxZ - 10.0f);  // z drawn first, as always
    const vec3 at(west + unit() * (east - west), 0.03f, z);
    Box(edge, "Ripple", at, {2.0f + unit() * 4.0f, 0.02f, 0.25f}, {0.3f, 0.55f, 0.68f, 1});
  }
  // A jetty every so often, with boats moored along it.
  for (float x = k.minX + 20.0f; x < k.maxX; x += 45.0f) {
    Box(edge, "Jetty", {x, 0.35f, k.maxZ + wall + 12.0f}, {3.0f, 0.3f, 24.0f}, {0.62f, 0.48f, 0.32f, 1});
  }
  for (int i = 0; i < 14; ++i) {
    engine::Object& boat = scene.CreateObject("Boat", &edge);
    const float jetty = k.minX + 20.0f + 45.0f * static_cast<float>(i / 2);
    boat.transform().setLocalPosition({jetty + (i % 2 ? 5.5f : -5.5f), 0, k.maxZ + wall + 8.0f + unit() * 12.0f});
    boat.transform().setLocalEulerAngles({0, unit() * 40.0f - 20.0f, 0});
    const vec4 hull = i % 2 ? vec4(0.95f, 0.95f, 0.92f, 1) : vec4(0.85f, 0.3f, 0.25f, 1);
    Box(boat, "Hull", {0, 0.5f, 0}, {3.0f, 1.0f, 8.0f}, hull);
    Box(boat, "Cabin", {0, 1.5f, -1.0f}, {2.2f, 1.2f, 3.0f}, {0.98f, 0.97f, 0.9f, 1});
  }

  // West: the park, lawns and paths, trees and a pond.
  engine::Object& park = scene.CreateObject("Park", &edge);
  Box(park, "ParkLawn", {(west + k.minX - wall) / 2, 0.02f, (south + k.maxZ) / 2},
      {k.minX - wall - west, 0.04f, k.maxZ - south}, kLawn);
  Box(park, "ParkPath", {(west + k.minX - wall) / 2, 0.05f, (k.minZ + k.maxZ) / 2}, {k.minX - wall - west, 0.03f, 4.0f}, kPath);
  Box(park, "ParkPath", {k.minX - 40.0f, 0.05f, (south + k.maxZ) / 2}, {4.0f, 0.03f, k.maxZ - south}, kPath);
  MeshPart(park, "Pond", Mesh::Cylinder(), kPond, {k.minX - 80.0f, 0.06f, k.minZ + 60.0f}, {36.0f, 0.02f, 24.0f});
  for (int i = 0; i < 60; ++i) {
    const float z = south + unit() * (k.maxZ - south);  // z drawn first, as always
    const vec3 at(west + 10.0f + unit() * (k.minX - wall - west - 16.0f), 0.04f, z);
    if (std::abs(at.z - (k.minZ + k.maxZ) / 2) < 4.0f || std::abs(at.x - (k.minX - 40.0f)) < 4.0f) continue;
    if (glm::length(glm::vec2(at.x - (k.minX - 80.0f), (at.z - (k.minZ + 60.0f)) * 1.5f)) < 22.0f) continue;
    BuildTree(park, at, {.scale = 0.9f + unit() * 0.6f, .obstacle = false});
  }

  // East and south: more of the town, past a ring road along the wall.
  Town(edge, "EastTown", {k.maxX + wall + kRingRoad, 0, south}, {east, 0, k.maxZ}, rng);
  Town(edge, "SouthTown", {k.minX, 0, south}, {k.maxX + wall + kRingRoad, 0, k.minZ - wall - kRingRoad}, rng);
  return edge;
}

void MarkBuildingsSeeThrough(engine::Object& root) {
  if (root.name() == "Building" && !root.GetComponent<engine::SeeThrough>()) {
    if (const auto* solid = root.GetComponent<engine::BoxCollider>()) root.AddComponent<engine::SeeThrough>(solid->center, solid->size);
  }
  for (const auto& c : root.children()) MarkBuildingsSeeThrough(*c);
}

}  // namespace scenes
