// What the player must not lose from view, and what steps aside for it. Purely visual: nothing
// here changes where anything is or what a tap hits.
//
// - KeepInSight marks a thing to keep in view: a solid marked SeeThrough that stands between the
//   camera and it is drawn see-through, and while it is off the screen a badge at the screen's
//   edge points to it.
// - SeeThrough marks a solid (a building) with the box it fills in its object's space; all meshes
//   under that object fade together while it is in the way, and come back when it is not.
// - BadgeKeepOut marks a control on the screen that the badges stay off: a widget's own
//   rectangle, or for a control standing in the world (a turn button before the camera) the box
//   it fills in its object's space, as the camera shows it.
// - DrawnWith draws its object (and everything under it) where a rigid body is drawn: the follow
//   camera goes with the blended position of the body it follows, so the two never judder apart.
#pragma once

#include <string>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/RigidBody.h"

namespace engine {

class KeepInSight : public Cloneable<KeepInSight> {
 public:
  bool on = true;          // off: neither see-through nor a badge (a citizen that is not fallen)
  float height = 1.0f;     // the point kept in view, this far over the object's origin
  bool edgeBadge = true;   // a badge at the screen's edge while it is off the screen
  glm::vec4 colour{0.9f, 0.2f, 0.2f, 1.0f};  // the badge's disc
  std::string picture;     // the icon in the badge, white on the disc (PictureLibrary names)
  bool showsText = false;  // the badge shows the text of the first 3D text under the object instead
  // Of the marks that share a group, only the nearest off the screen gets a badge (one arrow to
  // the nearest of several look-alikes); an empty group is a group of one.
  std::string badgeGroup;
};

class SeeThrough : public Cloneable<SeeThrough> {
 public:
  SeeThrough() = default;
  SeeThrough(glm::vec3 boxCentre, glm::vec3 boxSize) : centre(boxCentre), size(boxSize) {}

  glm::vec3 centre{0.0f};
  glm::vec3 size{1.0f};
  // How much of its opacity it keeps while in the way.
  static constexpr float kFadedAlpha = 0.22f;

  // The renderer's: 0 drawn solid, 1 fully faded; eased from frame to frame.
  mutable float fade = 0.0f;
};

class BadgeKeepOut : public Cloneable<BadgeKeepOut> {
 public:
  BadgeKeepOut() = default;
  // For an object in the world: the box it fills in its object's space. A widget's rectangle
  // is its own and needs no box.
  BadgeKeepOut(glm::vec3 boxCentre, glm::vec3 boxSize) : centre(boxCentre), size(boxSize) {}

  glm::vec3 centre{0.0f};
  glm::vec3 size{1.0f};
};

class DrawnWith : public Cloneable<DrawnWith> {
 public:
  DrawnWith() = default;
  explicit DrawnWith(RigidBody* followed) : body(followed) {}
  Ref<RigidBody> body;
};

}  // namespace engine
