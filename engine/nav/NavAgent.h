// A walker on the navmesh (a citizen, a bad guy, a dog). Its object follows it every frame; game
// code gives it a destination, a speed and a stopping distance and reads how far it still has to
// go. The path is found before SetDestination returns, so the remaining distance is never stale.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace engine {

class NavWorld;

class NavAgent : public Cloneable<NavAgent> {
 public:
  NavAgent() = default;
  // A copy takes the settings, not the walk: it starts with no destination and not stopped.
  NavAgent(const NavAgent& other);

  // --- Settings (metres, seconds) -------------------------------------------------------------
  float speed() const { return speed_; }
  void setSpeed(float metresPerSecond);
  float acceleration() const { return acceleration_; }
  void setAcceleration(float metresPerSecond2);
  // Within this path length of the destination the agent stops walking.
  float stoppingDistance() const { return stoppingDistance_; }
  void setStoppingDistance(float metres);
  float radius() const { return radius_; }
  void setRadius(float metres);
  float height() const { return height_; }
  void setHeight(float metres);
  // Height of the object's origin above the mesh (0: the object stands on it by its feet).
  float baseOffset() const { return baseOffset_; }
  void setBaseOffset(float metres) { baseOffset_ = metres; }

  // --- Walking ---------------------------------------------------------------------------------
  // Plans a path to `target` at once (to the nearest reachable point when `target` is off the
  // mesh or cut off). False when the agent is not on a navmesh (inactive, nothing baked).
  bool SetDestination(const glm::vec3& target);
  // Forgets the destination; the agent stands where it is.
  void ResetPath();
  // The destination as planned: on the mesh, possibly the nearest reachable point.
  const glm::vec3& destination() const { return destination_; }
  bool hasPath() const { return hasPath_; }
  // Path length from the agent to its destination; 0 without a destination or a navmesh.
  float remainingDistance() const;
  // A stopped agent stays where it is, keeping its destination. Setting a destination does not
  // clear the flag.
  bool isStopped() const { return stopped_; }
  void setStopped(bool stopped);
  glm::vec3 velocity() const;
  // Moves the agent to `position` (snapped onto the mesh) without walking there; a destination
  // it had is planned again from there.
  bool Warp(const glm::vec3& position);
  // True while the agent stands on a baked navmesh (active and placed).
  bool isOnNavMesh() const { return crowdIndex_ >= 0; }

  void OnAttach() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class NavWorld;

  // Settings.
  float speed_ = 3.5f;
  float acceleration_ = 100.0f;  // reach full speed within a few frames
  float stoppingDistance_ = 0.0f;
  float radius_ = 0.5f;
  float height_ = 2.0f;
  float baseOffset_ = 0.0f;

  // The walk (kept by NavWorld).
  NavWorld* world_ = nullptr;
  int crowdIndex_ = -1;
  bool stopped_ = false;
  bool hasPath_ = false;
  bool arrived_ = false;               // within stopping distance: holding still
  bool nearGoal_ = false;              // close enough to walk straight in, without avoidance
  glm::vec3 destination_{0.0f};
  glm::vec3 lastWritten_{0.0f};        // where the agent last put its object
  mutable float remaining_ = 0.0f;     // as last read (kept while off the mesh)
};

}  // namespace engine
