// The animation player of a figure: plays its states by name and poses the rig's joints each
// frame from the state and the game time spent in it (so it stands still at time scale 0). It
// sits on the figure object, the parent of the rig (FigureRig.h), and looks the joints up in its
// first frame; it starts out idle.
#pragma once

#include <array>
#include <string_view>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/anim/AnimationClips.h"
#include "engine/anim/FigureRig.h"
#include "engine/core/Component.h"

namespace engine {

class AnimationSystem;

class Animator : public Cloneable<Animator> {
 public:
  explicit Animator(FigureKind kind = FigureKind::Person);
  // A copy plays on from the same state and time, and turns its own figure's joints.
  Animator(const Animator& other);

  // Asking for the state already showing lets it run on; a new state starts from its beginning.
  // While a gesture plays (the dog's bark) a different state waits for its end; asking for the
  // gesture again does not restart it. An unknown name changes nothing and is logged once per
  // scene.
  void Play(std::string_view state);
  bool HasState(std::string_view state) const { return FindClip(kind_, state) != nullptr; }

  std::string_view state() const { return clip_->name; }          // what the figure shows
  std::string_view requested() const { return requested_->name; }  // what was asked for last
  float time() const { return time_; }                             // game seconds in state()
  FigureKind kind() const { return kind_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class AnimationSystem;
  // Runs the clock by `dt` seconds of game time and poses the joints unless `pose` is false (the
  // animation system calls it once a frame after Update).
  void Advance(float dt, bool pose = true);
  struct Rest {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  };
  void Bind();
  void SwitchTo(const AnimationClip& clip);
  void ApplyPose();
  void Unregister();

  FigureKind kind_;
  const AnimationClip* clip_;
  const AnimationClip* requested_;
  const AnimationClip* afterGesture_ = nullptr;  // the state a gesture hands over to
  float time_ = 0.0f;
  bool dirty_ = true;    // the joints do not show the current pose yet
  bool bound_ = false;   // the joints have been looked up
  std::array<Rest, FigureRig::kLimbCount> rest_{};
  std::array<bool, FigureRig::kLimbCount> restKnown_{};
  FigureRig rig_;
  int slot_ = -1;  // place in the animation system's list while enabled
};

}  // namespace engine
