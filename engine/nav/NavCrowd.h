// The walkers of one navmesh, stepped together once a frame. Each walker follows the corners of
// its planned line, steers round the others near it (a neighbour grid, a side step for those
// coming at it, a push apart for those touching it) and slides along the mesh, so it never
// leaves the walkable area. Stopped walkers are rocks: nobody moves them, everybody goes round.
// The remaining distance is kept as the walk goes: the line from here to the next corner plus
// the length of the corners after it, so reading it costs nothing. A walker that makes no
// headway for a while (its line runs into a wall or through walkers standing in its way, which
// the mesh knows nothing of) goes round: it takes the heading nearest its line that is clear of
// walls and of those standing, turning to one side, until it gains ground again.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/nav/NavMesh.h"

namespace engine {

class NavCrowd {
 public:
  struct Params {
    float radius = 0.5f;
    float speed = 0.0f;         // 0: holding still (it may still be shoved)
    float acceleration = 100.0f;
    bool stopped = false;       // held in place: never moved, never shoved
    bool directApproach = false;  // near the goal: walks straight in, no side steps
  };

  explicit NavCrowd(const NavMesh& mesh) : mesh_(mesh) {}

  // A new walker standing at `at` (a point on the mesh); its slot.
  int Add(const NavMesh::Point& at, const Params& params);
  void Remove(int slot);
  void SetParams(int slot, const Params& params);
  // The line to walk: its corners (the last one the goal when `complete`) toward `goal`.
  void SetPath(int slot, const std::vector<glm::vec3>& corners, const glm::vec3& goal, bool complete);
  void ClearPath(int slot);
  // Drops all speed at once.
  void Halt(int slot);

  void Update(float dt);

  const glm::vec3& position(int slot) const { return walkers_[static_cast<size_t>(slot)].pos; }
  const glm::vec3& velocity(int slot) const { return walkers_[static_cast<size_t>(slot)].vel; }
  NavMesh::Point point(int slot) const;
  // Walking length left to the goal; 0 without a path.
  float Remaining(int slot) const;
  // The walker has run out of line short of its goal, or has made no headway for a while: its
  // owner should plan it again from where it stands. Cleared by SetPath.
  bool wantsPlan(int slot) const { return walkers_[static_cast<size_t>(slot)].wantsPlan; }
  int count() const { return static_cast<int>(walkers_.size() - free_.size()); }

 private:
  // What every step reads of a walker, side by side; the line it walks lies apart (Line), read
  // only at its corners.
  struct Walker {
    glm::vec3 pos{0.0f};
    glm::vec3 vel{0.0f};
    dtPolyRef ref = 0;
    Params params;
    bool used = false;
    bool hasPath = false;
    bool complete = false;
    bool wantsPlan = false;
    bool goingRound = false;      // made no headway: takes the nearest clear heading
    int next = 0;                 // index of the corner walked toward
    int last = -1;                // index of the last corner (-1: none)
    glm::vec3 corner{0.0f};       // corners[next] and after[next], kept at hand
    float cornerAfter = 0.0f;
    float left = 0.0f;            // remaining distance, as of the last step or plan
    float best = 0.0f;            // least remaining distance seen since the last headway check
    glm::vec3 mark{0.0f};         // where it stood at that check
    float sinceHeadway = 0.0f;    // seconds without headway
    float roundSide = 1.0f;       // going round, it turns to this side first (+1 right, -1 left)
  };
  struct Line {
    std::vector<glm::vec3> corners;
    std::vector<float> after;     // length of the line from each corner to the goal
    glm::vec3 start{0.0f};        // where the walker stood when the line was planned
    glm::vec3 goal{0.0f};
  };

  float Measure(size_t slot) const;
  void BuildGrid();
  void AdvanceCorners(Walker& w, const Line& line);
  // Asks early for the memory of the walker in `slot`.
  void PrefetchWalker(int slot) const;
  glm::vec3 Steer(int self, const Walker& w) const;
  glm::vec3 GoRound(int self, const Walker& w, const glm::vec3& dir, float speed) const;
  bool Clear(int self, const Walker& w, const glm::vec3& dir, bool stoppedOnly) const;

  const NavMesh& mesh_;
  std::vector<Walker> walkers_;
  std::vector<Line> lines_;  // by slot, as walkers_
  std::vector<int> free_;
  // Neighbour grid, rebuilt every frame: walkers sorted by cell, a cell's run by hash.
  std::vector<uint32_t> cellOf_;
  std::vector<uint32_t> cellStart_;
  std::vector<int> sorted_;
  // What neighbours read of each other, in grid order, so a cell's walkers lie side by side.
  struct Packed {
    float x, z, vx, vz, tx, tz, radius;
    int slot;
    bool stopped;
  };
  std::vector<Packed> packed_;
  std::vector<uint32_t> packedOf_;  // by slot
  // The box round the walkers of each bucket (where they stand, and where they mean to be after
  // the step) and their widest radius: a bucket whose box lies out of reach holds nobody a walker
  // would heed, so it is passed over without looking at each of them.
  struct Bounds {
    float x0, z0, x1, z1, radius;
  };
  std::vector<Bounds> standBounds_;
  std::vector<Bounds> targetBounds_;
  static bool OutOfReach(const Bounds& b, float x, float z, float reach);
  void Bound(std::vector<Bounds>& bounds, bool targets) const;
  uint32_t cellMask_ = 0;
  std::vector<glm::vec3> target_;  // scratch: where each walker means to be after the step
};

}  // namespace engine
