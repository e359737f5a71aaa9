// Triangle meshes built in code: the boxes, capsules, spheres and cylinders that every figure,
// building and tree of the city is made of. A mesh is plain data on the CPU; the renderer keeps
// the GPU copy. The shared shapes are made once and cached, so a thousand boxes share one mesh
// and draw as one instanced batch.
#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct MeshVertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};  // unit length, pointing out of the surface
};

class Mesh {
 public:
  // Triangles wind counter-clockwise seen from outside in plain vector maths:
  // cross(b - a, c - a) points the way the surface faces.
  Mesh(std::string name, std::vector<MeshVertex> vertices, std::vector<uint32_t> indices);

  const std::string& name() const { return name_; }
  const std::vector<MeshVertex>& vertices() const { return vertices_; }
  const std::vector<uint32_t>& indices() const { return indices_; }
  size_t triangleCount() const { return indices_.size() / 3; }
  // A unique number for the lifetime of the program (the GPU copy is keyed by it).
  uint64_t id() const { return id_; }
  // Distance from the local origin to the farthest vertex (for culling).
  float boundingRadius() const { return radius_; }
  // Round shapes have a plainer copy, drawn in their place while their round cross-section
  // (roundRadius, in the mesh's own units) covers fewer than kDistantPixels of radius on the
  // screen: a figure's hands and face are a few pixels across, where the extra facets cannot
  // show, and every triangle costs a software rasteriser its memory and time. Null for others.
  const std::shared_ptr<const Mesh>& distant() const { return distant_; }
  float roundRadius() const { return roundRadius_; }

  // The shared shapes, each made once per parameter set. All stand centred on the origin.
  // A cube of side 1 with flat faces.
  static std::shared_ptr<const Mesh> Box();
  // A sphere of diameter 1.
  static std::shared_ptr<const Mesh> Sphere();
  // A capsule along y: total height `height` (caps included) and radius `radius`. Capsules do not
  // scale without squashing their caps, so each proportion is a shape of its own.
  static std::shared_ptr<const Mesh> Capsule(float radius = 0.25f, float height = 1.0f);
  // A cylinder along y, diameter 1, height 1.
  static std::shared_ptr<const Mesh> Cylinder();
  // A cone along y, base diameter 1 at y = -0.5, apex at y = +0.5.
  static std::shared_ptr<const Mesh> Cone();
  // A square of side 1 in the XZ plane facing +y.
  static std::shared_ptr<const Mesh> Plane();

  // How many segments round shapes have around their axis: low-poly, but round enough.
  static constexpr int kRoundSegments = 10;
  static constexpr int kSphereRings = 6;
  // The plainer copies: a hexagon strays from the circle by an eighth of its radius, half a
  // pixel at kDistantPixels.
  static constexpr int kDistantSegments = 6;
  static constexpr int kDistantRings = 4;
  static constexpr float kDistantPixels = 4.0f;

 private:
  // `full` with `distant` as its plainer copy, round with radius `roundRadius`.
  static std::shared_ptr<const Mesh> Rounded(std::shared_ptr<Mesh> full, std::shared_ptr<const Mesh> distant,
                                             float roundRadius);

  std::string name_;
  std::vector<MeshVertex> vertices_;
  std::vector<uint32_t> indices_;
  uint64_t id_;
  float radius_ = 0.0f;
  std::shared_ptr<const Mesh> distant_;
  float roundRadius_ = 0.0f;
};

}  // namespace engine
