// Where the city ends: a quay wall with railings just inside the rig's bounds, so that the rig
// comes to rest against it, and beyond it the harbour to the north, a park to the west and more
// of the town to the east and south, so the view never looks over an empty edge. Also marks the
// city's buildings to step aside (drawn see-through) when they stand in front of what matters.
#pragma once

namespace engine {
class Object;
class Scene;
}  // namespace engine

namespace scenes {

// The rig's bounds that the wall keeps it within (its bounds check corrects past these).
struct CityBounds {
  float minX = -176, maxX = 101, minZ = -94, maxZ = 151;
};

// Builds the wall and the surroundings under a new root "CityEdge".
engine::Object& BuildCityEdge(engine::Scene& scene, const CityBounds& bounds = {});

// Every building under `root` (an object named "Building" with a box collider) turns
// see-through while it stands between the camera and something kept in sight.
void MarkBuildingsSeeThrough(engine::Object& root);

}  // namespace scenes
