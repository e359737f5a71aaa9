// The fair bot sees only what the camera shows and taps no faster than its rules allow.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/physics/BoxCollider.h"
#include "support/Harness.h"
#include "tools/balance/Bot.h"
#include "tools/balance/Mission.h"

namespace {

using engine::Object;
using engine::Scene;

// A camera at the origin looking along +z, a building 10 m ahead of it and targets around.
class SightTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h.Load([this](Scene& s) {
      Object& eye = s.CreateObject("Camera");
      camera = &eye.AddComponent<engine::Camera>();
      Object& building = s.CreateObject("Building");
      building.transform().setPosition({0, 0, 10});
      building.AddComponent<engine::BoxCollider>().size = {4, 4, 2};
      Object& lamp = s.CreateObject("Lamp");  // something else in the way hides nothing
      lamp.transform().setPosition({-6, 0, 10});
      lamp.AddComponent<engine::BoxCollider>().size = {2, 2, 2};
      for (const auto& [name, at] : std::vector<std::pair<std::string, glm::vec3>>{
               {"Open", {6, 0, 20}}, {"Hidden", {0, 0, 20}}, {"BehindLamp", {-12, 0, 30}},
               {"Behind", {0, 0, -10}}, {"FarLeft", {-200, 0, 20}}, {"Above", {0, 100, 20}}}) {
        Object& o = s.CreateObject(name);
        o.transform().setPosition(at);
        o.AddComponent<engine::BoxCollider>();
      }
    });
    h.Frames(1);
  }
  testing_support::Harness h;
  engine::Camera* camera = nullptr;
};

TEST_F(SightTest, OnlyWhatTheViewShowsIsSeen) {
  struct Case {
    const char* target;
    bool seenBuildingsHide;
    bool seenSeeThrough;
  };
  const Case cases[] = {
      {"Open", true, true},         // in the view, nothing in the way
      {"Hidden", false, true},      // behind the building: hidden until buildings are drawn see-through
      {"BehindLamp", true, true},   // only buildings hide
      {"Behind", false, false},     // behind the camera
      {"FarLeft", false, false},    // off the left edge of the screen
      {"Above", false, false},      // off the top
  };
  for (const Case& c : cases) {
    Object* o = h.scene().Find(c.target);
    ASSERT_NE(o, nullptr) << c.target;
    const glm::vec3 at = o->transform().position();
    EXPECT_EQ(balance::SeenAt(h.scene(), *camera, {1280, 720}, *o, at, true).has_value(), c.seenBuildingsHide)
        << c.target;
    EXPECT_EQ(balance::SeenAt(h.scene(), *camera, {1280, 720}, *o, at, false).has_value(), c.seenSeeThrough)
        << c.target;
  }
}

// In a real mission: never two taps within 0.3 s, and never a tap on a target in sight for less.
TEST(BotTaps, KeepTheirPaceAndTheirLook) {
  balance::MissionPlan plan;
  plan.seed = 9;
  plan.stopAfter = 40;
  std::vector<balance::TapRecord> taps;
  const balance::MissionRecord r = balance::RunMission(plan, &taps);
  ASSERT_TRUE(r.launched);
  ASSERT_GE(taps.size(), 3u) << "the bot played nothing";
  bool tappedTheCity = false;
  for (size_t i = 0; i < taps.size(); ++i) {
    if (i > 0) {
      EXPECT_GE(taps[i].time - taps[i - 1].time, 0.3 - 1e-6) << "tap " << i << " " << taps[i].what;
    }
    EXPECT_GE(taps[i].time - taps[i].seenSince, taps[i].what == "bomb" || taps[i].what == "dead" ||
                                                        taps[i].what == "find" || taps[i].what == "badguy"
                                                    ? 0.3 - 1e-6
                                                    : 0.0)
        << "tap " << i << " " << taps[i].what;
    tappedTheCity |= taps[i].what == "bomb" || taps[i].what == "dead";
  }
  EXPECT_TRUE(tappedTheCity);
}

}  // namespace
