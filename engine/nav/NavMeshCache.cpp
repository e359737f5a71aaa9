/*
 * Turns a navmesh into bytes and back, and keeps those bytes in a file or in a short in-process
 * list. Save and Remember both go through Encode, Load and Recall both through Decode, so the two
 * ways of keeping share one layout and the same checks. The caller computes Key first and passes
 * the same value to storing and fetching. The in-process list is the only shared state, and a
 * mutex guards it.
 */
#include "engine/nav/NavMeshCache.h"

#include <deque>
#include <mutex>
#include <vector>

#include <recastnavigation/DetourAlloc.h>

#include "engine/store/KeptFile.h"

namespace engine {
namespace {
using kept::Put;
using kept::PutBytes;
using nav_detail::NavMeshOwner;

constexpr char kMagic[8] = {'D', 'W', 'N', 'A', 'V', 'M', 'S', 'H'};
// Goes into the file header and into Key. Raise it whenever the layout written by Encode and read
// by Decode changes.
constexpr uint32_t kFormat = 1;
// Raise when the baker changes what it makes of the same boxes: older files become stale.
constexpr uint32_t kBakerRecipe = 2;
// A tile larger than this is no tile of ours.
constexpr uint32_t kLargestTile = 64u << 20;

// A kept mesh from its bytes, as Save wrote them.
NavMeshCache::Loaded Decode(const std::vector<unsigned char>& bytes, uint64_t key) {
  using Outcome = NavMeshCache::Outcome;
  NavMeshCache::Loaded out;
  // Drops any mesh along with the reason. The move is needed because out is captured by reference
  // and its unique_ptr cannot be copied.
  auto damaged = [&](const std::string& why) {
    out.outcome = Outcome::Damaged;
    out.why = why;
    out.mesh.reset();
    return std::move(out);
  };
  const kept::Opened file = kept::Open(bytes, kMagic, kFormat, key, "navmesh");
  if (file.outcome == Outcome::Damaged) return damaged(file.why);
  // Other outcomes pass through unchanged, without a reason.
  if (file.outcome != Outcome::Loaded) {
    out.outcome = file.outcome;
    return out;
  }
  kept::Reader r(bytes, file.bodyBegin, file.bodyEnd);
  dtNavMeshParams params{};
  uint32_t tiles = 0;
  // Same fields in the same order as Encode puts them.
  if (!r.Read(&params.orig) || !r.Read(&params.tileWidth) || !r.Read(&params.tileHeight) ||
      !r.Read(&params.maxTiles) || !r.Read(&params.maxPolys) || !r.Read(&tiles)) {
    return damaged("its header is cut short");
  }
  // The sign test comes first, since a negative maxTiles would become a huge unsigned limit in the
  // cast.
  if (params.maxTiles <= 0 || tiles > static_cast<uint32_t>(params.maxTiles)) return damaged("its tile count is wrong");
  NavMeshOwner mesh(dtAllocNavMesh());
  if (!mesh || dtStatusFailed(mesh->init(&params))) return damaged("its navmesh settings are refused");
  for (uint32_t i = 0; i < tiles; ++i) {
    uint32_t size = 0;
    // Checked before allocating, so a wrong size cannot ask for gigabytes; the limit also keeps
    // the cast to int below in range.
    if (!r.Read(&size) || size == 0 || size > kLargestTile) return damaged("a tile size is wrong");
    // From Detour's own allocator, because the navmesh later releases the tile with dtFree.
    auto* data = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
    if (!data) return damaged("there is no memory for a tile");
    if (!r.Take(data, size)) {
      dtFree(data);
      return damaged("a tile is cut short");
    }
    // DT_TILE_FREE_DATA hands the buffer to the navmesh only on success; after a refusal it is
    // still ours to free.
    if (dtStatusFailed(mesh->addTile(data, static_cast<int>(size), DT_TILE_FREE_DATA, 0, nullptr))) {
      dtFree(data);
      return damaged("a tile is refused");
    }
  }
  if (!r.done()) return damaged("it has bytes after the last tile");
  auto loaded = std::make_unique<NavMesh>(std::move(mesh));
  if (!loaded->valid()) return damaged("its navmesh cannot be queried");
  out.outcome = Outcome::Loaded;
  out.mesh = std::move(loaded);
  return out;
}

// The bytes Save writes: header, tiles, checksum.
std::vector<unsigned char> Encode(uint64_t key, const dtNavMesh* m) {
  std::vector<unsigned char> bytes;
  kept::Begin(&bytes, kMagic, kFormat, key);
  const dtNavMeshParams* params = m->getParams();
  Put(&bytes, params->orig);
  Put(&bytes, params->tileWidth);
  Put(&bytes, params->tileHeight);
  Put(&bytes, params->maxTiles);
  Put(&bytes, params->maxPolys);
  uint32_t tiles = 0;
  // The count precedes the tiles, so this test must match the one in the writing loop: Decode
  // reads exactly that many and refuses leftover bytes.
  for (int i = 0; i < m->getMaxTiles(); ++i) {
    const dtMeshTile* t = m->getTile(i);
    if (t && t->header && t->data && t->dataSize > 0) ++tiles;
  }
  Put(&bytes, tiles);
  for (int i = 0; i < m->getMaxTiles(); ++i) {
    const dtMeshTile* t = m->getTile(i);
    if (!t || !t->header || !t->data || t->dataSize <= 0) continue;
    Put(&bytes, static_cast<uint32_t>(t->dataSize));
    PutBytes(&bytes, t->data, static_cast<size_t>(t->dataSize));
  }
  kept::Seal(&bytes);
  return bytes;
}

}  // namespace

// A new setting that affects the mesh must be added here, or a mesh baked with its old value would
// still be accepted.
uint64_t NavMeshCache::Key(const NavGeometry& geometry, const NavBakeSettings& s) {
  kept::ContentHash h;
  h.AddValue(kFormat);
  h.AddValue(kBakerRecipe);
  h.AddValue(static_cast<uint32_t>(DT_NAVMESH_VERSION));
  h.AddValue(s.cellSize);
  h.AddValue(s.cellHeight);
  h.AddValue(s.agentRadius);
  h.AddValue(s.agentHeight);
  h.AddValue(s.agentMaxClimb);
  h.AddValue(s.maxSlopeDegrees);
  h.AddValue(s.tileCells);
  h.AddValue(s.tileAnchor.has_value());
  if (s.tileAnchor) {
    h.AddValue(s.tileAnchor->x);
    h.AddValue(s.tileAnchor->y);
  }
  // Not maxThreads: the same mesh comes out on any number of threads.
  h.AddValue(static_cast<uint64_t>(geometry.surfaces.size()));
  // Each list follows its count, so one surface and two obstacles differ from two surfaces and one
  // obstacle with the same corners.
  for (const NavBox& b : geometry.surfaces) h.Add(b.corners.data(), sizeof b.corners);
  h.AddValue(static_cast<uint64_t>(geometry.obstacles.size()));
  for (const NavBox& b : geometry.obstacles) h.Add(b.corners.data(), sizeof b.corners);
  return h.value();
}

NavMeshCache::Loaded NavMeshCache::Load(const std::filesystem::path& file, uint64_t key) {
  kept::FileBytes read = kept::ReadFile(file);
  if (read.outcome != Outcome::Loaded) return {read.outcome, nullptr, read.why};
  return Decode(read.bytes, key);
}

bool NavMeshCache::Save(const std::filesystem::path& file, uint64_t key, const NavMesh& mesh, std::string* error) {
  const dtNavMesh* m = mesh.detour();
  if (!m) {
    *error = "there is no mesh to keep";
    return false;
  }
  return kept::WriteFile(file, Encode(key, m), error);
}

namespace {
// Meshes of scenes with nowhere to keep a file, newest last.
constexpr size_t kRemembered = 4;
std::mutex rememberedLock;
std::deque<std::pair<uint64_t, std::vector<unsigned char>>> remembered;
}  // namespace

void NavMeshCache::Remember(uint64_t key, const NavMesh& mesh) {
  if (!mesh.detour()) return;
  // Encoded before taking the lock, so other threads wait only for the list change.
  std::vector<unsigned char> bytes = Encode(key, mesh.detour());
  std::lock_guard<std::mutex> hold(rememberedLock);
  // Storing a key again moves it to the newest end: after 1, 2, 3, 4, storing 2 and then 5 drops 1
  // and leaves 3, 4, 2, 5.
  std::erase_if(remembered, [key](const auto& entry) { return entry.first == key; });
  remembered.emplace_back(key, std::move(bytes));
  while (remembered.size() > kRemembered) remembered.pop_front();
}

NavMeshCache::Loaded NavMeshCache::Recall(uint64_t key) {
  std::vector<unsigned char> bytes;
  {
    std::lock_guard<std::mutex> hold(rememberedLock);
    for (const auto& entry : remembered) {
      // Copied out under the lock, since another thread may drop the entry while Decode runs.
      if (entry.first == key) bytes = entry.second;
    }
  }
  if (bytes.empty()) return {};
  return Decode(bytes, key);
}

}  // namespace engine
