// Named delayed and repeating calls, owned by behaviours, on a scene's game clock.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class Behaviour;

class TimerQueue {
 public:
  // interval < 0: a delayed call that runs once. interval >= 0: a repeating call; it runs at most
  // once a frame and catches up on later frames if it fell behind.
  void Schedule(const Behaviour& owner, std::string_view name, double due, double interval,
                std::function<void()> call);
  void Cancel(const Behaviour& owner, std::string_view name);
  void CancelAll(const Behaviour& owner);
  bool Has(const Behaviour& owner, std::string_view name) const;
  // Runs every call due at `now`, in order of due time then of scheduling. Calls scheduled while
  // this runs wait for the next frame.
  void RunDue(double now);
  size_t size() const { return heap_.size() + requeue_.size(); }
  void Clear() {
    heap_.clear();
    requeue_.clear();
  }

 private:
  struct Entry {
    double due;
    uint64_t seq;
    double interval;
    const Behaviour* owner;
    std::weak_ptr<const char> ownerLife;
    std::string name;
    std::function<void()> call;
    bool cancelled = false;
  };
  static bool Later(const Entry& a, const Entry& b) {
    return a.due != b.due ? a.due > b.due : a.seq > b.seq;
  }
  std::vector<Entry> heap_;
  std::vector<Entry> requeue_;  // repeating calls that ran this frame, queued again afterwards
  uint64_t nextSeq_ = 0;
};

}  // namespace engine
