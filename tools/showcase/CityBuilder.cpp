/*
 * Composes city scenery from plain shapes: a builder makes a root object and Part hangs scaled
 * meshes under it. BuildCity sets the order, laying the ground, then the streets through
 * BuildStreetGrid, then a block in each gap through BuildCityBlock, which places buildings, trees
 * and lamps. Chance comes from a state local to the builder and passed to Next by reference, so
 * one draw more or fewer shifts that builder's later draws. In 2D points, y holds world z.
 */
#include "tools/showcase/CityBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace showcase {
namespace {
using engine::Mesh;
using engine::MeshRenderer;
using engine::Object;
using glm::vec3;
using glm::vec4;

constexpr vec4 kAsphalt{0.33f, 0.35f, 0.4f, 1.0f};
constexpr vec4 kLaneWhite{0.95f, 0.95f, 0.9f, 1.0f};
constexpr vec4 kPavement{0.8f, 0.79f, 0.75f, 1.0f};
constexpr vec4 kLitWindow{1.0f, 0.88f, 0.45f, 1.0f};
constexpr vec4 kDarkWindow{0.3f, 0.38f, 0.52f, 1.0f};
constexpr vec4 kTrunk{0.52f, 0.34f, 0.2f, 1.0f};
constexpr vec4 kLampPole{0.25f, 0.27f, 0.32f, 1.0f};
constexpr vec4 kLampLight{1.0f, 0.95f, 0.7f, 1.0f};
constexpr float kFloorHeight = 3.2f;
constexpr float kWindowSpacing = 3.0f;
constexpr float kDashLength = 2.5f;
constexpr float kDashGap = 3.5f;

// A tiny deterministic generator, so that a city looks the same on every run.
uint32_t Next(uint32_t& s) {
  // The arithmetic wraps modulo 2^32. The low bits of such a generator repeat after very few
  // steps, so the lowest eight are dropped before callers take a remainder.
  s = s * 1664525u + 1013904223u;
  return s >> 8;
}
// Moves in 10000 steps and stops just short of hi: for 7 to 13, a remainder of 5000 gives 10.
float Range(uint32_t& s, float lo, float hi) { return lo + (hi - lo) * static_cast<float>(Next(s) % 10000) / 10000.0f; }

// Position and size are in the parent's space, so turning or scaling the root carries its parts
// along. The offsets used here treat a box or cylinder as one unit tall and centred on its origin.
Object& Part(Object& parent, const char* name, std::shared_ptr<const Mesh> mesh, vec4 colour, vec3 at, vec3 size,
             bool glows = false) {
  Object& o = parent.scene().CreateObject(name, &parent);
  o.transform().setLocalPosition(at);
  o.transform().setLocalScale(size);
  o.AddComponent<MeshRenderer>(std::move(mesh), colour, glows);
  return o;
}

vec4 Shade(vec4 c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }
}  // namespace

vec4 WallColour(uint32_t seed) {
  static constexpr std::array<vec4, 8> kWalls{{
      {0.96f, 0.55f, 0.45f, 1},
      {0.45f, 0.66f, 0.92f, 1},
      {0.98f, 0.82f, 0.42f, 1},
      {0.56f, 0.82f, 0.6f, 1},
      {0.86f, 0.62f, 0.88f, 1},
      {0.98f, 0.93f, 0.82f, 1},
      {0.5f, 0.82f, 0.85f, 1},
      {0.98f, 0.7f, 0.55f, 1},
  }};
  // The remainder keeps any seed in range: 10 picks entry 2.
  return kWalls[seed % kWalls.size()];
}

Object& BuildGround(engine::Scene& scene, glm::vec2 min, glm::vec2 max, vec4 colour) {
  Object& ground = scene.CreateObject("Ground");
  ground.transform().setPosition(vec3((min.x + max.x) * 0.5f, 0.0f, (min.y + max.y) * 0.5f));
  ground.transform().setLocalScale(vec3(max.x - min.x, 1.0f, max.y - min.y));
  ground.AddComponent<MeshRenderer>(Mesh::Plane(), colour);
  return ground;
}

Object& BuildRoad(engine::Scene& scene, glm::vec2 from, glm::vec2 to, float width) {
  Object& road = scene.CreateObject("Road");
  const glm::vec2 d = to - from;
  const float length = glm::length(d);
  road.transform().setPosition(vec3((from.x + to.x) * 0.5f, 0.0f, (from.y + to.y) * 0.5f));
  // With x passed first, atan2 measures from +z towards +x, so a road along +z gets 0 and one
  // along +x gets 90.
  road.transform().setLocalEulerAngles(vec3(0.0f, glm::degrees(std::atan2(d.x, d.y)), 0.0f));
  // The road's own +z runs along it.
  Part(road, "Asphalt", Mesh::Box(), kAsphalt, {0, 0.01f, 0}, {width, 0.02f, length});
  // Dashes start one gap in from the near end, and one that would touch the far end is left out. A
  // road 28 long has them starting at -10.5, -4.5, 1.5 and 7.5; one of 6 or shorter has none.
  for (float z = -length * 0.5f + kDashGap; z + kDashLength < length * 0.5f; z += kDashLength + kDashGap) {
    Part(road, "Dash", Mesh::Box(), kLaneWhite, {0, 0.025f, z + kDashLength * 0.5f}, {0.25f, 0.01f, kDashLength});
  }
  return road;
}

Object& BuildBuilding(engine::Scene& scene, vec3 at, vec3 size, vec4 wall, uint32_t seed) {
  Object& b = scene.CreateObject("Building");
  b.transform().setPosition(at);
  Part(b, "Walls", Mesh::Box(), wall, {0, size.y * 0.5f, 0}, size);
  Part(b, "Roof", Mesh::Box(), Shade(wall, 0.8f), {0, size.y + 0.15f, 0}, {size.x + 0.4f, 0.3f, size.z + 0.4f});
  uint32_t s = seed * 2654435761u + 1u;
  // A height of 22 gives six floors and one of 6 gives one; a lower building still gets a row of
  // windows.
  const int floors = std::max(1, static_cast<int>((size.y - 1.0f) / kFloorHeight));
  // Each side: its outward axis, the axis along it and its half-width.
  struct Side {
    vec3 out, along;
    float half, depth;
  };
  const std::array<Side, 4> sides{{{{0, 0, -1}, {1, 0, 0}, size.x * 0.5f, size.z * 0.5f},
                                   {{0, 0, 1}, {1, 0, 0}, size.x * 0.5f, size.z * 0.5f},
                                   {{-1, 0, 0}, {0, 0, 1}, size.z * 0.5f, size.x * 0.5f},
                                   {{1, 0, 0}, {0, 0, 1}, size.z * 0.5f, size.x * 0.5f}}};
  for (const Side& side : sides) {
    // A face 10 wide gets 3 columns with a span of 6, so their centres lie at -3, 0 and 3 from its
    // middle.
    const int columns = std::max(1, static_cast<int>((side.half * 2.0f - 1.0f) / kWindowSpacing));
    const float span = static_cast<float>(columns - 1) * kWindowSpacing;
    for (int f = 0; f < floors; ++f) {
      const float y = 1.9f + static_cast<float>(f) * kFloorHeight;
      for (int c = 0; c < columns; ++c) {
        const bool lit = Next(s) % 5 != 0;
        // The window is 0.06 thick with its centre 0.03 out, so its back is flush with the wall.
        // In the extent, abs keeps sizes positive where an axis is negative: the -x side gives
        // (0.06, 1.5, 1.3).
        const vec3 p = side.out * (side.depth + 0.03f) +
                       side.along * (-span * 0.5f + static_cast<float>(c) * kWindowSpacing) + vec3(0, y, 0);
        const vec3 extent = glm::abs(side.along) * 1.3f + vec3(0, 1.5f, 0) + glm::abs(side.out) * 0.06f;
        Part(b, "Window", Mesh::Box(), lit ? kLitWindow : kDarkWindow, p, extent, lit);
      }
    }
  }
  // A door on the front (-z) side.
  Part(b, "Door", Mesh::Box(), {0.45f, 0.3f, 0.22f, 1}, {0, 1.1f, -size.z * 0.5f - 0.04f}, {1.4f, 2.2f, 0.08f});
  return b;
}

Object& BuildTree(engine::Scene& scene, vec3 at, float scale) {
  Object& t = scene.CreateObject("Tree");
  t.transform().setPosition(at);
  t.transform().setLocalScale(vec3(scale));
  Part(t, "Trunk", Mesh::Cylinder(), kTrunk, {0, 0.9f, 0}, {0.35f, 1.8f, 0.35f});
  Part(t, "Crown", Mesh::Sphere(), {0.3f, 0.68f, 0.32f, 1}, {0, 2.6f, 0}, {2.4f, 2.2f, 2.4f});
  Part(t, "CrownTop", Mesh::Sphere(), {0.4f, 0.78f, 0.38f, 1}, {0.2f, 3.4f, -0.1f}, {1.5f, 1.4f, 1.5f});
  return t;
}

// The arm reaches along the lamp's own +z, so yaw 0 leans it towards +z and 90 towards +x.
Object& BuildStreetLamp(engine::Scene& scene, vec3 at, float yawDegrees) {
  Object& l = scene.CreateObject("StreetLamp");
  l.transform().setPosition(at);
  l.transform().setLocalEulerAngles({0, yawDegrees, 0});
  Part(l, "Pole", Mesh::Cylinder(), kLampPole, {0, 2.0f, 0}, {0.14f, 4.0f, 0.14f});
  Part(l, "Arm", Mesh::Box(), kLampPole, {0, 3.95f, 0.45f}, {0.1f, 0.1f, 0.9f});
  Part(l, "Head", Mesh::Box(), kLampPole, {0, 3.9f, 0.9f}, {0.4f, 0.15f, 0.5f});
  Part(l, "Light", Mesh::Sphere(), kLampLight, {0, 3.78f, 0.9f}, {0.3f, 0.18f, 0.36f}, true);
  return l;
}

void BuildCityBlock(engine::Scene& scene, glm::vec2 min, glm::vec2 max, uint32_t seed) {
  uint32_t s = seed * 747796405u + 7u;
  // Only the pavement and lawn are its children. Buildings, trees and lamps are separate roots in
  // world coordinates, so moving this object leaves them behind.
  Object& block = scene.CreateObject("Block");
  const glm::vec2 mid = (min + max) * 0.5f, size = max - min;
  block.transform().setPosition(vec3(mid.x, 0.0f, mid.y));
  Part(block, "Pavement", Mesh::Box(), kPavement, {0, 0.08f, 0}, {size.x, 0.16f, size.y});
  // The lawn's top is at 0.18, just above the pavement's 0.16, so the pavement doesn't hide it.
  Part(block, "Lawn", Mesh::Box(), {0.5f, 0.78f, 0.42f, 1}, {0, 0.1f, 0},
       {size.x - 2 * kPavementWidth, 0.16f, size.y - 2 * kPavementWidth});

  // Buildings in a row along the block's long side, with gaps for trees.
  const bool alongX = size.x >= size.y;
  const float length = alongX ? size.x : size.y, depth = alongX ? size.y : size.x;
  // Both limits are offsets from the block's middle: a length of 28 gives -11 to 11.
  float cursor = -length * 0.5f + kPavementWidth + 1.0f;
  const float end = length * 0.5f - kPavementWidth - 1.0f;
  while (cursor + 6.0f < end) {
    // More than 6 is left at this point, so trimming the width to the end never makes a sliver.
    const float w = std::min(Range(s, 7.0f, 13.0f), end - cursor);
    const float d = std::min(Range(s, 7.0f, 12.0f), depth - 2 * kPavementWidth - 3.0f);
    const float h = Range(s, 6.0f, 22.0f);
    const float along = cursor + w * 0.5f;
    // Slides the building within the spare depth, keeping it at least a metre inside the lawn: a
    // block 28 deep with d of 10 allows up to 6 either way.
    const float across = Range(s, -0.5f, 0.5f) * std::max(0.0f, depth - 2 * kPavementWidth - 2.0f - d);
    const vec3 at = alongX ? vec3(mid.x + along, 0.16f, mid.y + across) : vec3(mid.x + across, 0.16f, mid.y + along);
    const vec3 dims = alongX ? vec3(w, h, d) : vec3(d, h, w);
    BuildBuilding(scene, at, dims, WallColour(Next(s)), Next(s));
    cursor += w + Range(s, 2.0f, 5.0f);
    if (cursor + 2.0f < end && Next(s) % 2 == 0) {
      // The tree goes into the gap just stepped over, 1 before the next building could start, near
      // one long edge of the lawn or the other.
      const float tz = (depth * 0.5f - kPavementWidth - 1.2f) * (Next(s) % 2 ? 1.0f : -1.0f);
      const vec3 tp =
          alongX ? vec3(mid.x + cursor - 1.0f, 0.16f, mid.y + tz) : vec3(mid.x + tz, 0.16f, mid.y + cursor - 1.0f);
      BuildTree(scene, tp, Range(s, 0.8f, 1.2f));
    }
  }
  // Lamps at the corners, leaning over the road.
  const float inset = 0.8f;
  // The yaws point each arm diagonally outward from the block: 225 is towards -x and -z.
  BuildStreetLamp(scene, vec3(min.x + inset, 0.16f, min.y + inset), 225.0f);
  BuildStreetLamp(scene, vec3(max.x - inset, 0.16f, min.y + inset), 135.0f);
  BuildStreetLamp(scene, vec3(min.x + inset, 0.16f, max.y - inset), 315.0f);
  BuildStreetLamp(scene, vec3(max.x - inset, 0.16f, max.y - inset), 45.0f);
}

void BuildStreetGrid(engine::Scene& scene, const std::vector<float>& xs, const std::vector<float>& zs, glm::vec2 min,
                     glm::vec2 max) {
  const float h = kRoadWidth * 0.5f;
  // Each road runs from one crossing (or the end) to the next; the crossings are bare asphalt.
  auto stops = [&](const std::vector<float>& at, float lo, float hi) {
    std::vector<std::pair<float, float>> legs;
    float from = lo;
    // The centres must ascend, since each leg starts where the last crossing ended. From -195,
    // streets at -175 and -139 give legs of -195 to -179 and -171 to -143; legs without length are
    // dropped.
    for (float c : at) {
      if (c - h > from) legs.push_back({from, c - h});
      from = c + h;
    }
    if (hi > from) legs.push_back({from, hi});
    return legs;
  };
  for (float x : xs) {
    for (auto [a, b] : stops(zs, min.y, max.y)) BuildRoad(scene, {x, a}, {x, b});
  }
  for (float z : zs) {
    for (auto [a, b] : stops(xs, min.x, max.x)) BuildRoad(scene, {a, z}, {b, z});
  }
  for (float x : xs) {
    for (float z : zs) {
      Object& crossing = scene.CreateObject("Crossing");
      crossing.transform().setPosition(vec3(x, 0.0f, z));
      Part(crossing, "Asphalt", Mesh::Box(), kAsphalt, {0, 0.01f, 0}, {kRoadWidth, 0.02f, kRoadWidth});
    }
  }
}

void BuildCity(engine::Scene& scene, uint32_t seed) {
  constexpr float kBlock = kCityBlockPitch;
  BuildGround(scene, kCityMin - glm::vec2(60.0f), kCityMax + glm::vec2(60.0f), {0.55f, 0.76f, 0.45f, 1.0f});
  std::vector<float> xs, zs;
  // Running up to a pitch beyond the maximum puts the last street past it, which closes the outer
  // blocks: x ends at 113 and z at 159, making 8 by 7 blocks.
  for (float x = kCityMin.x; x <= kCityMax.x + kBlock; x += kBlock) xs.push_back(x);
  for (float z = kCityMin.y; z <= kCityMax.y + kBlock; z += kBlock) zs.push_back(z);
  BuildStreetGrid(scene, xs, zs, {xs.front() - 20.0f, zs.front() - 20.0f}, {xs.back() + 20.0f, zs.back() + 20.0f});
  uint32_t s = seed;
  const float h = kRoadWidth * 0.5f;
  for (size_t i = 0; i + 1 < xs.size(); ++i) {
    for (size_t j = 0; j + 1 < zs.size(); ++j) {
      BuildCityBlock(scene, {xs[i] + h, zs[j] + h}, {xs[i + 1] - h, zs[j + 1] - h}, Next(s));
    }
  }
}

}  // namespace showcase
