// DataCenter: the one process-wide record of values that outlive a scene. Behaviours of different
// scenes talk to each other only through it and through the profile store. Nothing here is ever
// saved; every field holds its start value from program start until something writes it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

struct SharedState {
  float MoveSpeed = 200;             // strength of the force that drives the player rig
  float CameraAngle = 50;            // pitch of the view in degrees; never written
  bool MoveSpeedUpItemUse = false;   // the speed-up boost is running
  bool GoDogItemUse = false;         // the dog is chasing the bad guy after the go-dog item
  bool On_BGM = true;                // sound effects are on
  glm::vec3 MoveVector{0, 0, 0};     // view angles after the last turn: pitch, yaw, 0
  bool isPointOn = false;            // the on-screen joystick is held
  glm::vec3 TimeUpBase{100, 100, 100};  // parking place of the TimeUp marker; never written
  std::optional<std::string> ChoiceLevel;  // "Easy", "Middle" or "Hard" of the launched mission
  int SuccesPoint = 0;
  int ReviveCitizenCount = 0;        // never below 0
  int RemoveBombCount = 0;           // never below 0
  int RemoveBadGuyCount = 0;         // never below 0
  std::string FindCitizenName;       // copy shown in the target display; empty when none
  int FindCitizenCount = 0;
  int FailPoint = 0;                 // negative
  int TotalReviveCitizen = 0;
  int TotalRemoveBomb = 0;
  int TotalRemoveBadGuy = 0;
  int TotalFindCitizen = 0;
  std::optional<std::string> Result;  // "Sucess" or "Fail"
  std::vector<engine::Ref<engine::Object>> Citizens;  // spawned walking citizens; owned by "Play"
  float PlayTime = 120;              // mission time limit, seconds
  float PlusTime = 2;                // seconds given back per revived citizen
  int BombBurstTime = 20;            // countdown of a placed bomb, seconds; never written
  float ShakeTime = 0;               // remaining strength of the camera shake
  glm::vec3 BombBurstPos{0, 0, 0};   // world position of the last burst
  engine::Ref<engine::Object> DogTarget;  // the bad guy the dog chases when sent
  float DogMoveSpeed = 13;
  float DogFallowTime = 20;          // seconds the dog chases after the go-dog item
  int BombShowCount = 0;             // next bomb of the pool to place; cycles, never reset
  int BuyDogOrderNo = 0;             // dog (2 to 5) of the purchase waiting for confirmation
  int BuyDogPrice = 0;
  std::optional<std::string> AdsKnow;  // "FailAgain", "SpeedUp" or "GoDog"
};

// Reached by name from every subsystem: DataCenter.MoveSpeed, DataCenter.Result, ...
inline SharedState DataCenter;

namespace engine {
class FieldRegistry;
}
// Makes every field readable and writable by name (the scripting console).
void RegisterDataCenterFields(engine::FieldRegistry& registry);
