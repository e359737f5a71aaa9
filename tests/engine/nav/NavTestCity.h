// Toy cities for the navigation tests and benchmarks: one ground surface, a grid of blocks of
// buildings with streets between them, and trees and street lamps along the pavements.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavObstacle.h"
#include "engine/nav/NavSurface.h"

namespace nav_test {

struct CityLayout {
  glm::vec2 min{-175.0f, -93.0f};  // ground plane corners (x, z)
  glm::vec2 max{100.0f, 150.0f};
  int blocksX = 10;
  int blocksZ = 6;
  float street = 10.0f;           // width of every street, the outer ring too
  int buildingsPerSide = 2;       // a block holds this many squared buildings, a metre apart
  int treesPerSide = 3;           // trunks along each side of a block, on the pavement
  bool lamps = true;              // a lamp post off each corner of a block
};

// An obstacle's box as a point test, fixed once the city is built.
struct PlacedBox {
  std::string name;
  glm::mat4 toLocal;  // world to the box's own frame, centred on the box
  glm::vec3 half;
  bool Contains(glm::vec3 p) const {
    return glm::all(glm::lessThan(glm::abs(glm::vec3(toLocal * glm::vec4(p, 1.0f))), half));
  }
};

inline PlacedBox Place(const engine::Object& o) {
  const auto* box = o.GetComponent<engine::NavObstacle>();
  const glm::mat4 toWorld = glm::translate(o.transform().localToWorld(), box->center);
  return {o.name(), glm::inverse(toWorld), glm::abs(box->size) * 0.5f};
}

struct City {
  std::vector<PlacedBox> obstacles;
  std::vector<glm::vec3> streetPoints;  // on street centre lines, clear of trees and lamps
};

inline engine::Object& AddBox(engine::Scene& s, const std::string& name, glm::vec3 centre, glm::vec3 size) {
  engine::Object& o = s.CreateObject(name);
  o.transform().setPosition(centre);
  o.AddComponent<engine::NavObstacle>(glm::vec3(0.0f), size);
  return o;
}

inline void AddGround(engine::Scene& s, glm::vec2 min, glm::vec2 max) {
  engine::Object& ground = s.CreateObject("Ground");
  const glm::vec2 mid = (min + max) * 0.5f;
  ground.transform().setPosition({mid.x, -0.05f, mid.y});
  ground.AddComponent<engine::NavSurface>(glm::vec3(0.0f), glm::vec3(max.x - min.x, 0.1f, max.y - min.y));
}

inline City BuildCity(engine::Scene& s, const CityLayout& l) {
  City city;
  AddGround(s, l.min, l.max);
  // Street centre lines run half a street in from the edges and every `pitch` between.
  const glm::vec2 origin = l.min + glm::vec2(l.street * 0.5f);
  const glm::vec2 pitch((l.max.x - l.min.x - l.street) / static_cast<float>(l.blocksX),
                        (l.max.y - l.min.y - l.street) / static_cast<float>(l.blocksZ));
  const glm::vec2 block = pitch - glm::vec2(l.street);
  constexpr float kAlley = 1.0f;     // gap between buildings: too narrow to walk
  constexpr float kPavement = 1.5f;  // trees and lamps stand this far out from a block
  for (int i = 0; i < l.blocksX; ++i) {
    for (int j = 0; j < l.blocksZ; ++j) {
      const glm::vec2 c = origin + pitch * glm::vec2(static_cast<float>(i) + 0.5f, static_cast<float>(j) + 0.5f);
      const int n = l.buildingsPerSide;
      const glm::vec2 cell = block / static_cast<float>(n);
      for (int a = 0; a < n; ++a) {
        for (int b = 0; b < n; ++b) {
          const glm::vec2 bc = c - block * 0.5f + cell * glm::vec2(static_cast<float>(a) + 0.5f, static_cast<float>(b) + 0.5f);
          const float height = 8.0f + static_cast<float>((i * 7 + j * 3 + a + b) % 5) * 5.0f;
          const glm::vec2 size = cell - glm::vec2(kAlley);
          city.obstacles.push_back(Place(AddBox(s, "Building", {bc.x, height * 0.5f, bc.y}, {size.x, height, size.y})));
        }
      }
      const glm::vec2 half = block * 0.5f + glm::vec2(kPavement);
      for (int t = 0; t < l.treesPerSide; ++t) {
        const float f = (static_cast<float>(t) + 0.5f) / static_cast<float>(l.treesPerSide) - 0.5f;
        const glm::vec2 spots[4] = {{c.x + f * block.x, c.y - half.y}, {c.x + f * block.x, c.y + half.y},
                                    {c.x - half.x, c.y + f * block.y}, {c.x + half.x, c.y + f * block.y}};
        for (const glm::vec2& p : spots) {
          city.obstacles.push_back(Place(AddBox(s, "Tree", {p.x, 1.5f, p.y}, {0.6f, 3.0f, 0.6f})));
        }
      }
      if (l.lamps) {
        for (const glm::vec2 sign : {glm::vec2(-1, -1), glm::vec2(-1, 1), glm::vec2(1, -1), glm::vec2(1, 1)}) {
          const glm::vec2 p = c + sign * half;
          city.obstacles.push_back(Place(AddBox(s, "Lamp", {p.x, 2.0f, p.y}, {0.25f, 4.0f, 0.25f})));
        }
      }
    }
  }
  // Points on the centre lines, halfway between crossings.
  for (int i = 0; i <= l.blocksX; ++i) {
    for (int j = 0; j < l.blocksZ; ++j) {
      city.streetPoints.push_back({origin.x + pitch.x * static_cast<float>(i), 0.0f,
                                   origin.y + pitch.y * (static_cast<float>(j) + 0.5f)});
    }
  }
  for (int j = 0; j <= l.blocksZ; ++j) {
    for (int i = 0; i < l.blocksX; ++i) {
      city.streetPoints.push_back({origin.x + pitch.x * (static_cast<float>(i) + 0.5f), 0.0f,
                                   origin.y + pitch.y * static_cast<float>(j)});
    }
  }
  return city;
}

}  // namespace nav_test
