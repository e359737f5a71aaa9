// Instanced batches (one draw call per mesh and kind) and quad runs (one per texture).
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/InstanceBatcher.h"
#include "engine/render/QuadList.h"

namespace {
using engine::InstanceBatcher;
using engine::Mesh;
using engine::QuadList;
using engine::QuadTexture;
using engine::Rect;

glm::mat4 At(float x) { return glm::translate(glm::mat4(1.0f), glm::vec3(x, 0, 0)); }

TEST(InstanceBatcher, OneBatchPerMeshAndKindWhateverTheOrder) {
  InstanceBatcher b;
  const std::shared_ptr<const Mesh> shapes[] = {Mesh::Box(), Mesh::Sphere(), Mesh::Cylinder()};
  // Interleaved as a scene walk finds them; the farther along x, the nearer the camera.
  auto depth = [](int x) { return 100.0f - static_cast<float>(x); };
  for (int i = 0; i < 90; ++i) b.Add(shapes[i % 3], At(static_cast<float>(i)), {1, 1, 1, 1}, false, depth(i));
  for (int i = 0; i < 6; ++i) b.Add(shapes[0], At(static_cast<float>(i)), {1, 0, 0, 0.5f}, false, depth(i));
  b.Add(nullptr, At(0), {1, 1, 1, 1}, false, 0.0f);  // nothing to draw
  b.Build();

  ASSERT_EQ(b.batches().size(), 4u);
  EXPECT_EQ(b.instances().size(), 96u);
  size_t next = 0;
  for (size_t i = 0; i < b.batches().size(); ++i) {
    const auto& batch = b.batches()[i];
    EXPECT_EQ(batch.first, next) << "batches cover the instances in one run each";
    next += batch.count;
    // Solid copies near to far (x falling), see-through ones far to near (x rising).
    for (size_t k = batch.first + 1; k < batch.first + batch.count; ++k) {
      const float before = b.instances()[k - 1].model[3].x, here = b.instances()[k].model[3].x;
      if (batch.transparent) {
        EXPECT_LT(before, here);
      } else {
        EXPECT_GT(before, here);
      }
    }
  }
  EXPECT_EQ(b.batches()[0].count, 30u);
  EXPECT_FALSE(b.batches()[2].transparent);
  EXPECT_TRUE(b.batches()[3].transparent) << "see-through copies come after every solid batch";
  EXPECT_EQ(b.batches()[3].mesh, shapes[0]);
  EXPECT_EQ(b.batches()[3].count, 6u);
}

TEST(InstanceBatcher, TheGroundComesAfterWhatStandsOnIt) {
  InstanceBatcher b;
  // The ground's middle is nearer than a house at its far side, but it reaches far beyond it;
  // see-through copies still go by their middles.
  b.Add(Mesh::Box(), At(0), {1, 1, 1, 1}, false, 40.0f, 150.0f);  // the ground
  b.Add(Mesh::Box(), At(1), {1, 1, 1, 1}, false, 60.0f, 8.0f);    // a house beyond its middle
  b.Add(Mesh::Box(), At(2), {1, 1, 1, 1}, false, 20.0f, 8.0f);    // a house nearer
  b.Add(Mesh::Box(), At(3), {1, 1, 1, 0.5f}, false, 40.0f, 150.0f);
  b.Add(Mesh::Box(), At(4), {1, 1, 1, 0.5f}, false, 60.0f, 0.0f);
  b.Build();
  ASSERT_EQ(b.instances().size(), 5u);
  const float order[] = {2, 1, 0, 4, 3};
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(b.instances()[i].model[3].x, order[i]) << i;
}

TEST(InstanceBatcher, EmissiveFlagReachesTheInstance) {
  InstanceBatcher b;
  b.Add(Mesh::Box(), At(0), {1, 1, 0, 1}, true, 1.0f);
  b.Add(Mesh::Box(), At(1), {1, 1, 0, 1}, false, 2.0f);
  b.Build();
  ASSERT_EQ(b.instances().size(), 2u);
  EXPECT_EQ(b.instances()[0].params.x, 1.0f);
  EXPECT_EQ(b.instances()[1].params.x, 0.0f);
}

TEST(QuadList, PlainQuadsJoinTheRunOfTheTextureAroundThem) {
  int atlasA = 0, atlasB = 0;
  const QuadTexture a{QuadTexture::Kind::Glyphs, &atlasA}, b{QuadTexture::Kind::Picture, &atlasB};
  const Rect r{{0, 0}, {10, 10}};
  QuadList q;
  q.Add(glm::mat4(1.0f), r, {1, 1, 1, 1});  // plain: takes on the texture that follows
  q.Add(glm::mat4(1.0f), r, {1, 1, 1, 1}, a);
  q.Add(glm::mat4(1.0f), r, {1, 1, 1, 1});
  q.Add(glm::mat4(1.0f), r, {1, 1, 1, 1}, a);
  q.Add(glm::mat4(1.0f), r, {1, 1, 1, 1}, b);  // a new texture: a new draw call
  q.Add(glm::mat4(1.0f), r, {1, 1, 1, 1}, a);
  q.Add(glm::mat4(1.0f), Rect{{0, 0}, {0, 10}}, {1, 1, 1, 1});  // no area: not drawn
  q.Add(glm::mat4(1.0f), r, {1, 1, 1, 0});                      // invisible: not drawn
  ASSERT_EQ(q.quadCount(), 6u);
  ASSERT_EQ(q.runs().size(), 3u);
  EXPECT_EQ(q.runs()[0].texture, a);
  EXPECT_EQ(q.runs()[0].quadCount, 4u);
  EXPECT_EQ(q.runs()[1].texture, b);
  EXPECT_EQ(q.runs()[2].firstQuad, 5u);
}

TEST(QuadList, CornersArePlacedByTheMatrixAndRoundingFitsTheQuad) {
  QuadList q;
  const glm::mat4 m = glm::scale(glm::translate(glm::mat4(1.0f), {100, 50, 0}), {2, 2, 1});
  q.Add(m, Rect{{-10, -5}, {20, 10}}, {1, 1, 1, 1}, {}, 99.0f);
  ASSERT_EQ(q.vertices().size(), 4u);
  EXPECT_EQ(q.vertices()[0].position, glm::vec3(80, 40, 0));
  EXPECT_EQ(q.vertices()[2].position, glm::vec3(120, 60, 0));
  EXPECT_EQ(q.vertices()[0].radius, 5.0f) << "at most half the shorter side";
  EXPECT_EQ(q.vertices()[2].local, glm::vec2(10, 5));
}

}  // namespace
