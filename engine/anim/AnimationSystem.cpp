#include "engine/anim/AnimationSystem.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace engine {

void AnimationSystem::AfterUpdate(float dt) {
  // Once a frame, even if a system made during this pass shifted the list of systems.
  const long frame = scene_.engine().time().frameCount();
  if (frame == lastFrame_) return;
  lastFrame_ = frame;
  const bool pose = scene_.engine().Find<UnseenPoses>() == nullptr;
  for (Animator* a : animators_) a->Advance(dt, pose);
}

void AnimationSystem::Add(Animator& animator) {
  if (animator.slot_ >= 0) return;
  animator.slot_ = static_cast<int>(animators_.size());
  animators_.push_back(&animator);
}

void AnimationSystem::Remove(Animator& animator) {
  const int slot = animator.slot_;
  if (slot < 0 || static_cast<size_t>(slot) >= animators_.size() || animators_[static_cast<size_t>(slot)] != &animator) {
    return;
  }
  // Swap with the last: the order of animators does not matter.
  Animator* last = animators_.back();
  animators_[static_cast<size_t>(slot)] = last;
  last->slot_ = slot;
  animators_.pop_back();
  animator.slot_ = -1;
}

bool AnimationSystem::FirstTime(std::string_view key) { return seen_.emplace(key).second; }

}  // namespace engine
