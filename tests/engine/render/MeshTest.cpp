// The shared shapes: closed, facing outwards, with normals that agree with their winding, and
// made once per proportion.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <glm/geometric.hpp>
#include <map>
#include <tuple>

#include "engine/render/Mesh.h"

namespace {
using engine::Mesh;

// A row of the table that EveryShapeIsWellFormed walks. The shape is made when the test calls the
// function, not when the table is built, then its triangles are checked one by one and its edges
// counted over the whole surface.
struct Shape {
  const char* name;
  std::function<std::shared_ptr<const Mesh>()> make;
  float radius;  // farthest vertex from the origin
  // An open shape has border edges with one triangle only, so the edge count and the test for
  // facing outwards are left out for it.
  bool closed;
};

// The radii follow from the sizes: a box corner at (0.5, 0.5, 0.5) is sqrt(0.75) away, a
// cylinder's rim at radius 0.5 and height 0.5 is sqrt(0.5) away, and a capsule 1.4 tall, caps
// included, reaches 0.7. A distant copy must keep the radius of its full shape.
const Shape kShapes[] = {
    {"Box", [] { return Mesh::Box(); }, std::sqrt(0.75f), true},
    {"Sphere", [] { return Mesh::Sphere(); }, 0.5f, true},
    {"Capsule", [] { return Mesh::Capsule(0.2f, 1.4f); }, 0.7f, true},
    {"Cylinder", [] { return Mesh::Cylinder(); }, std::sqrt(0.5f), true},
    {"Cone", [] { return Mesh::Cone(); }, std::sqrt(0.5f), true},
    {"Plane", [] { return Mesh::Plane(); }, std::sqrt(0.5f), false},
    {"Sphere, distant", [] { return Mesh::Sphere()->distant(); }, 0.5f, true},
    {"Capsule, distant", [] { return Mesh::Capsule(0.2f, 1.4f)->distant(); }, 0.7f, true},
    {"Cylinder, distant", [] { return Mesh::Cylinder()->distant(); }, std::sqrt(0.5f), true},
    {"Cone, distant", [] { return Mesh::Cone()->distant(); }, std::sqrt(0.5f), true},
};

// Rounds to steps of 1e-4, so 0.5 becomes 5000. Vertices at the same place but with different
// normals then count as one point.
glm::ivec3 Key(const glm::vec3& p) { return glm::ivec3(glm::round(p * 1e4f)); }

TEST(Mesh, EveryShapeIsWellFormed) {
  for (const Shape& s : kShapes) {
    SCOPED_TRACE(s.name);
    const auto mesh = s.make();
    const auto& v = mesh->vertices();
    const auto& idx = mesh->indices();
    ASSERT_GT(mesh->triangleCount(), 0u);
    ASSERT_EQ(idx.size() % 3, 0u);
    // Asserted, not just expected, because the loops below index the vertices with these values
    // unchecked.
    for (uint32_t i : idx) ASSERT_LT(i, v.size());
    for (const auto& vert : v) EXPECT_NEAR(glm::length(vert.normal), 1.0f, 1e-4f);
    EXPECT_NEAR(mesh->boundingRadius(), s.radius, 1e-3f);

    // Edges by position: on a closed surface each one borders exactly two triangles.
    std::map<std::tuple<int, int, int, int, int, int>, int> edges;
    for (size_t t = 0; t < idx.size(); t += 3) {
      const glm::vec3 a = v[idx[t]].position, b = v[idx[t + 1]].position, c = v[idx[t + 2]].position;
      const glm::vec3 face = glm::cross(b - a, c - a);
      // The cross product is twice the triangle's area long; near zero, its direction would mean
      // nothing to the checks that follow.
      ASSERT_GT(glm::length(face), 1e-6f) << "a sliver at triangle " << t / 3;
      // The winding agrees with the normals, and both point away from the middle (every shape
      // is convex), so back-face culling keeps the outside.
      const glm::vec3 n = v[idx[t]].normal + v[idx[t + 1]].normal + v[idx[t + 2]].normal;
      EXPECT_GT(glm::dot(face, n), 0.0f) << "triangle " << t / 3 << " winds against its normals";
      if (s.closed) {
        // The triangle's centre serves as the outward direction, which holds only for a convex
        // shape around the origin.
        EXPECT_GT(glm::dot(face, (a + b + c) / 3.0f), 0.0f) << "triangle " << t / 3 << " faces inwards";
      }
      for (auto [p, q] : {std::pair{a, b}, std::pair{b, c}, std::pair{c, a}}) {
        glm::ivec3 kp = Key(p), kq = Key(q);
        // Neighbouring triangles run along their common edge in opposite directions, so the ends
        // are sorted to give both the same key.
        if (std::tie(kq.x, kq.y, kq.z) < std::tie(kp.x, kp.y, kp.z)) std::swap(kp, kq);
        ++edges[{kp.x, kp.y, kp.z, kq.x, kq.y, kq.z}];
      }
    }
    if (s.closed) {
      for (const auto& [edge, count] : edges) ASSERT_EQ(count, 2) << "a hole or a fold in the surface";
    }
  }
}

TEST(Mesh, RoundShapesHaveAPlainerCopyOfTheSameSizeAndFlatOnesNone) {
  struct Round {
    const char* name;
    std::shared_ptr<const Mesh> mesh;
    float roundRadius;
  };
  const Round rounds[] = {{"Sphere", Mesh::Sphere(), 0.5f},
                          {"Capsule", Mesh::Capsule(0.2f, 1.4f), 0.2f},
                          {"Cylinder", Mesh::Cylinder(), 0.5f},
                          {"Cone", Mesh::Cone(), 0.5f}};
  for (const Round& r : rounds) {
    SCOPED_TRACE(r.name);
    ASSERT_TRUE(r.mesh->distant());
    // Multiplied out to stay in whole numbers: for 100 triangles the copy may have 60 (300 against
    // 300) but not 61 (305).
    EXPECT_LE(r.mesh->distant()->triangleCount() * 5, r.mesh->triangleCount() * 3) << "at most three fifths the triangles";
    EXPECT_FLOAT_EQ(r.mesh->roundRadius(), r.roundRadius);
    // There is one step of detail only; the plainer copy has none of its own.
    EXPECT_EQ(r.mesh->distant()->distant(), nullptr);
  }
  EXPECT_EQ(Mesh::Box()->distant(), nullptr);
  EXPECT_EQ(Mesh::Plane()->distant(), nullptr);
}

// These compare pointers, so equal means the very same mesh and not one that looks alike.
TEST(Mesh, SharedShapesAreMadeOncePerProportion) {
  EXPECT_EQ(Mesh::Box(), Mesh::Box());
  EXPECT_EQ(Mesh::Capsule(0.2f, 1.4f), Mesh::Capsule(0.2f, 1.4f));
  EXPECT_NE(Mesh::Capsule(0.2f, 1.4f), Mesh::Capsule(0.3f, 1.4f));
  EXPECT_NE(Mesh::Box()->id(), Mesh::Sphere()->id());
}

// Caps of radius 0.5 need a height of 1.0, so 0.2 gives way and the bound is 0.5. With a height of
// 2.0 the bound is half of it, 1.0, whatever radius replaced the bad one.
TEST(Mesh, BadCapsuleProportionsStillMakeACapsule) {
  // A height below the two caps becomes a ball; a radius that is no number takes the default.
  EXPECT_NEAR(Mesh::Capsule(0.5f, 0.2f)->boundingRadius(), 0.5f, 1e-3f);
  EXPECT_NEAR(Mesh::Capsule(std::nanf(""), 2.0f)->boundingRadius(), 1.0f, 1e-3f);
  EXPECT_NEAR(Mesh::Capsule(-1.0f, std::nanf(""))->boundingRadius(), 0.25f, 1e-3f);
}

// Of eight indices over three vertices, 0, 2, 1 is kept, 0, 1, 7 goes because 7 is past the last
// vertex, and the trailing 2, 1 is no whole triangle.
TEST(Mesh, TrianglesPastTheVerticesAreDropped) {
  const Mesh m("Broken", {{{0, 0, 0}, {0, 1, 0}}, {{1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {0, 1, 0}}},
               {0, 2, 1, 0, 1, 7, 2, 1});
  ASSERT_EQ(m.indices().size(), 3u);
  EXPECT_EQ(m.indices()[1], 2u);
}

}  // namespace
