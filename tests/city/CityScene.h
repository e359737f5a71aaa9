// Small hand-built pieces of the mission's city for the crowd, bad-guy and bomb tests: walkable
// ground, marker points, citizens, bombs and the citizen-check volume near the camera.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "city/BombBurst.h"
#include "city/BombCount.h"
#include "city/CitizenCheck.h"
#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/TextMesh.h"
#include "support/Harness.h"

namespace city_testing {

// Flat walkable ground from corner (x, z) to corner, its top at y = 0.
inline void AddGround(engine::Scene& s, glm::vec2 min, glm::vec2 max) {
  engine::Object& ground = s.CreateObject("Ground");
  const glm::vec2 mid = (min + max) * 0.5f;
  ground.transform().setPosition({mid.x, -0.05f, mid.y});
  ground.AddComponent<engine::NavSurface>(glm::vec3(0.0f), glm::vec3(max.x - min.x, 0.1f, max.y - min.y));
}

// Empty objects standing at the given spots (born points, move points).
inline std::vector<engine::Object*> AddPoints(engine::Scene& s, const std::string& name,
                                              const std::vector<glm::vec3>& spots) {
  std::vector<engine::Object*> points;
  for (const glm::vec3& p : spots) {
    engine::Object& o = s.CreateObject(name);
    o.transform().setPosition(p);
    points.push_back(&o);
  }
  return points;
}

// A citizen as the pool holds it: an agent, a person's animation player, a body-sized collider.
inline engine::Object& AddCitizen(engine::Scene& s, const std::string& name, glm::vec3 at, bool active) {
  engine::Object& c = s.CreateObject(name);
  c.setTag("Citizen");
  c.transform().setPosition(at);
  c.AddComponent<engine::NavAgent>();
  c.AddComponent<engine::Animator>(engine::FigureKind::Person);
  auto& body = c.AddComponent<engine::BoxCollider>();
  body.size = {0.8f, 1.8f, 0.8f};
  body.center = {0.0f, 0.9f, 0.0f};
  if (!active) c.SetActive(false);
  return c;
}

// The camera's stand-in whose first child is the citizen-check volume (inactive, a cube of `size`).
inline engine::Object& AddCameraPo(engine::Scene& s, glm::vec3 at, float size) {
  engine::Object& po = s.CreateObject("CameraPo");
  po.transform().setPosition(at);
  engine::Object& check = s.CreateObject("CitizenCheck", &po);
  auto& volume = check.AddComponent<engine::BoxCollider>();
  volume.isTrigger = true;
  volume.size = glm::vec3(size);
  check.AddComponent<CitizenCheck>();
  check.SetActive(false);
  return po;
}

// A bomb of the pool, inactive: child 0 the counter with its 3D text, child 1 the blast (a cube
// of `blastSize`, inactive).
inline engine::Object& AddBomb(engine::Scene& s, engine::Object* cameraPo, float blastSize = 10.0f) {
  engine::Object& bomb = s.CreateObject("Bomb");
  bomb.setTag("Bomb");
  bomb.AddComponent<engine::BoxCollider>();
  engine::Object& counter = s.CreateObject("Counter", &bomb);
  counter.AddComponent<engine::TextMesh>("X");
  auto& count = counter.AddComponent<BombCount>();
  count.Bomb = &bomb;
  count.CameraPo = cameraPo;
  engine::Object& blast = s.CreateObject("Blast", &bomb);
  auto& volume = blast.AddComponent<engine::BoxCollider>();
  volume.isTrigger = true;
  volume.size = glm::vec3(blastSize);
  blast.AddComponent<BombBurst>();
  blast.SetActive(false);
  bomb.SetActive(false);
  return bomb;
}

inline engine::Animator& Anim(engine::Object& o) { return *o.GetComponent<engine::Animator>(); }
inline engine::NavAgent& Agent(engine::Object& o) { return *o.GetComponent<engine::NavAgent>(); }
inline const std::string& Text(engine::Object& bomb) {
  return bomb.child(0)->GetComponent<engine::TextMesh>()->text();
}

// Steps frames until `done` holds, for at most `seconds`; returns whether it came to hold.
inline bool RunUntil(testing_support::Harness& h, const std::function<bool()>& done, float seconds) {
  for (int i = 0; i < static_cast<int>(seconds / testing_support::Harness::kFrame); ++i) {
    if (done()) return true;
    h.Frames(1);
  }
  return done();
}

}  // namespace city_testing
