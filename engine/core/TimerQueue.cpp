/*
 * Keeps timed calls in a heap whose front is the earliest due, with ties going to the one
 * scheduled first. Cancelling only marks entries; RunDue discards the marked ones and those whose
 * owner's life token has expired. Repeating calls wait in a second list during the run and join
 * the heap after it.
 */
#include "engine/core/TimerQueue.h"

#include <algorithm>

#include "engine/core/Behaviour.h"

namespace engine {

void TimerQueue::Schedule(const Behaviour& owner, std::string_view name, double due,
                          double interval, std::function<void()> call) {
  heap_.push_back(Entry{due, nextSeq_++, interval, &owner, owner.lifeToken().watch(),
                        std::string(name), std::move(call)});
  std::push_heap(heap_.begin(), heap_.end(), Later);
}

void TimerQueue::Cancel(const Behaviour& owner, std::string_view name) {
  for (auto* list : {&heap_, &requeue_}) {
    for (auto& e : *list) {
      if (e.owner == &owner && e.name == name) e.cancelled = true;
    }
  }
}

void TimerQueue::CancelAll(const Behaviour& owner) {
  for (auto* list : {&heap_, &requeue_}) {
    for (auto& e : *list) {
      if (e.owner == &owner) e.cancelled = true;
    }
  }
}

bool TimerQueue::Has(const Behaviour& owner, std::string_view name) const {
  auto live = [&](const Entry& e) {
    return !e.cancelled && e.owner == &owner && e.name == name && !e.ownerLife.expired();
  };
  return std::any_of(heap_.begin(), heap_.end(), live) ||
         std::any_of(requeue_.begin(), requeue_.end(), live);
}

void TimerQueue::RunDue(double now) {
  // Calls scheduled from here on get this number or higher, so the loop can stop at them.
  const uint64_t firstNew = nextSeq_;
  while (!heap_.empty() && heap_.front().due <= now && heap_.front().seq < firstNew) {
    std::pop_heap(heap_.begin(), heap_.end(), Later);
    Entry e = std::move(heap_.back());
    heap_.pop_back();
    if (e.cancelled || e.ownerLife.expired()) continue;
    if (e.interval >= 0.0) {
      // Queued before the call runs, so that the call can cancel its own repetition. The next time
      // counts from the due time, not from now: due 1.0 with interval 0.5, run at 2.2, is next due
      // at 1.5 and catches up one run per frame.
      requeue_.push_back(Entry{e.due + e.interval, nextSeq_++, e.interval, e.owner, e.ownerLife,
                               e.name, e.call});
    }
    e.call();
  }
  for (auto& e : requeue_) {
    if (e.cancelled) continue;
    heap_.push_back(std::move(e));
    std::push_heap(heap_.begin(), heap_.end(), Later);
  }
  requeue_.clear();
}

}  // namespace engine
