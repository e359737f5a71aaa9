// The dog at the player's heels: every frame it heads for the object it follows (the rig, or the
// bad guy it was sent after), runs or idles by how far it still has to go, and barks while it
// stands by a bad guy.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class NavAgent;
}  // namespace engine

class MoveDog : public engine::BehaviourOf<MoveDog> {
 public:
  static inline engine::Ref<MoveDog> MD;  // the chosen dog of the scene

  // Scene data: what the dog follows when nobody sends it anywhere (the player rig).
  engine::Object* BaseFollowObject = nullptr;

  void Awake() override;
  void Start() override;
  void Update() override;

  void DogBark();
  // Off after the current bad guy (the one named in the shared state right now).
  void FollowChange2();
  // Back to the player; the go-dog item may be used again.
  void FollowChange();

  engine::Object* followObject() const { return FollowObject.get(); }

 private:
  void WarnOnce(const char* what);

  engine::Ref<engine::NavAgent> navAgent;
  engine::Ref<engine::Animator> Ani;
  // A fixed reference: a newer bad guy does not pull the dog off the one it was sent after.
  engine::Ref<engine::Object> FollowObject;
  float MoveSpeed = 0.0f;
  glm::vec3 pos{0.0f};
  bool warned_ = false;
};
