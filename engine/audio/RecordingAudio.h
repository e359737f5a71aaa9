// The audio device of headless runs: no sound device, only the record of play requests.
#pragma once

#include "engine/audio/AudioDevice.h"

namespace engine {

class RecordingAudio : public AudioDevice {
 protected:
  void Sound(std::string_view, float) override {}
};

}  // namespace engine
