// The scene's navigation: collects the NavSurface and NavObstacle boxes when the scene has been
// built, bakes them into a navmesh while the scene loads (off the main thread in a background
// load, or a tile a step when the load runs in slices), and then runs the crowd of NavAgents once a frame, after Update, writing each agent's
// position back to its object. The crowd grows with the agents the scene really has.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/SceneSystem.h"
#include "engine/nav/NavBakeSettings.h"
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavGeometry.h"

namespace engine {

class Scene;
class NavAgent;
class NavMesh;

class NavWorld : public SceneSystem {
 public:
  explicit NavWorld(Scene& scene);
  ~NavWorld() override;
  NavWorld(const NavWorld&) = delete;
  NavWorld& operator=(const NavWorld&) = delete;

  // How the scene's navmesh is baked; change it in the scene builder, before the load prepares.
  NavBakeSettings& bakeSettings() { return settings_; }
  // Where baked meshes are kept between runs (one file per scene, rebaked when the scene's boxes
  // or the settings change). By default a "navmesh" folder beside the profile file; none for a
  // profile that lives in memory (that one keeps its mesh in memory for the process's life).
  // Set it in the scene builder; empty: always bake.
  void setCacheFolder(std::filesystem::path folder);

  // True once the navmesh is baked and the scene runs.
  bool baked();
  // The nearest point on the navmesh; nothing when no navmesh is baked.
  std::optional<glm::vec3> NearestPoint(const glm::vec3& p);
  // Walking length between two points (each snapped onto the mesh); nothing without a path.
  std::optional<float> PathLength(const glm::vec3& from, const glm::vec3& to);
  // Agents walking on the mesh now.
  int agentCount() const;
  // The baked mesh itself (tools, tests); null when nothing is baked.
  const NavMesh* mesh();
  // The boxes a scene's navmesh is baked from: every active object's NavSurface and NavObstacle,
  // in world space.
  static NavGeometry Geometry(Scene& scene);

  PrepareJob Prepare() override;
  void AfterUpdate(float dt) override;

 private:
  friend class NavAgent;
  struct Baked;

  bool Ready();
  void NotBakedOnce();
  // Puts an agent on the mesh at `position` (snapped), replanning its destination if it had one.
  bool Place(NavAgent& agent, const glm::vec3& position);
  void Remove(NavAgent& agent);
  bool Plan(NavAgent& agent, const glm::vec3& target);
  static NavCrowd::Params ParamsOf(const NavAgent& agent);
  void PushParams(const NavAgent& agent);
  void Halt(const NavAgent& agent);
  float Remaining(const NavAgent& agent);
  glm::vec3 Velocity(const NavAgent& agent) const;
  // Game code moved the agent's object since the agent last placed it: the agent jumps there.
  void FollowMovedObject(NavAgent& agent);
  // Re-decides whether the agent is within its stopping distance.
  void RefreshArrival(NavAgent& agent);
  void WriteBack(NavAgent& agent);
  // Asks early for the memory of the agents a few slots after slot `i`.
  void PrefetchAgent(size_t i) const;

  Scene& scene_;
  NavBakeSettings settings_;
  std::filesystem::path cacheFolder_;
  bool cacheFolderSet_ = false;
  std::shared_ptr<Baked> pending_;  // filled by the bake job, taken over once the scene runs
  std::unique_ptr<NavMesh> mesh_;
  std::unique_ptr<NavCrowd> crowd_;
  std::vector<NavAgent*> agents_;  // by crowd slot
  std::vector<glm::vec3> corners_;  // scratch for planning
  int agentCount_ = 0;
  bool warnedNotBaked_ = false;
};

}  // namespace engine
