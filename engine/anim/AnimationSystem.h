// Runs every enabled animator of a scene once a frame, after Update, on scaled frame time. The
// animators sit in one flat list, so thousands of figures cost one pass.
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/core/SceneSystem.h"

#include "engine/core/Engine.h"

namespace engine {

class Animator;

// Provided by runs that draw nothing (headless): animators keep their clocks and switch clips as
// ever, but no figure's joints are posed, since nobody sees them.
struct UnseenPoses : EngineService {};
class Scene;

class AnimationSystem : public SceneSystem {
 public:
  explicit AnimationSystem(Scene& scene) : scene_(scene) {}
  // After the other systems' after-update hooks: the poses follow where things ended up.
  int order() const override { return 500; }
  void AfterUpdate(float dt) override;

  void Add(Animator& animator);
  void Remove(Animator& animator);
  size_t count() const { return animators_.size(); }

  // True the first time `key` comes up in this scene, so a problem is logged once, not once per
  // figure and frame.
  bool FirstTime(std::string_view key);

 private:
  Scene& scene_;
  std::vector<Animator*> animators_;
  std::unordered_set<std::string> seen_;
  long lastFrame_ = -1;
};

}  // namespace engine
