#include "engine/nav/NavWorld.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <type_traits>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Prefetch.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/store/ProfileStore.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBaker.h"
#include "engine/nav/NavMeshCache.h"
#include "engine/nav/NavObstacle.h"
#include "engine/nav/NavSurface.h"

namespace engine {
namespace {

// Closer than this to the destination counts as there (an agent with no stopping distance
// creeps toward its goal and would never quite reach it).
constexpr float kArrivalEpsilon = 0.05f;
// Game code moving an agent's object by more than this is a warp, not rounding.
constexpr float kMovedEpsilon = 1e-3f;
// This close to its destination (plus its radius) an agent walks straight in: stepping aside
// near the mesh edge, a destination on the edge would never be reached.
constexpr float kDirectApproachRange = 2.0f;
// Slower than this the agent keeps its heading.
constexpr float kFacingSpeed = 0.1f;
// Agents planned again in one frame at most (those that ran out of line or lost their way); the
// rest wait a frame or two.
constexpr int kReplansPerFrame = 16;
// Navmesh tiles baked in one step of a load that runs in slices on the main thread: a tile of
// the city takes some milliseconds, well inside a slice's budget.
constexpr int kTilesPerSlicedStep = 1;

// A scene name as a file name: letters and digits kept, anything else an underscore.
std::string CacheFileName(const std::string& scene) {
  std::string out;
  for (char c : scene) out += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return out.empty() ? "scene" : out;
}

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

struct NavWorld::Baked {
  std::unique_ptr<NavMesh> mesh;
};

NavGeometry NavWorld::Geometry(Scene& scene) {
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

NavWorld::NavWorld(Scene& scene) : scene_(scene) {}
NavWorld::~NavWorld() = default;

void NavWorld::setCacheFolder(std::filesystem::path folder) {
  cacheFolder_ = std::move(folder);
  cacheFolderSet_ = true;
}

PrepareJob NavWorld::Prepare() {
  NavGeometry geometry = Geometry(scene_);
  if (geometry.surfaces.empty()) return {};  // nothing to bake; agents will say so once
  auto slot = std::make_shared<Baked>();
  pending_ = slot;
  const std::string sceneName = scene_.name();
  std::filesystem::path folder = cacheFolder_;
  if (!cacheFolderSet_) {
    const std::filesystem::path& profile = scene_.engine().store().path();
    if (!profile.empty()) folder = profile.parent_path() / "navmesh";
  }
  std::filesystem::path file;
  if (!folder.empty()) file = folder / (CacheFileName(sceneName) + ".navmesh");
  // With a profile in memory (tools, the browser) the mesh is kept in memory, for the next load.
  const bool inMemory = !cacheFolderSet_ && folder.empty();
  // The job in steps: the kept mesh (or the bake set up), the tiles, the join, the keeping.
  struct Bake {
    enum class Stage { Start, Tiles, Join, Keep } stage = Stage::Start;
    std::unique_ptr<NavMeshBaker> baker;
    uint64_t key = 0;
    std::unique_ptr<NavMesh> mesh;
  };
  auto bake = std::make_shared<Bake>();
  return [slot, bake, geometry = std::move(geometry), settings = settings_, sceneName, file,
          inMemory](const PrepareReport& report) {
    const std::string where = "Navigation in '" + sceneName + "': ";
    auto progress = [&report](float f) { report(f); };
    switch (bake->stage) {
      case Bake::Stage::Start:
        if (inMemory || !file.empty()) {
          bake->key = NavMeshCache::Key(geometry, settings);
          NavMeshCache::Loaded kept = inMemory ? NavMeshCache::Recall(bake->key) : NavMeshCache::Load(file, bake->key);
          if (kept.outcome == NavMeshCache::Outcome::Loaded) {
            slot->mesh = std::move(kept.mesh);
            report(1.0f);
            return false;
          }
          if (kept.outcome == NavMeshCache::Outcome::Damaged) {
            DebugLog(where + "the kept navmesh " + file.string() + " is damaged (" + kept.why + "); baking afresh");
          }
        }
        bake->baker = std::make_unique<NavMeshBaker>(geometry, settings);
        bake->stage = Bake::Stage::Tiles;
        return true;
      case Bake::Stage::Tiles: {
        // On a worker thread all tiles at once, spread over the bake's threads; in slices, one
        // tile a step, so that no step takes much longer than a tile.
        NavMeshBaker& baker = *bake->baker;
        baker.BakeTiles(report.threadsAllowed() ? baker.tileCount() : kTilesPerSlicedStep, report.threadsAllowed(),
                        progress);
        if (baker.tilesDone()) bake->stage = Bake::Stage::Join;
        return true;
      }
      case Bake::Stage::Join: {
        NavBakeResult result = bake->baker->Finish(progress);
        bake->baker.reset();
        if (!result.error.empty()) DebugLog(where + result.error);
        // A scene whose walkers have no ground cannot be played: the load ends failed.
        if (!result.mesh) {
          report.Fail(result.error.empty() ? "its streets could not be mapped"
                                           : "its streets could not be mapped (" + result.error + ")");
          return false;
        }
        if (inMemory) NavMeshCache::Remember(bake->key, *result.mesh);
        if (file.empty()) {
          slot->mesh = std::move(result.mesh);
          return false;
        }
        bake->mesh = std::move(result.mesh);
        bake->stage = Bake::Stage::Keep;
        return true;
      }
      case Bake::Stage::Keep:
        break;
    }
    std::string error;
    if (!NavMeshCache::Save(file, bake->key, *bake->mesh, &error)) DebugLog(where + "could not keep the navmesh: " + error);
    slot->mesh = std::move(bake->mesh);
    return false;
  };
}

bool NavWorld::Ready() {
  if (crowd_) return true;
  // The bake's results are only read once the scene runs: by then the load has joined the
  // worker that wrote them.
  if (!pending_ || !scene_.live()) return false;
  std::shared_ptr<Baked> baked = std::move(pending_);
  if (!baked->mesh) return false;
  mesh_ = std::move(baked->mesh);
  crowd_ = std::make_unique<NavCrowd>(*mesh_);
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
  const int index = crowd_->Add(spot, ParamsOf(agent));
  agent.crowdIndex_ = index;
  if (agents_.size() <= static_cast<size_t>(index)) agents_.resize(static_cast<size_t>(index) + 1, nullptr);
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
  if (crowd_) crowd_->Remove(agent.crowdIndex_);
  if (static_cast<size_t>(agent.crowdIndex_) < agents_.size() &&
      agents_[static_cast<size_t>(agent.crowdIndex_)] == &agent) {
    agents_[static_cast<size_t>(agent.crowdIndex_)] = nullptr;
    --agentCount_;
  }
  agent.crowdIndex_ = -1;
}

NavCrowd::Params NavWorld::ParamsOf(const NavAgent& agent) {
  NavCrowd::Params p;
  p.radius = agent.radius_;
  // An agent holding still (stopped, arrived, nowhere to go) keeps its path but has no speed.
  const bool holding = agent.stopped_ || agent.arrived_ || !agent.hasPath_;
  p.speed = holding ? 0.0f : agent.speed_;
  p.acceleration = agent.acceleration_;
  p.stopped = agent.stopped_;
  p.directApproach = agent.nearGoal_;
  return p;
}

void NavWorld::PushParams(const NavAgent& agent) {
  if (agent.crowdIndex_ < 0 || !crowd_) return;
  crowd_->SetParams(agent.crowdIndex_, ParamsOf(agent));
}

void NavWorld::Halt(const NavAgent& agent) {
  if (agent.crowdIndex_ < 0 || !crowd_) return;
  crowd_->Halt(agent.crowdIndex_);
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
  const NavMesh::Point from = crowd_->point(agent.crowdIndex_);
  const NavMesh::Point to = mesh_->Nearest(target);
  NavMesh::Path path;
  if (!mesh_->FindPath(from, to, &path)) return false;
  bool complete = !path.truncated &&
                  mesh_->StraightCorners(from.position, path.end, path.polys.data(),
                                         static_cast<int>(path.polys.size()), &corners_);
  if (corners_.empty() && glm::distance(from.position, path.end) > kArrivalEpsilon) {
    corners_.push_back(path.end);  // no line through the corridor: head straight for the end
    complete = false;
  }
  crowd_->SetPath(agent.crowdIndex_, corners_, path.end, complete);

  agent.destination_ = path.end;
  agent.hasPath_ = true;
  agent.arrived_ = false;
  agent.nearGoal_ = false;
  RefreshArrival(agent);
  PushParams(agent);
  return true;
}

float NavWorld::Remaining(const NavAgent& agent) {
  if (!agent.hasPath_) return 0.0f;
  if (agent.crowdIndex_ < 0 || !crowd_) return agent.remaining_;
  const float length = crowd_->Remaining(agent.crowdIndex_);
  agent.remaining_ = length <= kArrivalEpsilon ? 0.0f : length;
  return agent.remaining_;
}

glm::vec3 NavWorld::Velocity(const NavAgent& agent) const {
  if (agent.crowdIndex_ < 0 || !crowd_) return glm::vec3(0.0f);
  return crowd_->velocity(agent.crowdIndex_);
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
  Transform& t = agent.object().transform();
  const glm::vec3 at = crowd_->position(agent.crowdIndex_) + glm::vec3(0.0f, agent.baseOffset_, 0.0f);
  if (at != agent.lastWritten_) t.setPosition(at);
  const glm::vec3 v = crowd_->velocity(agent.crowdIndex_);
  if (!agent.stopped_ && v.x * v.x + v.z * v.z > kFacingSpeed * kFacingSpeed) {
    // Yaw only: +z of the object points along the motion.
    t.setRotation(glm::angleAxis(std::atan2(v.x, v.z), glm::vec3(0.0f, 1.0f, 0.0f)));
  }
  agent.lastWritten_ = t.position();  // read back: a parent's transform may round it
}

void NavWorld::PrefetchAgent(size_t i) const {
  if (i + kPrefetchAhead < agents_.size() && agents_[i + kPrefetchAhead]) Prefetch(agents_[i + kPrefetchAhead]);
  if (i + kPrefetchAhead / 2 < agents_.size() && agents_[i + kPrefetchAhead / 2]) {
    Prefetch(&agents_[i + kPrefetchAhead / 2]->object());
  }
}

void NavWorld::AfterUpdate(float dt) {
  if (!Ready()) return;
  // By index: an agent placed again may take another slot.
  for (size_t i = 0; i < agents_.size(); ++i) {
    PrefetchAgent(i);
    if (NavAgent* a = agents_[i]) FollowMovedObject(*a);
  }
  if (dt > 0.0f) crowd_->Update(dt);
  int replans = 0;
  for (size_t i = 0; i < agents_.size(); ++i) {
    PrefetchAgent(i);
    NavAgent* a = agents_[i];
    if (!a) continue;
    WriteBack(*a);
    if (!a->hasPath_ || a->stopped_) continue;
    if (!a->arrived_ && replans < kReplansPerFrame && crowd_->wantsPlan(a->crowdIndex_)) {
      ++replans;
      const glm::vec3 goal = a->destination_;
      Plan(*a, goal);
    }
    const glm::vec3 at = crowd_->position(a->crowdIndex_);
    const bool near = glm::distance(at, a->destination_) < kDirectApproachRange + a->radius_;
    if (near != a->nearGoal_) {
      a->nearGoal_ = near;
      PushParams(*a);
    }
    RefreshArrival(*a);
  }
}

}  // namespace engine
