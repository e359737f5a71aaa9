// Builders for the toy city: ground, roads with their pavements, buildings with lit windows,
// trees and street lamps, and whole blocks of them. Everything is static scenery made of the
// shared meshes, so a city of a hundred buildings draws in a few instanced calls.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace engine {
class Object;
class Scene;
}  // namespace engine

namespace showcase {

// The streets the rig may drive: x from -175 to 100, z from -93 to 150.
inline constexpr glm::vec2 kCityMin{-175.0f, -93.0f};
inline constexpr glm::vec2 kCityMax{100.0f, 150.0f};
inline constexpr float kRoadWidth = 8.0f;
inline constexpr float kPavementWidth = 2.0f;
// A block and one road, across: the city's grid.
inline constexpr float kCityBlockPitch = 36.0f;

// A flat ground square from min to max (x, z) at height 0.
engine::Object& BuildGround(engine::Scene& scene, glm::vec2 min, glm::vec2 max, glm::vec4 colour);
// A straight road between two points on the ground, with white lane dashes.
engine::Object& BuildRoad(engine::Scene& scene, glm::vec2 from, glm::vec2 to, float width = kRoadWidth);
// A building standing on `at` (its footprint's middle), `size` wide, tall and deep, windows on
// every side: most lit, some dark, as `seed` decides.
engine::Object& BuildBuilding(engine::Scene& scene, glm::vec3 at, glm::vec3 size, glm::vec4 wall, uint32_t seed);
engine::Object& BuildTree(engine::Scene& scene, glm::vec3 at, float scale = 1.0f);
engine::Object& BuildStreetLamp(engine::Scene& scene, glm::vec3 at, float yawDegrees = 0.0f);
// Roads running along z at each of `xs` and along x at each of `zs`, from `min` to `max`, with
// plain crossings where they meet (the lane dashes stop short of them).
void BuildStreetGrid(engine::Scene& scene, const std::vector<float>& xs, const std::vector<float>& zs, glm::vec2 min,
                     glm::vec2 max);
// A block between roads: a raised pavement, a few buildings, trees and lamps at its corners.
void BuildCityBlock(engine::Scene& scene, glm::vec2 min, glm::vec2 max, uint32_t seed);
// The whole city: a grid of blocks and roads over the rig's bounds.
void BuildCity(engine::Scene& scene, uint32_t seed);

// A bright toy-city wall colour, chosen by seed.
glm::vec4 WallColour(uint32_t seed);

}  // namespace showcase
