// The menu's sound switch: mutes or unmutes every sound effect, shows the state on its button
// and keeps it in the profile.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

class SoundOnOff : public engine::BehaviourOf<SoundOnOff> {
 public:
  // Scene data.
  engine::Object* SoundButton = nullptr;      // carries the image that shows the state
  std::vector<std::string> SoundOnOffImage;   // [0] the sound-off picture, [1] the sound-on picture

  void Start() override;
  void Sound_OnOff();  // bound to the button

 private:
  void ShowPicture(size_t index);
};
