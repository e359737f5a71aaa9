// Ray picks: the nearest collider along a ray, through trigger volumes, with sizes that scale.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "support/Harness.h"

namespace {

using engine::Object;
using engine::Ray;
using engine::Scene;

// Shoots rays along z into a small scene and checks which object is hit, how far off and at what
// point. SetUp lays the objects out in lanes by x: the middle one holds a trigger, an inactive
// box, Near and Far in that order, and the side ones a scaled box and an off-centre capsule. The
// table test only reads this scene, while the other changes it pick by pick, so its steps depend
// on their order.
class RaycastTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h.Load([this](Scene& s) {
      near = &Box(s, "Near", {0, 0, 5});
      far = &Box(s, "Far", {0, 0, 10});
      Object& hidden = Box(s, "Hidden", {0, 0, 3});
      hidden.SetActive(false);
      Object& volume = s.CreateObject("Volume");
      volume.transform().setPosition({0, 0, 2});
      volume.AddComponent<engine::SphereCollider>().isTrigger = true;
      Object& big = Box(s, "Big", {-10, 0, 5});
      // The hit on Near at 4.5 shows the unscaled box to be 1 deep. Scaled by 4 it reaches 2
      // either way from z = 5, so its front face is at 3.
      big.transform().setLocalScale(glm::vec3(4.0f));
      Object& offset = s.CreateObject("Offset");
      offset.transform().setPosition({10, 0, 0});
      auto& capsule = offset.AddComponent<engine::CapsuleCollider>();
      // The object itself stays at z = 0 and only the shape moves: centre 5 less radius 0.5 gives
      // the hit at 4.5.
      capsule.center = {0, 0, 5};
      capsule.radius = 0.5f;
    });
  }
  static Object& Box(Scene& s, const char* name, glm::vec3 at) {
    Object& o = s.CreateObject(name);
    o.transform().setPosition(at);
    o.AddComponent<engine::BoxCollider>();
    return o;
  }
  engine::PhysicsWorld& world() { return h.scene().System<engine::PhysicsWorld>(); }
  testing_support::Harness h;
  Object* near = nullptr;
  Object* far = nullptr;
};

TEST_F(RaycastTest, NearestColliderAlongTheRay) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    Ray ray;
    float maxDistance;
    std::string hit;  // empty: nothing
    float distance;
  };
  const std::vector<Case> cases = {
      {"the nearer of two, through a volume and past an inactive box", {{0, 0, 0}, {0, 0, 1}}, 100, "Near", 4.5f},
      {"nothing behind", {{0, 0, 0}, {0, 0, -1}}, 100, "", 0},
      {"too short to reach", {{0, 0, 0}, {0, 0, 1}}, 4.0f, "", 0},
      {"world scale grows the box", {{-10, 0, 0}, {0, 0, 1}}, 100, "Big", 3.0f},
      {"the centre moves the shape", {{10, 0, 0}, {0, 0, 1}}, 100, "Offset", 4.5f},
      {"a direction of zero length", {{0, 0, 0}, {0, 0, 0}}, 100, "", 0},
      {"an origin that is not a number", {{nan, 0, 0}, {0, 0, 1}}, 100, "", 0},
      {"a negative reach", {{0, 0, 0}, {0, 0, 1}}, -1, "", 0},
  };
  for (const Case& c : cases) {
    const auto hit = world().Raycast(c.ray, c.maxDistance);
    if (c.hit.empty()) {
      EXPECT_FALSE(hit) << c.what;
      continue;
    }
    ASSERT_TRUE(hit) << c.what;
    EXPECT_EQ(hit->object->name(), c.hit) << c.what;
    EXPECT_NEAR(hit->distance, c.distance, 1e-3f) << c.what;
    // Origin plus distance equals the hit's z only because every case that hits looks along +z
    // with a direction of length 1.
    EXPECT_NEAR(hit->point.z, c.ray.origin.z + c.distance, 1e-3f) << c.what;
  }
}

TEST_F(RaycastTest, FollowsObjectsMovedByCodeCopiesAndRemovals) {
  const Ray ahead{{0, 0, 0}, {0, 0, 1}};
  near->transform().setPosition({100, 0, 0});  // no step between the move and the pick
  auto hit = world().Raycast(ahead, 100);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, far);

  Object& copy = h.scene().Instantiate(*far);
  copy.transform().setPosition({0, 0, 7});
  hit = world().Raycast(ahead, 100);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, &copy);

  copy.RemoveComponent<engine::BoxCollider>();
  hit = world().Raycast(ahead, 100);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, far) << "a removed collider is gone at once; the template is untouched";

  h.scene().Destroy(*far);
  // A frame passes before this check, unlike the removed collider above, which must be gone at
  // once. Near was moved to x = 100 earlier, so no active box is left on the ray.
  h.Frames(1);
  EXPECT_FALSE(world().Raycast(ahead, 100));
}

}  // namespace
