// A soft dark disc on the ground under a figure: cheap contact shadows that keep people and dogs
// standing on the street rather than floating over it.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class BlobShadow : public Cloneable<BlobShadow> {
 public:
  BlobShadow() = default;
  explicit BlobShadow(float discRadius, float darkness = kDefaultOpacity) : radius(discRadius), opacity(darkness) {}

  static constexpr float kDefaultOpacity = 0.35f;
  // Above this height over the ground the shadow has faded away.
  static constexpr float kFadeHeight = 3.0f;

  float radius = 0.45f;             // world units, whatever the object's scale
  float opacity = kDefaultOpacity;  // darkness at the middle of the disc, in [0, 1]
  float groundHeight = 0.0f;        // world y of the ground under the object
};

}  // namespace engine
