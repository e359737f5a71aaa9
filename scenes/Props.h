// The houses and street furniture that the city, its surroundings and the training plaza share:
// one look for each, with what differs from place to place (blocking, windows, size) in its def.
#pragma once

#include <functional>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {
class Object;
}  // namespace engine

namespace scenes {

// A building's faces, for the windows.
enum BuildingFace : unsigned {
  kFaceNorth = 1,  // towards +z
  kFaceSouth = 2,  // towards -z
  kFaceEast = 4,   // towards +x
  kFaceWest = 8,   // towards -x
  kEveryFace = 15,
};

struct BuildingDef {
  glm::vec3 size{10, 12, 10};
  glm::vec4 facade{0.98f, 0.82f, 0.55f, 1};
  // Stops the rig (a static box collider over the walls) and, with `obstacle`, the walkers.
  bool solid = true;
  bool obstacle = true;
  // Rows of windows a little proud of the faces named here, one a room; `lit` decides for each
  // room in turn, face by face and floor by floor, whether its light is on (none: every one is).
  unsigned windowFaces = 0;
  std::function<bool()> lit = nullptr;
};
// A "Building" under `parent` at `base` (its foot): walls, a roof slab and the windows.
engine::Object& BuildBuilding(engine::Object& parent, glm::vec3 base, const BuildingDef& def);

struct TreeDef {
  float scale = 1.0f;
  bool obstacle = true;  // walkers go round its trunk
};
// A "Tree": a trunk under a round crown.
engine::Object& BuildTree(engine::Object& parent, glm::vec3 at, const TreeDef& def = {});

// A "StreetLamp": a post with a glowing light; with `obstacle`, walkers go round it.
engine::Object& BuildLamp(engine::Object& parent, glm::vec3 at, bool obstacle = true);

}  // namespace scenes
