#include "engine/nav/NavMeshCache.h"

#include <cstring>
#include <deque>
#include <fstream>
#include <mutex>
#include <system_error>
#include <vector>

#include <recastnavigation/DetourAlloc.h>

namespace engine {
namespace {
using nav_detail::NavMeshOwner;

constexpr char kMagic[8] = {'D', 'W', 'N', 'A', 'V', 'M', 'S', 'H'};
constexpr uint32_t kFormat = 1;
// Raise when the baker changes what it makes of the same boxes: older files become stale.
constexpr uint32_t kBakerRecipe = 1;
// A tile larger than this is no tile of ours.
constexpr uint32_t kLargestTile = 64u << 20;

// A quick 64-bit mix over whole words, then the tail bytes.
class Hash {
 public:
  void Add(const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    while (size >= 8) {
      uint64_t w;
      std::memcpy(&w, p, 8);
      Mix(w);
      p += 8;
      size -= 8;
    }
    uint64_t tail = 0;
    std::memcpy(&tail, p, size);
    Mix(tail ^ (static_cast<uint64_t>(size) << 56));
  }
  template <class T>
  void AddValue(const T& v) {
    Add(&v, sizeof v);
  }
  uint64_t value() const { return h_ ^ (h_ >> 31); }

 private:
  void Mix(uint64_t w) {
    h_ ^= w;
    h_ *= 0x9E3779B97F4A7C15ull;
    h_ ^= h_ >> 29;
  }
  uint64_t h_ = 0xCBF29CE484222325ull;
};

// Reads fixed-size fields off a byte buffer; any read past the end marks it failed.
class Reader {
 public:
  Reader(const std::vector<unsigned char>& bytes, size_t end) : bytes_(bytes), end_(end) {}
  template <class T>
  bool Read(T* out) {
    return Bytes(out, sizeof *out);
  }
  bool Bytes(void* out, size_t n) {
    if (n > end_ - at_) return false;
    std::memcpy(out, bytes_.data() + at_, n);
    at_ += n;
    return true;
  }
  bool done() const { return at_ == end_; }

 private:
  const std::vector<unsigned char>& bytes_;
  size_t end_;
  size_t at_ = 0;
};

void PutBytes(std::vector<unsigned char>* out, const void* data, size_t size) {
  const size_t at = out->size();
  out->resize(at + size);
  std::memcpy(out->data() + at, data, size);
}

template <class T>
void Put(std::vector<unsigned char>* out, const T& v) {
  PutBytes(out, &v, sizeof v);
}

// A kept mesh from its bytes, as Save wrote them.
NavMeshCache::Loaded Decode(const std::vector<unsigned char>& bytes, uint64_t key) {
  using Outcome = NavMeshCache::Outcome;
  NavMeshCache::Loaded out;
  auto damaged = [&](const std::string& why) {
    out.outcome = Outcome::Damaged;
    out.why = why;
    out.mesh.reset();
    return std::move(out);
  };
  const size_t headerSize = sizeof kMagic + sizeof(uint32_t) + sizeof(uint64_t);
  if (bytes.size() < headerSize + sizeof(uint64_t)) return damaged("it is too short");
  const size_t body = bytes.size() - sizeof(uint64_t);
  uint64_t stored = 0;
  std::memcpy(&stored, bytes.data() + body, sizeof stored);
  Hash check;
  check.Add(bytes.data(), body);
  Reader r(bytes, body);
  char magic[8];
  uint32_t format = 0;
  uint64_t fileKey = 0;
  r.Bytes(magic, sizeof magic);
  r.Read(&format);
  r.Read(&fileKey);
  if (std::memcmp(magic, kMagic, sizeof kMagic) != 0) return damaged("it is not a navmesh file");
  if (check.value() != stored) return damaged("its checksum does not match");
  if (format != kFormat || fileKey != key) {
    out.outcome = Outcome::Stale;
    return out;
  }
  dtNavMeshParams params{};
  uint32_t tiles = 0;
  if (!r.Read(&params.orig) || !r.Read(&params.tileWidth) || !r.Read(&params.tileHeight) ||
      !r.Read(&params.maxTiles) || !r.Read(&params.maxPolys) || !r.Read(&tiles)) {
    return damaged("its header is cut short");
  }
  if (params.maxTiles <= 0 || tiles > static_cast<uint32_t>(params.maxTiles)) return damaged("its tile count is wrong");
  NavMeshOwner mesh(dtAllocNavMesh());
  if (!mesh || dtStatusFailed(mesh->init(&params))) return damaged("its navmesh settings are refused");
  for (uint32_t i = 0; i < tiles; ++i) {
    uint32_t size = 0;
    if (!r.Read(&size) || size == 0 || size > kLargestTile) return damaged("a tile size is wrong");
    auto* data = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
    if (!data) return damaged("there is no memory for a tile");
    if (!r.Bytes(data, size)) {
      dtFree(data);
      return damaged("a tile is cut short");
    }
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
  PutBytes(&bytes, kMagic, sizeof kMagic);
  Put(&bytes, kFormat);
  Put(&bytes, key);
  const dtNavMeshParams* params = m->getParams();
  Put(&bytes, params->orig);
  Put(&bytes, params->tileWidth);
  Put(&bytes, params->tileHeight);
  Put(&bytes, params->maxTiles);
  Put(&bytes, params->maxPolys);
  uint32_t tiles = 0;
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
  Hash check;
  check.Add(bytes.data(), bytes.size());
  Put(&bytes, check.value());
  return bytes;
}

}  // namespace

uint64_t NavMeshCache::Key(const NavGeometry& geometry, const NavBakeSettings& s) {
  Hash h;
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
  for (const NavBox& b : geometry.surfaces) h.Add(b.corners.data(), sizeof b.corners);
  h.AddValue(static_cast<uint64_t>(geometry.obstacles.size()));
  for (const NavBox& b : geometry.obstacles) h.Add(b.corners.data(), sizeof b.corners);
  return h.value();
}

NavMeshCache::Loaded NavMeshCache::Load(const std::filesystem::path& file, uint64_t key) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return {};  // Missing
  std::ifstream in(file, std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return {Outcome::Damaged, nullptr, "it cannot be read"};
  return Decode(bytes, key);
}

bool NavMeshCache::Save(const std::filesystem::path& file, uint64_t key, const NavMesh& mesh, std::string* error) {
  const dtNavMesh* m = mesh.detour();
  if (!m) {
    *error = "there is no mesh to keep";
    return false;
  }
  const std::vector<unsigned char> bytes = Encode(key, m);
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  std::filesystem::path temp = file;
  temp += ".part";
  {
    std::ofstream outFile(temp, std::ios::binary | std::ios::trunc);
    outFile.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    outFile.flush();
    if (!outFile) {
      *error = "cannot write " + temp.string();
      std::filesystem::remove(temp, ec);
      return false;
    }
  }
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    *error = "cannot move " + temp.string() + " into place: " + ec.message();
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

namespace {
// Meshes of scenes with nowhere to keep a file, newest last.
constexpr size_t kRemembered = 4;
std::mutex rememberedLock;
std::deque<std::pair<uint64_t, std::vector<unsigned char>>> remembered;
}  // namespace

void NavMeshCache::Remember(uint64_t key, const NavMesh& mesh) {
  if (!mesh.detour()) return;
  std::vector<unsigned char> bytes = Encode(key, mesh.detour());
  std::lock_guard<std::mutex> hold(rememberedLock);
  std::erase_if(remembered, [key](const auto& entry) { return entry.first == key; });
  remembered.emplace_back(key, std::move(bytes));
  while (remembered.size() > kRemembered) remembered.pop_front();
}

NavMeshCache::Loaded NavMeshCache::Recall(uint64_t key) {
  std::vector<unsigned char> bytes;
  {
    std::lock_guard<std::mutex> hold(rememberedLock);
    for (const auto& entry : remembered) {
      if (entry.first == key) bytes = entry.second;
    }
  }
  if (bytes.empty()) return {};
  return Decode(bytes, key);
}

}  // namespace engine
