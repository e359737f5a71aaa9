// The audio device of windowed runs: SDL_mixer with the seven synthesised clips. Requests overlap
// on their own channels. Without a sound device it records requests and stays silent.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/audio/AudioDevice.h"

struct Mix_Chunk;

namespace engine {

class MixerAudio : public AudioDevice {
 public:
  static constexpr int kChannels = 16;  // as many effects at once; the oldest gives way beyond
  static constexpr int kSampleRate = 44100;

  // Opens the default sound device and makes the clips; one log line if there is no device.
  MixerAudio();
  ~MixerAudio() override;
  MixerAudio(const MixerAudio&) = delete;
  MixerAudio& operator=(const MixerAudio&) = delete;

  bool open() const { return open_; }
  int playingChannels() const;

 protected:
  void Sound(std::string_view clip, float volume) override;

 private:
  struct ChunkFree {
    void operator()(Mix_Chunk* chunk) const;
  };
  struct Clip {
    std::string name;
    std::vector<int16_t> frames;  // interleaved stereo; the chunk points into it
    std::unique_ptr<Mix_Chunk, ChunkFree> chunk;
  };
  void Close();

  bool subsystem_ = false;
  bool open_ = false;
  std::vector<Clip> clips_;
  std::unordered_set<std::string> unknownLogged_;
};

}  // namespace engine
