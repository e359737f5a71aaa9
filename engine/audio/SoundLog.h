// The play requests of a scene's sound sources since the scene started. It lives and dies with
// its scene, so a scene switch starts the counts afresh.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneSystem.h"

namespace engine {

class Object;
class Scene;

class SoundLog : public SceneSystem {
 public:
  explicit SoundLog(Scene&) {}

  void Record(Object& source);
  // Requests made by the sources on this object.
  int CountFor(const Object& source) const;
  int total() const { return total_; }

  // The count for an object's sources in its own scene; 0 when nothing was played there.
  static int Count(const Object& source);

 private:
  struct Entry {
    Ref<Object> object;
    int count = 0;
  };
  // Keyed by address; the Ref tells a live object from a new one at the address of a gone one.
  std::unordered_map<const Object*, Entry> entries_;
  int total_ = 0;
};

// Every object of the scene that carries a sound source, in scene order, with its one-step path
// (NAME[K]) and the requests it made since the scene started.
struct SoundCount {
  std::string path;
  int count = 0;
};
std::vector<SoundCount> CountSounds(const Scene& scene);

}  // namespace engine
