#include "engine/anim/Animator.h"

#include <string>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"

namespace engine {
namespace {
// Ry * Rx * Rz from degrees, skipping the axes a limb does not turn about (most turn about one).
glm::quat EulerQuat(const glm::vec3& degrees) {
  glm::quat q(1.0f, 0.0f, 0.0f, 0.0f);
  if (degrees.y != 0.0f) q = glm::angleAxis(glm::radians(degrees.y), glm::vec3(0, 1, 0));
  if (degrees.x != 0.0f) q = q * glm::angleAxis(glm::radians(degrees.x), glm::vec3(1, 0, 0));
  if (degrees.z != 0.0f) q = q * glm::angleAxis(glm::radians(degrees.z), glm::vec3(0, 0, 1));
  return q;
}
}  // namespace

Animator::Animator(FigureKind kind)
    : kind_(kind), clip_(&RestingClip(kind)), requested_(clip_) {}

// The copy's joints stand where the original's stood, possibly mid-pose: it keeps the original's
// rest placement rather than taking that pose for rest.
Animator::Animator(const Animator& other)
    : Cloneable<Animator>(other),
      kind_(other.kind_),
      clip_(other.clip_),
      requested_(other.requested_),
      afterGesture_(other.afterGesture_),
      time_(other.time_),
      rest_(other.rest_),
      restKnown_(other.restKnown_) {}

void Animator::Play(std::string_view state) {
  const AnimationClip* clip = FindClip(kind_, state);
  if (!clip) {
    if (object().scene().System<AnimationSystem>().FirstTime("state " + std::string(state))) {
      DebugLog("Animator on '" + object().name() + "': no state '" + std::string(state) + "'; it keeps playing '" +
               std::string(clip_->name) + "'");
    }
    return;
  }
  requested_ = clip;
  if (clip_->gesture && time_ < clip_->length) {
    if (clip != clip_) afterGesture_ = clip;
    return;
  }
  if (clip == clip_) return;
  if (clip->gesture) afterGesture_ = clip_;
  SwitchTo(*clip);
}

void Animator::SwitchTo(const AnimationClip& clip) {
  clip_ = &clip;
  time_ = 0.0f;
  dirty_ = true;
}

void Animator::Bind() {
  bound_ = true;
  rig_ = FigureRig::Find(object(), kind_);
  for (int i = 0; i < FigureRig::kLimbCount; ++i) {
    Object* limb = rig_[i];
    if (!limb || restKnown_[static_cast<size_t>(i)]) continue;
    rest_[static_cast<size_t>(i)] = {limb->transform().localPosition(), limb->transform().localRotation()};
    restKnown_[static_cast<size_t>(i)] = true;
  }
  if (!rig_.has(0)) {
    const std::string root(FigureRig::Names(kind_)[0]);
    if (object().scene().System<AnimationSystem>().FirstTime("rig " + object().name())) {
      DebugLog("Animator on '" + object().name() + "': no '" + root + "' joint among its children; the figure stands still");
    }
  }
}

void Animator::Advance(float dt, bool pose) {
  if (!bound_) Bind();
  if (dt <= 0.0f && !dirty_) return;
  const bool wasSettled = !clip_->loops && time_ >= clip_->length && !dirty_;
  time_ += dt;
  if (clip_->gesture && time_ >= clip_->length) {
    const AnimationClip* next = afterGesture_ ? afterGesture_ : &RestingClip(kind_);
    afterGesture_ = nullptr;
    if (next == clip_) next = &RestingClip(kind_);
    SwitchTo(*next);
  }
  // A clip that holds its end (a body lying on the ground) needs no more work once posed.
  if (wasSettled && !dirty_) return;
  if (!pose) {
    dirty_ = true;  // posed once somebody looks again
    return;
  }
  ApplyPose();
  dirty_ = false;
}

void Animator::ApplyPose() {
  FigurePose pose;
  clip_->Evaluate(time_, pose);
  // Moves are in units of the body root's rest height above the figure's feet.
  const float unit = rest_[0].position.y > 0.0f ? rest_[0].position.y : 0.0f;
  for (int i = 0; i < FigureRig::kLimbCount; ++i) {
    Object* limb = rig_[i];
    if (!limb) continue;
    const Rest& rest = rest_[static_cast<size_t>(i)];
    const LimbPose& p = pose[static_cast<size_t>(i)];
    limb->transform().setLocalRotation(rest.rotation * EulerQuat(p.euler));
    limb->transform().setLocalPosition(rest.position + p.offset * unit);
  }
}

void Animator::OnEnable() { object().scene().System<AnimationSystem>().Add(*this); }
void Animator::OnDisable() { Unregister(); }
void Animator::OnDestroy() { Unregister(); }

void Animator::Unregister() {
  if (slot_ < 0) return;
  if (AnimationSystem* s = object().scene().FindSystem<AnimationSystem>()) s->Remove(*this);
  slot_ = -1;
}

}  // namespace engine
