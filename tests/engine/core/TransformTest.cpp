// Euler angles (yaw outermost, read back in [0, 360)), own-axis turns and re-parenting.
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "support/Harness.h"

namespace {

::testing::AssertionResult Near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) {
  // The tolerance is absolute and checked per component, so one bad axis fails the whole vector.
  // Angles get no wrap-around: 359.9999 and 0 count as far apart.
  if (glm::all(glm::epsilonEqual(a, b, eps))) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", "
                                       << b.y << ", " << b.z << ")";
}

class TransformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The tests use obj straight after this, so Load has to run the callback before it returns.
    // The scene owns the object; obj only borrows it.
    h.Load([this](engine::Scene& s) { obj = &s.CreateObject("Rig"); });
  }
  testing_support::Harness h;
  engine::Object* obj = nullptr;
};

TEST_F(TransformTest, YawReadBackWrapsIntoZeroTo360) {
  struct Case {
    const char* what;
    glm::vec3 set;
    glm::vec3 expected;
  } cases[] = {
      {"turn left from 0.1 by 0.3", {50, 0.1f - 0.3f, 0}, {50, 359.8f, 0}},
      {"a full turn and a bit", {0, 372.5f, 0}, {0, 12.5f, 0}},
      {"pitch and yaw together", {50, 32.3f, 0}, {50, 32.3f, 0}},
      {"negative pitch", {-10, 90, 0}, {350, 90, 0}},
  };
  for (const auto& c : cases) {
    // Out-of-range input comes back as the same turn within one circle: yaw -0.2 reads 359.8,
    // 372.5 reads 12.5, and pitch -10 reads 350.
    obj->transform().setEulerAngles(c.set);
    glm::vec3 e = obj->transform().eulerAngles();
    EXPECT_TRUE(Near(e, c.expected)) << c.what;
    EXPECT_GE(e.y, 0.0f) << c.what;
    EXPECT_LT(e.y, 360.0f) << c.what;
  }
}

TEST_F(TransformTest, YawIsOutermostSoPitchTiltsTheYawedForward) {
  // These angles tell the two orders apart: with pitch outermost, forward would stay at +x,
  // because a turn about world x leaves it alone. Yaw outermost gives about (0.643, -0.766, 0).
  obj->transform().setEulerAngles({50, 90, 0});
  // Yawed to +x first, then pitched down by 50 degrees about the object's own x axis.
  EXPECT_TRUE(Near(obj->transform().forward(), {std::cos(glm::radians(50.f)), -std::sin(glm::radians(50.f)), 0}));
}

TEST_F(TransformTest, RotateTurnsAboutTheObjectsOwnAxes) {
  obj->transform().setEulerAngles({0, 90, 0});
  // A roll about world z instead would swing forward to about (0.866, 0.5, 0).
  obj->transform().Rotate({0, 0, 30});  // roll about its own forward (world +x)
  EXPECT_TRUE(Near(obj->transform().forward(), {1, 0, 0}));
  EXPECT_TRUE(Near(obj->transform().eulerAngles(), {0, 90, 30}));
}

TEST_F(TransformTest, LookAtPointsForwardAtTheTarget) {
  obj->transform().setPosition({1, 2, 3});
  // The direction is target minus position, here (0, 0, 10), so the position must be set first.
  obj->transform().LookAt({1, 2, 13});
  EXPECT_TRUE(Near(obj->transform().forward(), {0, 0, 1}));
  obj->transform().LookAt({11, 2, 3});
  EXPECT_TRUE(Near(obj->transform().forward(), {1, 0, 0}));
}

TEST_F(TransformTest, SetParentKeepsTheWorldPlacement) {
  engine::Object& camera = h.scene().CreateObject("Camera");
  camera.transform().setPosition({10, 20, 30});
  camera.transform().setEulerAngles({50, 45, 0});
  // The child's local scale must make up for this: 0.3 / 2 = 0.15. Being uniform, it adds no shear
  // under the turned parent.
  camera.transform().setLocalScale(glm::vec3(2));
  obj->transform().setPosition({1, 2, 3});
  obj->transform().setLocalScale(glm::vec3(0.3f));

  obj->transform().SetParent(&camera.transform());
  EXPECT_EQ(obj->parent(), &camera);
  EXPECT_TRUE(Near(obj->transform().position(), {1, 2, 3}));
  EXPECT_TRUE(Near(obj->transform().lossyScale(), glm::vec3(0.3f)));
  EXPECT_TRUE(Near(obj->transform().eulerAngles(), {0, 0, 0}, 1e-2f));

  // From then on it moves with its parent.
  camera.transform().setPosition({11, 20, 30});
  // The parent's step of 1 along world x arrives whole, neither doubled by its scale nor turned by
  // its yaw.
  EXPECT_TRUE(Near(obj->transform().position(), {2, 2, 3}));
}

}  // namespace
