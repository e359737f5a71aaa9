// The city of the mission: streets on a grid, blocks of buildings with lit windows, trees and
// street lamps, all inside the rig's bounds (x from -175 to 100, z from -93 to 150). The layout is
// fixed: it never draws from the game's random source.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

namespace engine {
class Object;
class Scene;
}  // namespace engine

namespace scenes {

struct CityPoints {
  std::vector<glm::vec3> born;  // where citizens and bad guys come out (at most 23)
  std::vector<glm::vec3> move;  // where they walk to
  std::vector<glm::vec3> crossings;  // every crossing of two streets
};

struct CityOptions {
  float minX = -175, maxX = 100, minZ = -93, maxZ = 150;
  float blockPitch = 40;  // street grid spacing
  float streetWidth = 12;
  bool windows = true;
  // Blocks whose middle lies within this distance of the origin (on both axes) hold no
  // buildings: the rig starts somewhere in the square from -40 to 40.
  float openSquare = 45;
  // Born and move points lie on the street crossings within this distance of the origin (on both
  // axes), and on the streets between them.
  float busyHalfSize = 60;
};

// Builds the ground, streets and blocks under a new root "City"; returns the points of interest.
CityPoints BuildCity(engine::Scene& scene, const CityOptions& options = {});

}  // namespace scenes
