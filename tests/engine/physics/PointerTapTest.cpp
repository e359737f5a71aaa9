// Taps on world objects: the physics world is the input system's layer of colliders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/physics/BoxCollider.h"
#include "support/Harness.h"

namespace {

using engine::Object;
using engine::Scene;

// Feeds presses, moves and releases to the engine's input, one per frame, and checks which objects
// hear them and in what order. Each TapLog writes its object's name and the event into this one
// shared list, so a single comparison covers A and B together. SetUp empties it before building
// the scene, because it is a global that outlives the fixture and would carry entries from one
// test to the next.
std::vector<std::string> journal;

class TapLog : public engine::BehaviourOf<TapLog> {
 public:
  const engine::Camera* seenThrough = nullptr;
  void OnPointerDown(const engine::PointerEvent& e) override {
    journal.push_back(object().name() + ".Down");
    seenThrough = e.camera;
  }
  void OnPointerDrag(const engine::PointerEvent&) override { journal.push_back(object().name() + ".Drag"); }
  void OnPointerUp(const engine::PointerEvent&) override { journal.push_back(object().name() + ".Up"); }
};

class PointerTapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    journal.clear();
    h.Load([this](Scene& s) {
      Object& cam = s.CreateObject("Camera");
      cam.transform().setPosition({0, 20, -20});
      cam.transform().LookAt({0, 0, 0});
      camera = &cam.AddComponent<engine::Camera>();
      a = &Citizen(s, "A", {0, 0, 0});
      b = &Citizen(s, "B", {6, 0, 0});
    });
    h.Frames(1);
  }
  static Object& Citizen(Scene& s, const char* name, glm::vec3 at) {
    Object& o = s.CreateObject(name);
    o.transform().setPosition(at);
    o.AddComponent<engine::BoxCollider>().size = {2, 2, 2};
    o.AddComponent<TapLog>();
    return o;
  }
  glm::vec2 ScreenPointOf(const Object& o) {
    // The result is dereferenced without a check, so the object must be one the camera can
    // project; A and B both lie about 28 units in front of it.
    return *camera->WorldToScreenPoint(o.transform().position(), h.engine.screenSize());
  }
  testing_support::Harness h;
  engine::Camera* camera = nullptr;
  Object* a = nullptr;
  Object* b = nullptr;
};

TEST_F(PointerTapTest, PressLandsOnTheColliderAndReleaseGoesWhereThePressBegan) {
  engine::Input& input = h.engine.input();
  input.PointerDown(0, ScreenPointOf(*a));
  h.Frames(1);
  // The pointer is over B from here on, yet B must log nothing: the drag and the release go to A,
  // which took the press.
  input.PointerMove(0, ScreenPointOf(*b));
  h.Frames(1);
  input.PointerUp(0, ScreenPointOf(*b));
  h.Frames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"A.Down", "A.Drag", "A.Up"}));
  EXPECT_EQ(a->GetComponent<TapLog>()->seenThrough, camera);
}

TEST_F(PointerTapTest, PressOnNothingOrWithoutACameraReachesNoOne) {
  engine::Input& input = h.engine.input();
  input.PointerDown(0, {5, h.engine.screenSize().y - 5});  // the sky
  h.Frames(1);
  input.PointerUp(0, {5, h.engine.screenSize().y - 5});
  h.Frames(1);
  camera->object().SetActive(false);
  input.PointerDown(0, {640, 360});
  h.Frames(1);
  input.PointerUp(0, {640, 360});
  h.Frames(1);
  EXPECT_TRUE(journal.empty());
}

}  // namespace
