// The draw rules of the game's one random source.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.h"

namespace {

TEST(RandomTest, IntegerDrawIncludesMinExcludesMaxAndYieldsMinForEqualBounds) {
  engine::Random r(42);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) seen.insert(r.Int(1, 5));
  EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4}));
  for (int i = 0; i < 50; ++i) EXPECT_EQ(r.Int(2, 2), 2);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(r.Int(0, 1), 0);
}

TEST(RandomTest, RealDrawCanYieldBothEnds) {
  EXPECT_EQ(engine::Random::RealFromBits(0u, 2.0f, 3.0f), 2.0f);
  EXPECT_EQ(engine::Random::RealFromBits(0xFFFFFFFFu, 2.0f, 3.0f), 3.0f);
  engine::Random r(3);
  for (int i = 0; i < 2000; ++i) {
    float v = r.Real(-1.0f, 1.0f);
    ASSERT_GE(v, -1.0f);
    ASSERT_LE(v, 1.0f);
  }
}

TEST(RandomTest, SameSeedSameSequenceAndPointsStayInsideTheUnitSphere) {
  engine::Random a(9), b(9);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(a.Int(0, 1000), b.Int(0, 1000));
  for (int i = 0; i < 500; ++i) {
    glm::vec3 p = a.InsideUnitSphere();
    ASSERT_LE(p.x * p.x + p.y * p.y + p.z * p.z, 1.0f);
  }
}

}  // namespace
