/*
 * Keeps one count per object address, believed only while the entry's Ref still points to that
 * object.
 */
#include "engine/audio/SoundLog.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace engine {

void SoundLog::Record(Object& source) {
  Entry& e = entries_[&source];
  // Replaces an entry left by a gone object, so its count does not pass to the newcomer.
  if (e.object.get() != &source) e = Entry{Ref<Object>(&source), 0};
  ++e.count;
  ++total_;
}

int SoundLog::CountFor(const Object& source) const {
  auto it = entries_.find(&source);
  if (it == entries_.end() || it->second.object.get() != &source) return 0;
  return it->second.count;
}

int SoundLog::Count(const Object& source) {
  const SoundLog* log = source.scene().FindSystem<SoundLog>();
  return log ? log->CountFor(source) : 0;
}

std::vector<SoundCount> CountSounds(const Scene& scene) {
  const SoundLog* log = scene.FindSystem<SoundLog>();
  std::vector<SoundCount> out;
  // One walk: an object's rank among its namesakes so far is the K of its path.
  std::unordered_map<std::string, int> seen;
  scene.ForEachObject([&](Object& o) {
    // Ranked before the source check, so namesakes without a source use up a number too.
    const int rank = seen[o.name()]++;
    if (!o.GetComponent<AudioSource>()) return;
    out.push_back({o.name() + "[" + std::to_string(rank) + "]", log ? log->CountFor(o) : 0});
  });
  return out;
}

}  // namespace engine
