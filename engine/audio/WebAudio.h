// The audio device of the browser edition: the seven synthesised clips through Web Audio. One
// AudioContext; each clip made once into an AudioBuffer; each request a new source node with a
// gain for its volume, and no more voices at once than the desktop mixer has channels (the oldest
// gives way). Browsers start the context suspended: the page's first tap, click or key resumes it,
// and requests before that stay silent rather than all sounding at once later. Without Web Audio it
// records requests and stays silent, as MixerAudio does without a sound device.
//
// Create and use it on the page's main thread: Web Audio does not exist on a worker.
#pragma once

#ifdef __EMSCRIPTEN__

#include <string>
#include <string_view>
#include <unordered_set>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/MixerAudio.h"

namespace engine {

class WebAudio : public AudioDevice {
 public:
  static constexpr int kVoices = MixerAudio::kChannels;

  // Makes the context and the clips; one log line if the browser has no Web Audio.
  WebAudio();
  ~WebAudio() override;
  WebAudio(const WebAudio&) = delete;
  WebAudio& operator=(const WebAudio&) = delete;

  bool open() const { return open_; }
  // Whether the page has been touched since the context was made, so that sound is heard.
  bool running() const;
  int playingVoices() const;

 protected:
  void Sound(std::string_view clip, float volume) override;

 private:
  bool open_ = false;
  std::unordered_set<std::string> unknownLogged_;
};

}  // namespace engine

#endif  // __EMSCRIPTEN__
