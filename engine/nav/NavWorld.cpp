#include "engine/nav/NavWorld.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <recastnavigation/DetourCommon.h>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/nav/DetourOwners.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBaker.h"
#include "engine/nav/NavObstacle.h"
#include "engine/nav/NavSurface.h"

namespace engine {
namespace {
static_assert(std::is_same_v<dtPolyRef, unsigned int>, "NavAgent keeps polygon refs as unsigned int");

// The crowd sizes its neighbour grid and placement search for agents up to this radius.
constexpr float kCrowdMaxAgentRadius = 1.0f;
// A crowd corridor holds 256 polygons and takes strictly fewer; a longer path is handed over in
// part and the crowd plans the rest as the agent nears the end of it.
constexpr int kCorridorPolys = 255;
// Other agents and walls within this many radii steer an agent.
constexpr float kCollisionRangeRadii = 6.0f;
// How far ahead (in radii) a corridor may be straightened. The crowd runs without that pass (a
// raycast per agent per frame, for paths that string-pulling already makes straight), but
// Detour wants the range set.
constexpr float kPathOptimizationRadii = 30.0f;
constexpr float kSeparationWeight = 2.0f;
constexpr unsigned char kUpdateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE |
                                       DT_CROWD_SEPARATION | DT_CROWD_OPTIMIZE_TOPO;
// A stopped agent feels nobody: others steer around it and it is never shoved.
constexpr float kStoppedQueryRange = 0.01f;
// Closer than this to the destination counts as there (an agent with no stopping distance
// creeps toward its goal and would never quite reach it).
constexpr float kArrivalEpsilon = 0.05f;
// Game code moving an agent's object by more than this is a warp, not rounding.
constexpr float kMovedEpsilon = 1e-3f;
// This close to its destination (plus its radius) an agent walks straight in: avoidance shies
// away from the mesh edge, and a destination on the edge would never be reached.
constexpr float kDirectApproachRange = 2.0f;
// Slower than this the agent keeps its heading.
constexpr float kFacingSpeed = 0.1f;

glm::vec3 ToVec(const float* p) { return {p[0], p[1], p[2]}; }
bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Low-cost avoidance: few velocity samples per agent, so thousands of them fit in a frame.
dtObstacleAvoidanceParams AvoidanceParams() {
  dtObstacleAvoidanceParams p{};
  p.velBias = 0.5f;
  p.weightDesVel = 2.0f;
  p.weightCurVel = 0.75f;
  p.weightSide = 0.75f;
  p.weightToi = 2.5f;
  p.horizTime = 2.5f;
  p.gridSize = 33;
  p.adaptiveDivs = 5;
  p.adaptiveRings = 2;
  p.adaptiveDepth = 1;
  return p;
}

NavGeometry Collect(Scene& scene) {
  NavGeometry geometry;
  scene.ForEachObject([&](Object& o) {
    if (!o.activeInHierarchy()) return;
    const auto surfaces = o.GetComponents<NavSurface>();
    const auto obstacles = o.GetComponents<NavObstacle>();
    if (surfaces.empty() && obstacles.empty()) return;
    const glm::mat4 toWorld = o.transform().localToWorld();
    for (const NavSurface* s : surfaces) geometry.surfaces.push_back(NavBox::FromLocal(toWorld, s->center, s->size));
    for (const NavObstacle* b : obstacles) {
      geometry.obstacles.push_back(NavBox::FromLocal(toWorld, b->center, b->size));
    }
  });
  return geometry;
}
}  // namespace

struct NavWorld::Baked {
  std::unique_ptr<NavMesh> mesh;
  std::unique_ptr<dtCrowd, CrowdFree> crowd;
};

void NavWorld::CrowdFree::operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }

NavWorld::NavWorld(Scene& scene) : scene_(scene) {}
NavWorld::~NavWorld() = default;

PrepareJob NavWorld::Prepare() {
  NavGeometry geometry = Collect(scene_);
  if (geometry.surfaces.empty()) return {};  // nothing to bake; agents will say so once
  auto slot = std::make_shared<Baked>();
  pending_ = slot;
  const std::string sceneName = scene_.name();
  return [slot, geometry = std::move(geometry), settings = settings_,
          sceneName](const std::function<void(float)>& report) {
    NavBakeResult result = NavMeshBaker::Bake(geometry, settings, report);
    if (!result.error.empty()) DebugLog("Navigation in '" + sceneName + "': " + result.error);
    if (!result.mesh) return;
    std::unique_ptr<dtCrowd, CrowdFree> crowd(dtAllocCrowd());
    if (!crowd || !crowd->init(kMaxAgents, kCrowdMaxAgentRadius, result.mesh->detour())) {
      DebugLog("Navigation in '" + sceneName + "': could not set up the crowd; agents stay idle");
      return;
    }
    const dtObstacleAvoidanceParams avoidance = AvoidanceParams();
    crowd->setObstacleAvoidanceParams(0, &avoidance);
    // The crowd's own path searches use the same polygons as ours.
    *crowd->getEditableFilter(0) = result.mesh->filter();
    slot->mesh = std::move(result.mesh);
    slot->crowd = std::move(crowd);
  };
}

bool NavWorld::Ready() {
  if (crowd_) return true;
  // The bake's results are only read once the scene runs: by then the load has joined the
  // worker that wrote them.
  if (!pending_ || !scene_.live()) return false;
  std::shared_ptr<Baked> baked = std::move(pending_);
  if (!baked->crowd) return false;
  mesh_ = std::move(baked->mesh);
  crowd_ = std::move(baked->crowd);
  agents_.assign(kMaxAgents, nullptr);
  return true;
}

bool NavWorld::baked() { return Ready(); }

const NavMesh* NavWorld::mesh() { return Ready() ? mesh_.get() : nullptr; }

int NavWorld::agentCount() const { return agentCount_; }

void NavWorld::NotBakedOnce() {
  if (warnedNotBaked_) return;
  warnedNotBaked_ = true;
  DebugLog("Navigation in '" + scene_.name() + "': no navmesh (no walkable surface was baked); agents stay put");
}

std::optional<glm::vec3> NavWorld::NearestPoint(const glm::vec3& p) {
  if (!Ready() || !Finite(p)) return std::nullopt;
  const NavMesh::Point n = mesh_->Nearest(p);
  if (!n) return std::nullopt;
  return n.position;
}

std::optional<float> NavWorld::PathLength(const glm::vec3& from, const glm::vec3& to) {
  if (!Ready() || !Finite(from) || !Finite(to)) return std::nullopt;
  const NavMesh::Point a = mesh_->Nearest(from);
  const NavMesh::Point b = mesh_->Nearest(to);
  NavMesh::Path path;
  if (!mesh_->FindPath(a, b, &path) || !path.reachesEnd) return std::nullopt;
  return mesh_->StraightLength(a.position, path.end, path.polys.data(), static_cast<int>(path.polys.size()));
}

bool NavWorld::Place(NavAgent& agent, const glm::vec3& position) {
  if (!Ready()) {
    NotBakedOnce();
    return false;
  }
  const NavMesh::Point spot = mesh_->Nearest(position);
  if (!spot) {
    DebugLog("Navigation: no navmesh near '" + agent.object().name() + "'; it stays off the mesh");
    return false;
  }
  Remove(agent);
  dtCrowdAgentParams params{};
  FillParams(agent, &params);
  const float p[3] = {spot.position.x, spot.position.y, spot.position.z};
  const int index = crowd_->addAgent(p, &params);
  if (index < 0) {
    agent.crowdIndex_ = -1;
    DebugLog("Navigation: the crowd is full (" + std::to_string(kMaxAgents) + " agents); '" +
             agent.object().name() + "' stays put");
    return false;
  }
  agent.crowdIndex_ = index;
  agents_[static_cast<size_t>(index)] = &agent;
  ++agentCount_;
  WriteBack(agent);
  if (agent.hasPath_) {
    const glm::vec3 goal = agent.destination_;
    agent.hasPath_ = false;
    Plan(agent, goal);
  }
  return true;
}

void NavWorld::Remove(NavAgent& agent) {
  if (agent.crowdIndex_ < 0) return;
  if (crowd_) crowd_->removeAgent(agent.crowdIndex_);
  if (static_cast<size_t>(agent.crowdIndex_) < agents_.size() &&
      agents_[static_cast<size_t>(agent.crowdIndex_)] == &agent) {
    agents_[static_cast<size_t>(agent.crowdIndex_)] = nullptr;
    --agentCount_;
  }
  agent.crowdIndex_ = -1;
}

void NavWorld::FillParams(const NavAgent& agent, dtCrowdAgentParams* params) {
  // An agent holding still (stopped, arrived, nowhere to go) keeps its path but has no speed.
  const bool holding = agent.stopped_ || agent.arrived_ || !agent.hasPath_;
  params->radius = agent.radius_;
  params->height = agent.height_;
  params->maxAcceleration = agent.acceleration_;
  params->maxSpeed = holding ? 0.0f : agent.speed_;
  params->collisionQueryRange = agent.stopped_ ? kStoppedQueryRange : agent.radius_ * kCollisionRangeRadii;
  params->pathOptimizationRange = std::max(agent.radius_, 0.1f) * kPathOptimizationRadii;
  params->separationWeight = kSeparationWeight;
  params->updateFlags = agent.nearGoal_ ? (kUpdateFlags & ~DT_CROWD_OBSTACLE_AVOIDANCE) : kUpdateFlags;
  params->obstacleAvoidanceType = 0;
  params->queryFilterType = 0;
  params->userData = nullptr;
}

void NavWorld::PushParams(const NavAgent& agent) {
  if (agent.crowdIndex_ < 0 || !crowd_) return;
  dtCrowdAgentParams params{};
  FillParams(agent, &params);
  crowd_->updateAgentParameters(agent.crowdIndex_, &params);
}

void NavWorld::Halt(const NavAgent& agent) {
  if (agent.crowdIndex_ < 0 || !crowd_) return;
  dtCrowdAgent* ag = crowd_->getEditableAgent(agent.crowdIndex_);
  dtVset(ag->vel, 0, 0, 0);
  dtVset(ag->nvel, 0, 0, 0);
  dtVset(ag->dvel, 0, 0, 0);
}

bool NavWorld::Plan(NavAgent& agent, const glm::vec3& target) {
  if (!Ready()) {
    NotBakedOnce();
    return false;
  }
  if (agent.crowdIndex_ < 0) return false;
  if (!Finite(target)) {
    DebugLog("Navigation: '" + agent.object().name() + "' was sent to a point that is not a number; ignored");
    return false;
  }
  FollowMovedObject(agent);
  if (agent.crowdIndex_ < 0) return false;
  dtCrowdAgent* ag = crowd_->getEditableAgent(agent.crowdIndex_);
  const NavMesh::Point from{ag->corridor.getFirstPoly(), ToVec(ag->npos)};
  const NavMesh::Point to = mesh_->Nearest(target);
  NavMesh::Path path;
  if (!mesh_->FindPath(from, to, &path)) return false;

  // Hand the path to the crowd directly: a move request would only be served on the next
  // update, and the distance read in between would be stale.
  const int count = std::min(static_cast<int>(path.polys.size()), kCorridorPolys);
  const bool cut = path.truncated || count < static_cast<int>(path.polys.size());
  const float end[3] = {path.end.x, path.end.y, path.end.z};
  ag->corridor.setCorridor(end, path.polys.data(), count);
  ag->targetState = DT_CROWDAGENT_TARGET_VALID;
  ag->targetRef = path.endRef;
  dtVcopy(ag->targetPos, end);
  ag->targetPathqRef = DT_PATHQ_INVALID;
  ag->targetReplan = false;
  ag->targetReplanTime = 0.0f;
  ag->partial = !path.reachesEnd;

  agent.destination_ = path.end;
  agent.destinationRef_ = ag->targetRef;
  agent.hasPath_ = true;
  agent.arrived_ = false;
  agent.nearGoal_ = false;
  glm::vec3 lineEnd;
  float length = mesh_->StraightLength(from.position, path.end, path.polys.data(),
                                       static_cast<int>(path.polys.size()), &lineEnd);
  if (cut) length += glm::distance(lineEnd, path.end);
  agent.remaining_ = length <= kArrivalEpsilon ? 0.0f : length;
  agent.remainingFresh_ = true;
  RefreshArrival(agent);
  PushParams(agent);
  return true;
}

float NavWorld::Remaining(const NavAgent& agent) {
  if (!agent.hasPath_) return 0.0f;
  if (agent.remainingFresh_ || agent.crowdIndex_ < 0 || !crowd_) return agent.remaining_;
  const dtCrowdAgent* ag = crowd_->getAgent(agent.crowdIndex_);
  const dtPathCorridor& c = ag->corridor;
  glm::vec3 lineEnd;
  float length = mesh_->StraightLength(ToVec(c.getPos()), agent.destination_, c.getPath(), c.getPathCount(), &lineEnd);
  // A corridor that stops short (the crowd is still planning the rest): the gap counts straight.
  if (c.getLastPoly() != agent.destinationRef_ || c.getPathCount() == 0) {
    length += glm::distance(lineEnd, agent.destination_);
  }
  agent.remaining_ = length <= kArrivalEpsilon ? 0.0f : length;
  agent.remainingFresh_ = true;
  return agent.remaining_;
}

glm::vec3 NavWorld::Velocity(const NavAgent& agent) const {
  if (agent.crowdIndex_ < 0 || !crowd_) return glm::vec3(0.0f);
  return ToVec(crowd_->getAgent(agent.crowdIndex_)->vel);
}

void NavWorld::RefreshArrival(NavAgent& agent) {
  const bool was = agent.arrived_;
  if (!agent.hasPath_) {
    agent.arrived_ = false;
  } else {
    // The same test game code makes, so that "holding still" and "arrived" never disagree: an
    // arrived agent pushed out of its stopping distance walks back in.
    agent.arrived_ = Remaining(agent) <= agent.stoppingDistance_;
  }
  if (agent.crowdIndex_ >= 0 && crowd_) agent.checkedAt_ = ToVec(crowd_->getAgent(agent.crowdIndex_)->npos);
  if (was != agent.arrived_) PushParams(agent);
}

void NavWorld::FollowMovedObject(NavAgent& agent) {
  if (agent.crowdIndex_ < 0) return;
  const glm::vec3 now = agent.object().transform().position();
  const glm::vec3 moved = now - agent.lastWritten_;
  if (glm::dot(moved, moved) <= kMovedEpsilon * kMovedEpsilon) return;
  Place(agent, now - glm::vec3(0.0f, agent.baseOffset_, 0.0f));
}

void NavWorld::WriteBack(NavAgent& agent) {
  const dtCrowdAgent* ag = crowd_->getAgent(agent.crowdIndex_);
  Transform& t = agent.object().transform();
  t.setPosition(ToVec(ag->npos) + glm::vec3(0.0f, agent.baseOffset_, 0.0f));
  const glm::vec3 v = ToVec(ag->vel);
  if (!agent.stopped_ && v.x * v.x + v.z * v.z > kFacingSpeed * kFacingSpeed) {
    // Yaw only: +z of the object points along the motion.
    t.setRotation(glm::angleAxis(std::atan2(v.x, v.z), glm::vec3(0.0f, 1.0f, 0.0f)));
  }
  agent.lastWritten_ = t.position();  // read back: a parent's transform may round it
}

void NavWorld::AfterUpdate(float dt) {
  if (!Ready()) return;
  for (NavAgent* a : agents_) {
    if (a) FollowMovedObject(*a);
  }
  if (dt > 0.0f) crowd_->update(dt, nullptr);
  for (NavAgent* a : agents_) {
    if (!a) continue;
    WriteBack(*a);
    a->remainingFresh_ = false;
    if (!a->hasPath_ || a->stopped_) continue;
    const glm::vec3 at = ToVec(crowd_->getAgent(a->crowdIndex_)->npos);
    const float straight = glm::distance(at, a->destination_);
    const bool near = straight < kDirectApproachRange + a->radius_;
    if (near != a->nearGoal_) {
      a->nearGoal_ = near;
      PushParams(*a);
    }
    if (!a->arrived_) {
      // The path is never shorter than the straight line: most agents are decided here.
      if (straight > a->stoppingDistance_ + kArrivalEpsilon) continue;
    } else if (glm::distance(at, a->checkedAt_) <= kMovedEpsilon) {
      continue;  // an arrived agent nobody pushed
    }
    RefreshArrival(*a);
  }
}

}  // namespace engine
