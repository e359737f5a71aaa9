// Brings the bad guys of the mission out of their pool, one at a time, each at a random born
// point and standing on a freshly armed bomb, and names the newest one the dog's target.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

class MakeBadCitizen : public engine::BehaviourOf<MakeBadCitizen> {
 public:
  static inline engine::Ref<MakeBadCitizen> MBC;  // the registered maker

  // The pool always counts this many entries: after the last comes the first again.
  static constexpr int kPoolLength = 23;

  // Scene data.
  std::vector<engine::Object*> BadCitizen;  // the bad-guy pool, inactive at the start
  std::vector<engine::Object*> BornPoint;   // where bad guys appear
  std::vector<engine::Object*> Bombs;       // the bomb pool

  void Awake() override;
  void Start() override;

  // Activates the next bad guy of the pool at a random born point, with a bomb at his feet.
  void MakeBadC();

 private:
  int No = 0;       // pool index of the next bad guy
  int PointNo = 0;  // born point of the last one
  bool warned_ = false;
};
