// Placement of an object: local position, rotation and scale under its parent.
// Euler angles are in degrees (pitch about x, yaw about y, roll about z) and applied with yaw
// outermost: rotation = Ry * Rx * Rz. Angles read back lie in [0, 360).
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class Object;

class Transform {
 public:
  explicit Transform(Object& owner) : owner_(&owner) {}

  // Local values, relative to the parent.
  const glm::vec3& localPosition() const { return localPosition_; }
  void setLocalPosition(const glm::vec3& p) { localPosition_ = p; }
  const glm::quat& localRotation() const { return localRotation_; }
  void setLocalRotation(const glm::quat& q) { localRotation_ = glm::normalize(q); }
  const glm::vec3& localScale() const { return localScale_; }
  void setLocalScale(const glm::vec3& s) { localScale_ = s; }
  glm::vec3 localEulerAngles() const;
  void setLocalEulerAngles(const glm::vec3& degrees);

  // World values.
  glm::vec3 position() const;
  void setPosition(const glm::vec3& world);
  glm::quat rotation() const;
  void setRotation(const glm::quat& world);
  glm::vec3 eulerAngles() const;
  void setEulerAngles(const glm::vec3& degrees);
  glm::vec3 lossyScale() const;
  glm::mat4 localToWorld() const;

  glm::vec3 forward() const;  // +z of the object in world space
  glm::vec3 right() const;    // +x
  glm::vec3 up() const;       // +y

  // Turns by Euler angles about the object's own axes.
  void Rotate(const glm::vec3& degrees);
  // Turns +z toward a world point, keeping +y as close to world up as it can.
  void LookAt(const glm::vec3& worldPoint);

  // Hierarchy (the owning object keeps its children).
  Transform* parent() const;
  int childCount() const;
  Transform* GetChild(int index) const;
  // Moves under a new parent (nullptr: a root of the scene), keeping the world placement.
  void SetParent(Transform* newParent, bool keepWorld = true);

  Object& object() const { return *owner_; }

  static glm::quat QuatFromEuler(const glm::vec3& degrees);
  static glm::vec3 EulerFromQuat(const glm::quat& q);

 private:
  friend class Object;
  Object* owner_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
};

}  // namespace engine
