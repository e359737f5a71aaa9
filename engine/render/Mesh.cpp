#include "engine/render/Mesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <functional>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <map>
#include <mutex>

namespace engine {
namespace {

std::atomic<uint64_t> nextMeshId{1};

// One ring of a surface of revolution about y: its radius, height and the outward normal of the
// profile at that ring (in the r-y plane).
struct ProfilePoint {
  float radius;
  float y;
  float normalR;
  float normalY;
};

class Builder {
 public:
  uint32_t Add(glm::vec3 p, glm::vec3 n) {
    vertices.push_back({p, glm::normalize(n)});
    return static_cast<uint32_t>(vertices.size() - 1);
  }
  void Triangle(uint32_t a, uint32_t b, uint32_t c) { indices.insert(indices.end(), {a, b, c}); }

  // Rings from the bottom of the profile to its top, `segments` around. Rings of radius zero
  // (the poles) make fans rather than degenerate quads.
  void Lathe(const std::vector<ProfilePoint>& profile, int segments) {
    const uint32_t base = static_cast<uint32_t>(vertices.size());
    const int columns = segments + 1;  // the seam is duplicated
    for (const ProfilePoint& p : profile) {
      for (int j = 0; j <= segments; ++j) {
        const float t = glm::two_pi<float>() * static_cast<float>(j) / static_cast<float>(segments);
        const float c = std::cos(t), s = std::sin(t);
        Add({p.radius * c, p.y, p.radius * s}, {p.normalR * c, p.normalY, p.normalR * s});
      }
    }
    for (size_t i = 0; i + 1 < profile.size(); ++i) {
      for (int j = 0; j < segments; ++j) {
        const uint32_t a = base + static_cast<uint32_t>(i * columns + j);
        const uint32_t b = a + 1;
        const uint32_t d = a + static_cast<uint32_t>(columns);
        const uint32_t c = d + 1;
        if (profile[i + 1].radius > 0.0f) Triangle(a, d, c);
        if (profile[i].radius > 0.0f) Triangle(a, c, b);
      }
    }
  }

  // A flat disc at height y facing up (+y) or down.
  void Cap(float radius, float y, bool up, int segments) {
    const glm::vec3 n(0.0f, up ? 1.0f : -1.0f, 0.0f);
    const uint32_t centre = Add({0.0f, y, 0.0f}, n);
    const uint32_t first = static_cast<uint32_t>(vertices.size());
    for (int j = 0; j <= segments; ++j) {
      const float t = glm::two_pi<float>() * static_cast<float>(j) / static_cast<float>(segments);
      Add({radius * std::cos(t), y, radius * std::sin(t)}, n);
    }
    for (int j = 0; j < segments; ++j) {
      const uint32_t p0 = first + static_cast<uint32_t>(j), p1 = p0 + 1;
      if (up) {
        Triangle(centre, p1, p0);
      } else {
        Triangle(centre, p0, p1);
      }
    }
  }

  // A flat quad centred on `centre`, spanned by the half-axes u and v, facing cross(u, v).
  void Quad(glm::vec3 centre, glm::vec3 u, glm::vec3 v) {
    const glm::vec3 n = glm::cross(u, v);
    const uint32_t a = Add(centre - u - v, n);
    const uint32_t b = Add(centre + u - v, n);
    const uint32_t c = Add(centre + u + v, n);
    const uint32_t d = Add(centre - u + v, n);
    Triangle(a, b, c);
    Triangle(a, c, d);
  }

  std::shared_ptr<Mesh> Finish(std::string name) {
    return std::make_shared<Mesh>(std::move(name), std::move(vertices), std::move(indices));
  }

  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;
};

// Quarter circle of a sphere or capsule cap, from the equator (phi = 0) towards a pole.
void AddCapRings(std::vector<ProfilePoint>& profile, float radius, float centreY, bool top, int rings) {
  for (int k = 0; k <= rings; ++k) {
    // Bottom caps run from the pole up to the equator, top caps from the equator up to the pole.
    const float f = static_cast<float>(k) / static_cast<float>(rings);
    const float phi = top ? f * glm::half_pi<float>() : (f - 1.0f) * glm::half_pi<float>();
    const float c = std::cos(phi), s = std::sin(phi);
    // The pole itself has radius exactly zero, so it fans instead of making slivers.
    const bool pole = top ? k == rings : k == 0;
    profile.push_back({pole ? 0.0f : radius * c, centreY + radius * s, pole ? 0.0f : c, s});
  }
}

std::shared_ptr<const Mesh> Cached(const std::string& key, const std::function<std::shared_ptr<const Mesh>()>& make) {
  // Scenes may be built on a loading thread while the main thread draws.
  static std::mutex mutex;
  static std::map<std::string, std::shared_ptr<const Mesh>> cache;
  std::lock_guard<std::mutex> lock(mutex);
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  auto mesh = make();
  cache.emplace(key, mesh);
  return mesh;
}

}  // namespace

Mesh::Mesh(std::string name, std::vector<MeshVertex> vertices, std::vector<uint32_t> indices)
    : name_(std::move(name)), vertices_(std::move(vertices)), indices_(std::move(indices)), id_(nextMeshId++) {
  // A trailing partial triangle or an index past the end would read outside the vertex buffer:
  // such triangles are dropped.
  const uint32_t count = static_cast<uint32_t>(vertices_.size());
  std::vector<uint32_t> kept;
  kept.reserve(indices_.size());
  for (size_t i = 0; i + 2 < indices_.size(); i += 3) {
    if (indices_[i] < count && indices_[i + 1] < count && indices_[i + 2] < count) {
      kept.insert(kept.end(), {indices_[i], indices_[i + 1], indices_[i + 2]});
    }
  }
  indices_ = std::move(kept);
  for (const MeshVertex& v : vertices_) radius_ = std::max(radius_, glm::length(v.position));
}

std::shared_ptr<const Mesh> Mesh::Box() {
  return Cached("Box", [] {
    Builder b;
    const float h = 0.5f;
    const glm::vec3 x(h, 0, 0), y(0, h, 0), z(0, 0, h);
    b.Quad(x, y, z);
    b.Quad(-x, z, y);
    b.Quad(y, z, x);
    b.Quad(-y, x, z);
    b.Quad(z, x, y);
    b.Quad(-z, y, x);
    return b.Finish("Box");
  });
}

std::shared_ptr<const Mesh> Mesh::Plane() {
  return Cached("Plane", [] {
    Builder b;
    b.Quad(glm::vec3(0.0f), {0, 0, 0.5f}, {0.5f, 0, 0});
    return b.Finish("Plane");
  });
}

std::shared_ptr<const Mesh> Mesh::Rounded(std::shared_ptr<Mesh> full, std::shared_ptr<const Mesh> distant,
                                          float roundRadius) {
  full->distant_ = std::move(distant);
  full->roundRadius_ = roundRadius;
  return full;
}

std::shared_ptr<const Mesh> Mesh::Sphere() {
  return Cached("Sphere", [] {
    const auto make = [](int segments, int rings, std::string name) {
      std::vector<ProfilePoint> profile;
      AddCapRings(profile, 0.5f, 0.0f, false, rings / 2);
      profile.pop_back();  // the equator ring is shared by both halves
      AddCapRings(profile, 0.5f, 0.0f, true, rings / 2);
      Builder b;
      b.Lathe(profile, segments);
      return b.Finish(std::move(name));
    };
    return Rounded(make(kRoundSegments, kSphereRings, "Sphere"),
                   make(kDistantSegments, kDistantRings, "Sphere, distant"), 0.5f);
  });
}

std::shared_ptr<const Mesh> Mesh::Capsule(float radius, float height) {
  radius = std::isfinite(radius) && radius > 0.0f ? radius : 0.25f;
  height = std::isfinite(height) ? std::max(height, 2.0f * radius) : 2.0f * radius;
  char key[64];
  std::snprintf(key, sizeof key, "Capsule %.3f %.3f", radius, height);
  return Cached(key, [radius, height, name = std::string(key)] {
    const auto make = [&](int segments, int rings, std::string label) {
      const float half = height * 0.5f - radius;  // half the length of the straight part
      std::vector<ProfilePoint> profile;
      AddCapRings(profile, radius, -half, false, rings / 2);
      AddCapRings(profile, radius, half, true, rings / 2);
      Builder b;
      b.Lathe(profile, segments);
      return b.Finish(std::move(label));
    };
    return Rounded(make(kRoundSegments, kSphereRings, name), make(kDistantSegments, kDistantRings, name + ", distant"),
                   radius);
  });
}

std::shared_ptr<const Mesh> Mesh::Cylinder() {
  return Cached("Cylinder", [] {
    const auto make = [](int segments, std::string name) {
      Builder b;
      b.Lathe({{0.5f, -0.5f, 1.0f, 0.0f}, {0.5f, 0.5f, 1.0f, 0.0f}}, segments);
      b.Cap(0.5f, 0.5f, true, segments);
      b.Cap(0.5f, -0.5f, false, segments);
      return b.Finish(std::move(name));
    };
    return Rounded(make(kRoundSegments, "Cylinder"), make(kDistantSegments, "Cylinder, distant"), 0.5f);
  });
}

std::shared_ptr<const Mesh> Mesh::Cone() {
  return Cached("Cone", [] {
    const auto make = [](int segments, std::string name) {
      // The side leans in by 0.5 over a height of 1: its normal is (1, 0.5) normalised.
      const float nr = 1.0f / std::sqrt(1.25f), ny = 0.5f / std::sqrt(1.25f);
      Builder b;
      b.Lathe({{0.5f, -0.5f, nr, ny}, {0.0f, 0.5f, nr, ny}}, segments);
      b.Cap(0.5f, -0.5f, false, segments);
      return b.Finish(std::move(name));
    };
    return Rounded(make(kRoundSegments, "Cone"), make(kDistantSegments, "Cone, distant"), 0.5f);
  });
}

}  // namespace engine
