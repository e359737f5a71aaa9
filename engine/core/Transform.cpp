/*
 * Stores a placement relative to the parent and works out world values on demand by walking up the
 * parent chain, so nothing is cached and moving a parent needs no update of its children. World
 * setters convert back through the parent's current placement. Reparenting hands the owning
 * pointer from one child list to another, then recomputes the local values against the new parent.
 */
#include "engine/core/Transform.h"

#include "engine/core/Assert.h"

#define GLM_ENABLE_EXPERIMENTAL
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {
float Wrap360(float degrees) {
  // fmod keeps the sign of its input, so -450 gives -90 and then 270.
  float d = std::fmod(degrees, 360.0f);
  if (d < 0.0f) d += 360.0f;
  if (d >= 360.0f) d -= 360.0f;  // fmod of a tiny negative can round up to 360
  return d;
}
}  // namespace

glm::quat Transform::QuatFromEuler(const glm::vec3& degrees) {
  const glm::vec3 r = glm::radians(degrees);
  return glm::quat_cast(glm::eulerAngleYXZ(r.y, r.x, r.z));
}

glm::vec3 Transform::EulerFromQuat(const glm::quat& q) {
  float yaw = 0, pitch = 0, roll = 0;
  // The angles come out in yaw, pitch, roll order, while the returned vector is x pitch, y yaw, z
  // roll.
  glm::extractEulerAngleYXZ(glm::mat4_cast(q), yaw, pitch, roll);
  return {Wrap360(glm::degrees(pitch)), Wrap360(glm::degrees(yaw)), Wrap360(glm::degrees(roll))};
}

glm::vec3 Transform::localEulerAngles() const { return EulerFromQuat(localRotation_); }
void Transform::setLocalEulerAngles(const glm::vec3& degrees) { localRotation_ = QuatFromEuler(degrees); }

glm::mat4 Transform::localToWorld() const {
  // Read right to left: a point is scaled, then rotated, then moved.
  glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                    glm::scale(glm::mat4(1.0f), localScale_);
  if (Transform* p = parent()) return p->localToWorld() * local;
  return local;
}

glm::vec3 Transform::position() const {
  if (Transform* p = parent()) return glm::vec3(p->localToWorld() * glm::vec4(localPosition_, 1.0f));
  return localPosition_;
}

void Transform::setPosition(const glm::vec3& world) {
  if (Transform* p = parent()) {
    // Needs an invertible parent matrix, so no ancestor may have a zero scale on an axis.
    localPosition_ = glm::vec3(glm::inverse(p->localToWorld()) * glm::vec4(world, 1.0f));
  } else {
    localPosition_ = world;
  }
}

glm::quat Transform::rotation() const {
  // Built from rotations alone rather than taken from the matrix, so scale cannot distort it.
  if (Transform* p = parent()) return glm::normalize(p->rotation() * localRotation_);
  return localRotation_;
}

void Transform::setRotation(const glm::quat& world) {
  if (Transform* p = parent()) {
    // World is parent times local, so local is the parent's inverse times world.
    localRotation_ = glm::normalize(glm::inverse(p->rotation()) * world);
  } else {
    localRotation_ = glm::normalize(world);
  }
}

glm::vec3 Transform::eulerAngles() const { return EulerFromQuat(rotation()); }
void Transform::setEulerAngles(const glm::vec3& degrees) { setRotation(QuatFromEuler(degrees)); }

glm::vec3 Transform::lossyScale() const {
  // Multiplies axis by axis and ignores rotation, so under a turned parent with uneven scale it
  // only approximates the true world scale.
  if (Transform* p = parent()) return p->lossyScale() * localScale_;
  return localScale_;
}

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }

void Transform::Rotate(const glm::vec3& degrees) {
  // Multiplying on the right turns about the object's own axes; on the left it would turn about
  // the parent's.
  localRotation_ = glm::normalize(localRotation_ * QuatFromEuler(degrees));
}

void Transform::LookAt(const glm::vec3& worldPoint) {
  glm::vec3 dir = worldPoint - position();
  // A squared length, so a point closer than about a millionth of a unit gives no direction and
  // the rotation stays.
  if (glm::dot(dir, dir) < 1e-12f) return;
  dir = glm::normalize(dir);
  glm::vec3 up(0, 1, 0);
  // Looking almost straight up or down leaves no usable sideways axis against world up, so z
  // stands in for it.
  if (std::abs(glm::dot(dir, up)) > 0.9999f) up = glm::vec3(0, 0, 1);
  // quatLookAtLH points +z at the target, the convention of this engine's objects.
  setRotation(glm::quatLookAtLH(dir, up));
}

Transform* Transform::parent() const { return owner_->parent_ ? &owner_->parent_->transform_ : nullptr; }

int Transform::childCount() const { return static_cast<int>(owner_->children_.size()); }

Transform* Transform::GetChild(int index) const {
  Object* c = owner_->child(index);
  return c ? &c->transform() : nullptr;
}

void Transform::SetParent(Transform* newParent, bool keepWorld) {
  Object& self = *owner_;
  Object* target = newParent ? &newParent->object() : nullptr;
  if (target == self.parent_) return;
  for (Object* a = target; a; a = a->parent_) {
    if (a == &self) return;  // would put the object under itself
  }
  // Read before relinking, because all three go through the current parent.
  const glm::vec3 worldPos = position();
  const glm::quat worldRot = rotation();
  const glm::vec3 worldScale = lossyScale();

  Scene& scene = self.scene();
  ENGINE_ASSERT(!scene.walkingObjects(), "an object changed its parent while the scene walked its object tree; "
                                         "collect the objects first and move them after the walk");
  auto& fromList = self.parent_ ? self.parent_->children_ : scene.roots_;
  std::unique_ptr<Object> owned;
  for (auto it = fromList.begin(); it != fromList.end(); ++it) {
    if (it->get() == &self) {
      owned = std::move(*it);
      fromList.erase(it);
      break;
    }
  }
  // The object was not in its expected list, so nothing is owned to move and the parent stays
  // unchanged.
  if (!owned) return;
  // Must precede the world setters below, which convert through the new parent.
  self.parent_ = target;
  (target ? target->children_ : scene.roots_).push_back(std::move(owned));

  if (keepWorld) {
    setPosition(worldPos);
    setRotation(worldRot);
    const glm::vec3 parentScale = target ? target->transform().lossyScale() : glm::vec3(1.0f);
    // A world scale of 2 under a parent scale of 4 gives a local 0.5. A zero parent axis cannot be
    // divided by, so the world value is used as it is.
    localScale_ = glm::vec3(parentScale.x != 0 ? worldScale.x / parentScale.x : worldScale.x,
                            parentScale.y != 0 ? worldScale.y / parentScale.y : worldScale.y,
                            parentScale.z != 0 ? worldScale.z / parentScale.z : worldScale.z);
  }
  // The new parent may be inactive, which changes the object's effective state; a root counts as
  // having an active parent.
  self.RefreshActiveInHierarchy(target ? target->activeInHierarchy() : true);
}

}  // namespace engine
