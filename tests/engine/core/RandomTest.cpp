// The draw rules of the game's one random source.
#include <gtest/gtest.h>

#include <random>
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

// A seed must play the same game in the browser, whose standard library draws its distributions
// its own way: the source spells out the desktop library's draws. These pin it to them.
TEST(RandomTest, DrawsAreTheDesktopLibrarysDistributions) {
  struct Range {
    int min, max;
  };
  for (Range r : {Range{0, 2}, Range{0, 3}, Range{-5, 5}, Range{10, 13}, Range{0, 1 << 20}, Range{-2000000000, 2000000000},
                  Range{60, 65}, Range{0, 7}}) {
    engine::Random ours(99);
    std::mt19937 gen(99);
    std::uniform_int_distribution<long long> theirs(r.min, static_cast<long long>(r.max) - 1);
    for (int i = 0; i < 2000; ++i) ASSERT_EQ(ours.Int(r.min, r.max), theirs(gen)) << r.min << ".." << r.max;
  }
  std::mt19937 a(5), b(5);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f), wide(-20.0f, 40.0f);
  for (int i = 0; i < 5000; ++i) {
    ASSERT_EQ(engine::Random::UniformFromBits(static_cast<uint32_t>(a()), 0.0f, 1.0f), unit(b));
    ASSERT_EQ(engine::Random::UniformFromBits(static_cast<uint32_t>(a()), -20.0f, 40.0f), wide(b));
  }
  // The largest word rounds up to 2^32 as a float; the draw stays below the top.
  EXPECT_LT(engine::Random::UniformFromBits(0xffffffffu, 0.0f, 1.0f), 1.0f);
}

}  // namespace
