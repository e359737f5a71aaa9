// Tells the player, once, that progress could not be saved and why. It sits over every scene; the
// notice stays up for a few seconds of real time, across a scene change, and then hides for good.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/Label.h"

class SaveNotice : public engine::BehaviourOf<SaveNotice> {
 public:
  static constexpr float kShowSeconds = 6.0f;

  // Scene data.
  engine::Object* Panel = nullptr;     // shown while the notice is up
  engine::Label* Message = nullptr;

  void Awake() override;
  void Update() override;

  static std::string TextFor(const std::string& reason);

 private:
  void Show();
  // The notice outlives the scene it first showed in.
  static inline std::string text_;
  static inline float secondsLeft_ = 0.0f;
};
