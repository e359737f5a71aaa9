// The crowd: brings citizens out of the pool at a pace set by the player's points, sends each to
// a random move point, and every 2 s looks at who has arrived. An arrived citizen strikes one of
// five poses or collapses. Once the pool is used up, each spawn tick sends a pool citizen off
// again from wherever it stands.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

class MakeCitizen : public engine::BehaviourOf<MakeCitizen> {
 public:
  // Scene data.
  std::vector<engine::Object*> Citizens;       // the citizen looks of the scene; nothing here reads it
  std::vector<engine::Object*> ReadyCitizens;  // the citizen pool, inactive at the start
  std::vector<engine::Object*> BornPoint;      // where fresh citizens appear

  // Seconds between two spawns for a player with this many points: more points, slower crowd.
  static float SpawnInterval(int points);

  void Start() override;

  // One spawn tick: the next fresh citizen of the pool, or a recycled one once all are out.
  void BornCitizen();
  // The arrival check over the walking citizens.
  void CitizenMoveCheck();

 private:
  void SendOff(engine::Object& citizen);

  float BornTime = 0.0f;  // the spawn interval chosen on start
  int PosNo = 0;          // born point of the last fresh spawn
  int No = 0;             // next pool entry to bring out fresh
  int No2 = 0;            // next pool entry to recycle
  glm::vec3 pos{0.0f};    // destination of the last spawn
  float MoveSpeed = 0.0f; // speed of the last spawn
  bool warned_ = false;
};
