#include "engine/nav/NavCrowd.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "engine/core/Prefetch.h"

namespace engine {
namespace {
// Neighbour grid cell (metres): a walker looks at the 3 x 3 cells round its own.
constexpr float kCell = 3.0f;
// Others within this many radii steer a walker (never further than a cell reaches).
constexpr float kRangeRadii = 6.0f;
// A walker heeds at most this many neighbours; in a throng the nearest ones matter.
constexpr int kMaxNeighbours = 8;
// Seconds ahead a walker looks for someone coming at it.
constexpr float kHorizon = 2.0f;
// Room kept between two walkers passing each other, on top of their radii.
constexpr float kPassingRoom = 0.3f;
// How hard a walker steps aside, and how hard it leans away from someone close.
constexpr float kSideWeight = 1.5f;
constexpr float kSeparationWeight = 1.0f;
// A corner counts as reached this close; one the walker is already past counts within kCornerPast.
// Turning early toward the next corner waits while the next kRoundWallProbe metres that way meet
// a wall (a corner cut short runs along the wall's edge instead), unless within kCornerTouch.
constexpr float kCornerReach = 0.25f;
constexpr float kCornerPast = 2.0f;
constexpr float kCornerTouch = 0.1f;
// Without this much headway over kHeadwaySeconds a walker asks to be planned again.
constexpr float kHeadway = 0.5f;
constexpr float kHeadwaySeconds = 2.0f;
// Going round: headings tried in steps of kRoundStep up to half a turn to each side; a heading is
// clear when the next kRoundProbe metres meet nobody standing (slower than kStandingSpeed) and
// the next kRoundWallProbe metres meet no wall.
constexpr float kRoundStepDegrees = 15.0f;
constexpr int kRoundSteps = 12;
constexpr float kRoundProbe = 1.0f;
constexpr float kRoundWallProbe = 0.5f;
constexpr float kStandingSpeed = 0.2f;
// A bucket's walkers are sifted this many at a time: first, without a jump, those near enough to
// look at, then those one by one, in the bucket's order.
constexpr uint32_t kSift = 32;
// Walkers taken in grid order lie scattered in memory: their memory is asked for this many ahead.
constexpr uint32_t kAhead = kPrefetchAhead;
// Room left for rounding when a bucket's box is judged out of reach: far more than a float's
// error on the city's scale, far less than a cell.
constexpr float kBoundsSlack = 0.01f;

float Flat(const glm::vec3& v) { return std::sqrt(v.x * v.x + v.z * v.z); }
glm::vec3 FlatOf(const glm::vec3& v) { return {v.x, 0.0f, v.z}; }

uint32_t CellHash(int cx, int cz) {
  return static_cast<uint32_t>(cx) * 73856093u ^ static_cast<uint32_t>(cz) * 19349663u;
}
int CellCoord(float v) { return static_cast<int>(std::floor(v / kCell)); }
}  // namespace

// True only when every point of the box lies further than `reach` from (x, z), with room for
// rounding; never for a point or a reach that is not a finite number.
inline bool NavCrowd::OutOfReach(const Bounds& b, float x, float z, float reach) {
  const float gx = x < b.x0 ? b.x0 - x : (x > b.x1 ? x - b.x1 : 0.0f);
  const float gz = z < b.z0 ? b.z0 - z : (z > b.z1 ? z - b.z1 : 0.0f);
  const float r = reach + kBoundsSlack;
  return gx * gx + gz * gz > r * r && std::isfinite(x) && std::isfinite(z) && std::isfinite(reach);
}

void NavCrowd::PrefetchWalker(int slot) const {
  Prefetch(&walkers_[static_cast<size_t>(slot)], sizeof(Walker));
}

int NavCrowd::Add(const NavMesh::Point& at, const Params& params) {
  int slot;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    slot = static_cast<int>(walkers_.size());
    walkers_.emplace_back();
    lines_.emplace_back();
  }
  Walker& w = walkers_[static_cast<size_t>(slot)];
  w = Walker{};
  lines_[static_cast<size_t>(slot)] = Line{};
  w.used = true;
  w.pos = at.position;
  w.ref = at.ref;
  w.params = params;
  return slot;
}

void NavCrowd::Remove(int slot) {
  Walker& w = walkers_[static_cast<size_t>(slot)];
  if (!w.used) return;
  w.used = false;
  lines_[static_cast<size_t>(slot)].corners.clear();
  lines_[static_cast<size_t>(slot)].after.clear();
  free_.push_back(slot);
}

void NavCrowd::SetParams(int slot, const Params& params) { walkers_[static_cast<size_t>(slot)].params = params; }

void NavCrowd::SetPath(int slot, const std::vector<glm::vec3>& corners, const glm::vec3& goal, bool complete) {
  Walker& w = walkers_[static_cast<size_t>(slot)];
  Line& line = lines_[static_cast<size_t>(slot)];
  line.corners = corners;
  line.start = w.pos;
  line.goal = goal;
  w.complete = complete && !corners.empty();
  w.wantsPlan = false;
  w.next = 0;
  w.last = static_cast<int>(corners.size()) - 1;
  line.after.assign(corners.size(), 0.0f);
  float tail = (w.complete || corners.empty()) ? 0.0f : glm::distance(corners.back(), goal);
  for (size_t i = corners.size(); i-- > 0;) {
    line.after[i] = tail;
    if (i > 0) tail += glm::distance(corners[i], corners[i - 1]);
  }
  if (w.last >= 0) {
    w.corner = line.corners[0];
    w.cornerAfter = line.after[0];
  }
  // Planned again on the way (a follower is, every frame): the headway clock runs on, and what was
  // lost since the last headway is carried over to the new line, so a walker held in place is
  // seen to be held however often it is planned. One that was holding still starts afresh.
  const float lost = w.left - w.best;
  const bool onTheWay = w.hasPath && w.params.speed > 0.0f;
  w.hasPath = true;
  w.left = Measure(static_cast<size_t>(slot));
  w.best = w.left - (onTheWay ? lost : 0.0f);
  if (!onTheWay) {
    w.sinceHeadway = 0.0f;
    w.mark = w.pos;
  }
}

void NavCrowd::ClearPath(int slot) {
  Walker& w = walkers_[static_cast<size_t>(slot)];
  w.hasPath = false;
  w.wantsPlan = false;
  w.last = -1;
  lines_[static_cast<size_t>(slot)].corners.clear();
  lines_[static_cast<size_t>(slot)].after.clear();
}

void NavCrowd::Halt(int slot) { walkers_[static_cast<size_t>(slot)].vel = glm::vec3(0.0f); }

NavMesh::Point NavCrowd::point(int slot) const {
  const Walker& w = walkers_[static_cast<size_t>(slot)];
  return {w.ref, w.pos};
}

float NavCrowd::Remaining(int slot) const {
  const Walker& w = walkers_[static_cast<size_t>(slot)];
  return w.hasPath ? w.left : 0.0f;
}

float NavCrowd::Measure(size_t slot) const {
  const Walker& w = walkers_[slot];
  if (!w.hasPath) return 0.0f;
  if (w.last < 0) return glm::distance(w.pos, lines_[slot].goal);
  return glm::distance(w.pos, w.corner) + w.cornerAfter;
}

void NavCrowd::AdvanceCorners(Walker& w, const Line& line) {
  const int last = w.last;
  while (w.next < last) {
    const glm::vec3& c = w.corner;
    const glm::vec3 off = FlatOf(w.pos - c);
    const float d = Flat(off);
    if (d >= kCornerPast) break;
    const glm::vec3& after = line.corners[static_cast<size_t>(w.next + 1)];
    if (d > kCornerReach) {
      // Shoved round the corner without touching it: past it both along the way in and the way out.
      const glm::vec3 in = c - (w.next > 0 ? line.corners[static_cast<size_t>(w.next - 1)] : line.start);
      const glm::vec3 out = after - c;
      if (glm::dot(off, FlatOf(in)) <= 0.0f || glm::dot(off, FlatOf(out)) <= 0.0f) break;
    } else if (d > kCornerTouch) {
      const glm::vec3 ahead = FlatOf(after - w.pos);
      const float far = Flat(ahead);
      if (far > 1e-4f && !mesh_.InSight({w.ref, w.pos}, w.pos + ahead * (std::min(far, kRoundWallProbe) / far))) break;
    }
    ++w.next;
    w.corner = line.corners[static_cast<size_t>(w.next)];
    w.cornerAfter = line.after[static_cast<size_t>(w.next)];
  }
  if (!w.complete && w.next == last && last >= 0 && Flat(w.pos - w.corner) <= kCornerReach) {
    w.wantsPlan = true;  // the end of the line so far: the rest is planned from here
  }
}

void NavCrowd::BuildGrid() {
  const size_t n = walkers_.size();
  size_t buckets = 16;
  while (buckets < n * 2) buckets <<= 1;
  cellMask_ = static_cast<uint32_t>(buckets - 1);
  cellOf_.resize(n);
  cellStart_.assign(buckets + 1, 0);
  sorted_.resize(n);
  packed_.resize(n);
  packedOf_.resize(n);
  for (size_t i = 0; i < n; ++i) {
    const Walker& w = walkers_[i];
    const uint32_t h = w.used ? (CellHash(CellCoord(w.pos.x), CellCoord(w.pos.z)) & cellMask_) : UINT32_MAX;
    cellOf_[i] = h;
    if (w.used) ++cellStart_[h + 1];
  }
  for (size_t b = 0; b < buckets; ++b) cellStart_[b + 1] += cellStart_[b];
  std::vector<uint32_t>& fill = cellOf_;  // reuse: the write cursor is start + placed so far
  std::vector<uint32_t> cursor(cellStart_.begin(), cellStart_.end() - 1);
  for (size_t i = 0; i < n; ++i) {
    if (fill[i] == UINT32_MAX) continue;
    const uint32_t k = cursor[fill[i]]++;
    sorted_[k] = static_cast<int>(i);
    const Walker& w = walkers_[i];
    packed_[k] = {w.pos.x, w.pos.z, w.vel.x, w.vel.z, w.pos.x, w.pos.z, w.params.radius, static_cast<int>(i),
                  w.params.stopped};
    packedOf_[i] = k;
  }
  Bound(standBounds_, false);
}

void NavCrowd::Bound(std::vector<Bounds>& bounds, bool targets) const {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  bounds.resize(cellStart_.size() - 1);
  for (size_t b = 0; b + 1 < cellStart_.size(); ++b) {
    const uint32_t k0 = cellStart_[b], k1 = cellStart_[b + 1];
    if (k0 == k1) continue;  // never read
    Bounds box{kInf, kInf, -kInf, -kInf, 0.0f};
    bool finite = true;
    for (uint32_t k = k0; k < k1; ++k) {
      const Packed& o = packed_[k];
      const float x = targets ? o.tx : o.x;
      const float z = targets ? o.tz : o.z;
      finite = finite && std::isfinite(x) && std::isfinite(z) && std::isfinite(o.radius);
      box.x0 = std::min(box.x0, x);
      box.x1 = std::max(box.x1, x);
      box.z0 = std::min(box.z0, z);
      box.z1 = std::max(box.z1, z);
      box.radius = std::max(box.radius, o.radius);
    }
    // Someone off the map (not a number, or at infinity) is never judged out of reach.
    if (!finite) box = {-kInf, -kInf, kInf, kInf, kInf};
    bounds[b] = box;
  }
}

// The velocity the walker wants: along its line at its speed, bent aside for those coming at
// it and away from those too close.
glm::vec3 NavCrowd::Steer(int self, const Walker& w) const {
  if (!w.hasPath || w.last < 0 || w.params.speed <= 0.0f) return glm::vec3(0.0f);
  const glm::vec3& corner = w.corner;
  const glm::vec3 to = FlatOf(corner - w.pos);
  const float dist = Flat(to);
  const bool last = w.next == w.last;
  if (dist < 1e-4f) return glm::vec3(0.0f);
  const glm::vec3 dir = to / dist;
  float speed = w.params.speed;
  // Brake into the end of the line rather than overshoot it.
  if (last && w.complete) speed = std::min(speed, std::sqrt(2.0f * std::max(w.params.acceleration, 0.1f) * dist));
  if (w.goingRound) return GoRound(self, w, dir, speed);
  if (w.params.directApproach) return dir * speed;

  const glm::vec3 right(dir.z, 0.0f, -dir.x);
  const glm::vec3 want = dir * speed;
  const float range = w.params.radius * kRangeRadii;
  // Further than this is out of range whatever the rounding: passed over without a square root.
  const float farSquared = (range * 1.001f) * (range * 1.001f);
  glm::vec3 bend(0.0f);
  int seen = 0;
  const int cx = CellCoord(w.pos.x), cz = CellCoord(w.pos.z);
  const auto heed = [&](const Packed& o) {
    if (o.slot == self) return;
    const glm::vec3 rel(o.x - w.pos.x, 0.0f, o.z - w.pos.z);
    const float d = Flat(rel);
    if (d > range || d < 1e-5f) return;
    ++seen;
    const float room = w.params.radius + o.radius + kPassingRoom;
    if (d < room) bend -= rel / d * ((1.0f - d / room) * kSeparationWeight);
    // Someone whose way crosses ours within the horizon: step to the side away from where
    // we would meet, to the right when we would meet head on.
    const glm::vec3 closing = want - glm::vec3(o.vx, 0.0f, o.vz);
    const float cc = glm::dot(closing, closing);
    if (cc < 1e-4f || glm::dot(rel, dir) <= 0.0f) return;
    const float t = glm::dot(rel, closing) / cc;
    if (t <= 0.0f || t >= kHorizon) return;
    const glm::vec3 miss = rel - closing * t;
    const float missBy = Flat(miss);
    if (missBy >= room) return;
    const float side = glm::dot(miss, right);
    const float away = std::abs(side) < 0.05f * room ? 1.0f : (side > 0.0f ? -1.0f : 1.0f);
    bend += right * (away * kSideWeight * (1.0f - t / kHorizon) * (1.0f - missBy / room));
  };
  for (int dz = -1; dz <= 1 && seen < kMaxNeighbours; ++dz) {
    for (int dx = -1; dx <= 1 && seen < kMaxNeighbours; ++dx) {
      const uint32_t h = CellHash(cx + dx, cz + dz) & cellMask_;
      const uint32_t end = cellStart_[h + 1];
      if (cellStart_[h] == end || OutOfReach(standBounds_[h], w.pos.x, w.pos.z, range)) continue;
      for (uint32_t from = cellStart_[h]; from < end && seen < kMaxNeighbours; from += kSift) {
        uint32_t near[kSift];
        uint32_t count = 0;
        const uint32_t to = std::min(from + kSift, end);
        for (uint32_t k = from; k < to; ++k) {
          const float rx = packed_[k].x - w.pos.x, rz = packed_[k].z - w.pos.z;
          near[count] = k;
          count += !(rx * rx + rz * rz > farSquared);
        }
        for (uint32_t c = 0; c < count && seen < kMaxNeighbours; ++c) heed(packed_[near[c]]);
      }
    }
  }
  glm::vec3 v = dir + bend;
  const float len = Flat(v);
  if (len < 1e-4f) return glm::vec3(0.0f);
  return v / len * speed;
}

// Nobody standing (or, with `stoppedOnly`, nobody held in place) within the walker's reach along
// the next kRoundProbe metres of `dir`, and no wall along the next kRoundWallProbe.
bool NavCrowd::Clear(int self, const Walker& w, const glm::vec3& dir, bool stoppedOnly) const {
  const int cx = CellCoord(w.pos.x), cz = CellCoord(w.pos.z);
  // Whoever the probe meets stands within its length and both radii of the walker.
  const float probe = w.params.radius + kRoundProbe * Flat(dir) * 1.001f;
  for (int dz = -1; dz <= 1; ++dz) {
    for (int dx = -1; dx <= 1; ++dx) {
      const uint32_t h = CellHash(cx + dx, cz + dz) & cellMask_;
      if (cellStart_[h] == cellStart_[h + 1]) continue;
      const Bounds& box = standBounds_[h];
      if (OutOfReach(box, w.pos.x, w.pos.z, probe + box.radius)) continue;
      for (uint32_t k = cellStart_[h]; k < cellStart_[h + 1]; ++k) {
        const Packed& o = packed_[k];
        if (o.slot == self) continue;
        if (!o.stopped && (stoppedOnly || o.vx * o.vx + o.vz * o.vz > kStandingSpeed * kStandingSpeed)) continue;
        const glm::vec3 rel(o.x - w.pos.x, 0.0f, o.z - w.pos.z);
        const float along = glm::dot(rel, dir);
        if (along <= 0.0f) continue;  // behind: walking this way parts from it
        const float reach = w.params.radius + o.radius;
        const float t = std::min(along, kRoundProbe);
        const glm::vec3 off = rel - dir * t;
        if (off.x * off.x + off.z * off.z < reach * reach) return false;
      }
    }
  }
  return mesh_.InSight({w.ref, w.pos}, w.pos + dir * kRoundWallProbe);
}

// The heading nearest the line that is clear, turning to the walker's side first. Penned in by
// those standing, it shoulders through those that only stand (they give way), past those held in
// place; the line itself when even that is shut (the push apart still works).
glm::vec3 NavCrowd::GoRound(int self, const Walker& w, const glm::vec3& dir, float speed) const {
  const float step = kRoundStepDegrees * 3.14159265f / 180.0f;
  const glm::vec3 right(dir.z, 0.0f, -dir.x);  // as the side step's
  for (const bool stoppedOnly : {false, true}) {
    for (int pass = 0; pass < 2; ++pass) {
      const float side = pass == 0 ? w.roundSide : -w.roundSide;
      for (int i = pass; i <= kRoundSteps; ++i) {
        const float a = side * step * static_cast<float>(i);
        const glm::vec3 heading = dir * std::cos(a) + right * std::sin(a);
        if (Clear(self, w, heading, stoppedOnly)) return heading * speed;
      }
    }
  }
  return dir * speed;
}

void NavCrowd::Update(float dt) {
  if (!(dt > 0.0f)) return;
  BuildGrid();
  const size_t n = walkers_.size();
  target_.resize(n);
  // Each walker's step reads only itself and what the grid holds of the others, so the walkers
  // are taken in grid order: those of one cell one after another, their neighbours at hand.
  const uint32_t placed = cellStart_.back();
  for (uint32_t k = 0; k < placed; ++k) {
    if (k + kAhead < placed) PrefetchWalker(sorted_[k + kAhead]);
    const size_t i = static_cast<size_t>(sorted_[k]);
    Walker& w = walkers_[i];
    if (w.params.stopped) {
      target_[i] = w.pos;
      continue;
    }
    if (w.hasPath) AdvanceCorners(w, lines_[i]);
    const glm::vec3 desired = Steer(static_cast<int>(i), w);
    glm::vec3 dv = desired - w.vel;
    dv.y = 0.0f;
    const float maxDv = w.params.acceleration * dt;
    const float l = Flat(dv);
    if (l > maxDv && l > 0.0f) dv *= maxDv / l;
    w.vel += dv;
    glm::vec3 step = w.vel * dt;
    // Never past the end of the line in one step.
    if (w.hasPath && w.complete && w.next == w.last) {
      const float left = Flat(w.corner - w.pos);
      const float s = Flat(step);
      if (s > left && s > 0.0f) step *= left / s;
    }
    target_[i] = w.pos + step;
    Packed& me = packed_[k];
    me.tx = target_[i].x;
    me.tz = target_[i].z;
  }
  // Walkers that overlap after the step are pushed apart; a stopped one does not give way. Each
  // push reads only the steps the grid holds, so this too goes in grid order.
  Bound(targetBounds_, true);
  for (uint32_t k = 0; k < placed; ++k) {
    if (k + kAhead < placed) PrefetchWalker(sorted_[k + kAhead]);
    const size_t i = static_cast<size_t>(sorted_[k]);
    Walker& w = walkers_[i];
    if (w.params.stopped) continue;
    glm::vec3 push(0.0f);
    const int cx = CellCoord(w.pos.x), cz = CellCoord(w.pos.z);
    const glm::vec3 mine = target_[i];  // everyone is pushed from where the others meant to be
    int seen = 0;
    for (int dz = -1; dz <= 1; ++dz) {
      for (int dx = -1; dx <= 1; ++dx) {
        const uint32_t h = CellHash(cx + dx, cz + dz) & cellMask_;
        if (cellStart_[h] == cellStart_[h + 1]) continue;
        const Bounds& box = targetBounds_[h];
        const float widest = (w.params.radius + box.radius) * 1.001f;
        if (OutOfReach(box, mine.x, mine.z, widest)) continue;
        // Apart by more than the widest reach in the bucket: no touch, whatever the rounding.
        const float farSquared = widest * widest;
        const uint32_t end = cellStart_[h + 1];
        for (uint32_t from = cellStart_[h]; from < end && seen < kMaxNeighbours; from += kSift) {
          uint32_t near[kSift];
          uint32_t count = 0;
          const uint32_t to = std::min(from + kSift, end);
          for (uint32_t k = from; k < to; ++k) {
            const float rx = mine.x - packed_[k].tx, rz = mine.z - packed_[k].tz;
            near[count] = k;
            count += !(rx * rx + rz * rz > farSquared);
          }
          for (uint32_t c = 0; c < count && seen < kMaxNeighbours; ++c) {
            const Packed& o = packed_[near[c]];
            const size_t j = static_cast<size_t>(o.slot);
            if (j == i) continue;
            const glm::vec3 rel(mine.x - o.tx, 0.0f, mine.z - o.tz);
            const float d = Flat(rel);
            const float reach = w.params.radius + o.radius;
            if (d >= reach) continue;
            ++seen;
            const float share = o.stopped ? 1.0f : 0.5f;
            // Two on the same spot part along any fixed line, the lower slot to one side.
            const glm::vec3 away = d > 1e-4f ? rel / d : glm::vec3(i < j ? 1.0f : -1.0f, 0.0f, 0.0f);
            push += away * ((reach - d) * share);
          }
        }
      }
    }
    target_[i] += push;
  }
  for (size_t i = 0; i < n; ++i) {
    Walker& w = walkers_[i];
    if (!w.used || w.params.stopped) continue;
    const glm::vec3 move = target_[i] - w.pos;
    if (move.x * move.x + move.z * move.z > 1e-10f) {
      const NavMesh::Point to = mesh_.MoveAlong({w.ref, w.pos}, target_[i]);
      w.pos = to.position;
      w.ref = to.ref;
    }
    if (!w.hasPath) continue;
    const float left = w.left = Measure(i);
    if (w.params.speed <= 0.0f) continue;
    // Headway is ground both gained along the line and covered on foot: a line planned afresh
    // from where the walker stands, or a corner counted as reached, shortens what is left
    // without a step taken.
    const glm::vec3 covered = w.pos - w.mark;
    if (left < w.best - kHeadway && covered.x * covered.x + covered.z * covered.z >= kHeadway * kHeadway) {
      w.best = left;
      w.mark = w.pos;
      w.sinceHeadway = 0.0f;
      w.goingRound = false;
    } else if ((w.sinceHeadway += dt) > kHeadwaySeconds) {
      // Off its line round a corner: plan again from here. Either way it goes round what holds it
      // (standing walkers, a wall corner that it was shoved past), and when going round one way
      // led nowhere, the other way.
      if (w.last >= 0 && !mesh_.InSight({w.ref, w.pos}, w.corner)) {
        w.wantsPlan = true;
      }
      if (w.goingRound) w.roundSide = -w.roundSide;
      w.goingRound = true;
      w.best = left;
      w.mark = w.pos;
      w.sinceHeadway = 0.0f;
    }
  }
}

}  // namespace engine
