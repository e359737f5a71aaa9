// The offline ads' part in a scene. As a pointer layer above every other it swallows each
// pointer while an overlay is up and works the overlay's skip and close buttons; once a frame it
// lets the service hand over its results on the main thread. The program adds one to every scene
// (scene.System<AdOverlayLayer>()); the service also adds one to a scene that calls it.
#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Ref.h"
#include "engine/core/SceneSystem.h"
#include "engine/input/InputSystem.h"

namespace engine {

class Scene;

class AdOverlayLayer : public SceneSystem, public PointerLayer {
 public:
  static constexpr int kPriority = 1000;

  // Registers with the scene's input dispatch; both live as long as the scene.
  explicit AdOverlayLayer(Scene& scene);

  // After the input dispatch, so that the press which closes the overlay does not also reach
  // the game underneath.
  int order() const override { return 100; }
  void DispatchInput() override;

  int priority() const override { return kPriority; }
  Object* Hit(glm::vec2, const Camera**) override { return nullptr; }
  bool Owns(const Object&) const override { return false; }
  bool Blocks() const override;

  // Expires with the scene: results meant for it are dropped once it has gone.
  const LifeToken& lifeToken() const { return life_; }

 private:
  Scene& scene_;
  LifeToken life_;
};

}  // namespace engine
