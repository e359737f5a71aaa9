// The desktop keys work the joystick and the turn buttons as a finger would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/SdlFrontEnd.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/Harness.h"

namespace {
using namespace engine;
using Keys = SdlFrontEnd::KeyPad;

// A pointer event as a Probe saw it: the callback's name and the position it carried. The fixture
// sets keys on SdlFrontEnd::KeyPad, feeds them to the engine and runs a frame. What reaches the
// Probes is logged in order, so the tests can compare the run of down, drag and up as well as
// where the thumb was put.
struct Event {
  std::string kind;
  glm::vec2 at;
};

class Probe : public BehaviourOf<Probe> {
 public:
  // The log is borrowed and must outlive the probe. The callbacks write through it unchecked, so a
  // probe that receives events has to be given one.
  explicit Probe(std::vector<Event>* log = nullptr) : log_(log) {}
  void OnPointerDown(const PointerEvent& e) override { log_->push_back({"down", e.position}); }
  void OnPointerDrag(const PointerEvent& e) override { log_->push_back({"drag", e.position}); }
  void OnPointerUp(const PointerEvent& e) override { log_->push_back({"up", e.position}); }

 private:
  std::vector<Event>* log_;
};

// Stands in for the world's colliders: the turn buttons are world objects.
class WorldLayer : public PointerLayer {
 public:
  int priority() const override { return 0; }
  // No position finds a world object here, so an event that reaches a turn button does not owe it
  // to this layer's hit test.
  Object* Hit(glm::vec2, const Camera**) override { return nullptr; }
  bool Owns(const Object&) const override { return true; }
};

class KeyPadTest : public ::testing::Test {
 protected:
  // The joystick is laid out on a canvas with a known rectangle, so the thumb's position can be
  // worked out. The turn buttons have no rectangle or image, only a probe.
  void SetUp() override {
    h_.Load([this](Scene& s) {
      s.System<InputSystem>().AddLayer(world_);
      Object& canvas = s.CreateObject("Hud");
      canvas.AddComponent<Canvas>();
      Object& stick = s.CreateObject("Joystick", &canvas);
      // 200 wide, 150 tall, its pivot in the middle at (150, 120).
      stick.AddComponent<RectTransform>(glm::vec2(200, 150), glm::vec2(150, 120), glm::vec2(0.0f));
      stick.AddComponent<Image>(glm::vec4(1.0f));
      stick.AddComponent<Probe>(&stick_);
      s.CreateObject("LeftTurnBtn").AddComponent<Probe>(&left_);
      s.CreateObject("RightTurnBtn").AddComponent<Probe>(&right_);
    });
  }
  // One front-end frame: the keys, then the engine.
  void Frame() {
    // Feed comes first so that a key set before this call shows up as a pointer event in the same
    // frame.
    keys_.Feed(h_.engine);
    h_.Frames(1);
  }

  // Declared before the harness, so it is destroyed after it and outlives the scene it was added
  // to.
  WorldLayer world_;
  testing_support::Harness h_;
  // The first three names must match the objects SetUp creates, or the probes hear nothing.
  Keys keys_{{.joystick = "Joystick", .turnLeft = "LeftTurnBtn", .turnRight = "RightTurnBtn", .action1 = "",
               .action2 = ""}};
  std::vector<Event> stick_, left_, right_;
};

// The expected offset is the stick's full width or height times the reach: right alone gives x =
// 150 + 200 * kReachX and leaves y at 120.
TEST_F(KeyPadTest, DirectionKeysHoldTheThumbOffTheMiddle) {
  struct Case {
    std::vector<Keys::Key> held;
    glm::vec2 at;  // where the thumb goes down
  } cases[] = {
      {{Keys::kUp}, {150, 120 + 150 * Keys::kReachY}},
      {{Keys::kDown}, {150, 120 - 150 * Keys::kReachY}},
      {{Keys::kRight}, {150 + 200 * Keys::kReachX, 120}},
      {{Keys::kLeft, Keys::kUp}, {150 - 200 * Keys::kReachX, 120 + 150 * Keys::kReachY}},
      {{Keys::kLeft, Keys::kRight, Keys::kUp}, {150, 120 + 150 * Keys::kReachY}},  // opposites cancel
  };
  for (const Case& c : cases) {
    // One pad and one log serve all the cases, so each starts from an empty log with the last
    // thumb already lifted.
    stick_.clear();
    for (Keys::Key k : c.held) keys_.Set(k, true);
    Frame();
    // A thumb that stays where it is still sends a drag each frame, which makes exactly three
    // events with the release.
    Frame();
    keys_.ReleaseAll();
    Frame();
    ASSERT_EQ(stick_.size(), 3u);
    EXPECT_EQ(stick_[0].kind, "down");
    EXPECT_NEAR(stick_[0].at.x, c.at.x, 1e-3f);
    EXPECT_NEAR(stick_[0].at.y, c.at.y, 1e-3f);
    EXPECT_EQ(stick_[1].kind, "drag");
    EXPECT_EQ(stick_[2].kind, "up");
  }
}

// A second key changes the direction of a thumb already down. Two events in two frames, the second
// a drag, show that no up and new down came between.
TEST_F(KeyPadTest, TurningTheStickMovesTheThumbWithoutLiftingIt) {
  keys_.Set(Keys::kUp, true);
  Frame();
  keys_.Set(Keys::kRight, true);
  Frame();
  ASSERT_EQ(stick_.size(), 2u);
  EXPECT_EQ(stick_[1].kind, "drag");
  EXPECT_NEAR(stick_[1].at.x, 150 + 200 * Keys::kReachX, 1e-3f);
  keys_.Set(Keys::kUp, false);
  keys_.Set(Keys::kRight, false);
  Frame();
  EXPECT_EQ(stick_.back().kind, "up");
}

// Three held frames give down, drag, drag, and the frame after the release gives up, hence four
// events with the up at index 3.
TEST_F(KeyPadTest, TurnKeysHoldTheirButtonDown) {
  keys_.Set(Keys::kTurnLeft, true);
  for (int i = 0; i < 3; ++i) Frame();
  keys_.Set(Keys::kTurnLeft, false);
  Frame();
  ASSERT_EQ(left_.size(), 4u);
  EXPECT_EQ(left_[0].kind, "down");
  EXPECT_EQ(left_[1].kind, "drag");
  EXPECT_EQ(left_[3].kind, "up");
  EXPECT_TRUE(right_.empty());
  // Both at once turn neither way.
  keys_.Set(Keys::kTurnLeft, true);
  // The count stays at the four events from above: with both keys held, neither button gets a
  // down.
  keys_.Set(Keys::kTurnRight, true);
  Frame();
  EXPECT_EQ(left_.size(), 4u);
  EXPECT_TRUE(right_.empty());
}

// Each axis scales the reach, so 0.5 puts x at 150 + 0.5 * 200 * kReachX. The y axis is pushed
// down while the up key is held, so a thumb below 120 proves which of them was followed.
TEST_F(KeyPadTest, APadStickDeflectsTheThumbAsFarAsItIsPushed) {
  keys_.SetAnalog({0.5f, -0.25f});
  keys_.Set(Keys::kUp, true);  // the stick wins over a key held at the same time
  Frame();
  ASSERT_EQ(stick_.size(), 1u);
  EXPECT_NEAR(stick_[0].at.x, 150 + 0.5f * 200 * Keys::kReachX, 1e-3f);
  EXPECT_NEAR(stick_[0].at.y, 120 - 0.25f * 150 * Keys::kReachY, 1e-3f);
  // Both the stick and the key are let go before the frame, so neither is left to hold the thumb.
  keys_.SetAnalog({0.0f, 0.0f});
  keys_.Set(Keys::kUp, false);
  Frame();
  EXPECT_EQ(stick_.back().kind, "up");
}

// Holds are kept per source, so a release from one does not undo the other's. The three frames
// give down, drag and, once the last holder lets go, up.
TEST_F(KeyPadTest, PadAndKeyboardHoldTheSameButtonTogether) {
  keys_.Set(Keys::kTurnLeft, true, Keys::kGamepad);
  keys_.Set(Keys::kTurnLeft, true, Keys::kKeyboard);
  Frame();
  keys_.Set(Keys::kTurnLeft, false, Keys::kKeyboard);  // the pad's shoulder still holds it
  Frame();
  keys_.Set(Keys::kTurnLeft, false, Keys::kGamepad);
  Frame();
  ASSERT_EQ(left_.size(), 3u);
  EXPECT_EQ(left_[0].kind, "down");
  EXPECT_EQ(left_[1].kind, "drag");
  EXPECT_EQ(left_[2].kind, "up");
}

TEST_F(KeyPadTest, KeysHeldThroughASceneChangeWorkTheNewScenesControls) {
  keys_.Set(Keys::kUp, true);
  keys_.Set(Keys::kTurnLeft, true);
  Frame();
  // Fresh logs, so a down found here can only have come from the new scene's probes. The keys are
  // not set again after the load.
  std::vector<Event> stick, left;
  h_.Load([&](Scene& s) {
    s.System<InputSystem>().AddLayer(world_);
    Object& canvas = s.CreateObject("Hud");
    canvas.AddComponent<Canvas>();
    Object& joystick = s.CreateObject("Joystick", &canvas);
    joystick.AddComponent<RectTransform>(glm::vec2(200, 150), glm::vec2(150, 120), glm::vec2(0.0f));
    joystick.AddComponent<Image>(glm::vec4(1.0f));
    joystick.AddComponent<Probe>(&stick);
    s.CreateObject("LeftTurnBtn").AddComponent<Probe>(&left);
  }, "Next");
  Frame();
  Frame();
  ASSERT_FALSE(stick.empty()) << "the new joystick got no thumb";
  EXPECT_EQ(stick[0].kind, "down");
  ASSERT_FALSE(left.empty()) << "the new turn button was not held";
  EXPECT_EQ(left[0].kind, "down");
}

// The check reads the engine's pointers and not the logs, so it does not depend on whether a
// deactivated object is still told of the up.
TEST_F(KeyPadTest, AThumbOrButtonWhoseObjectGoesIsLifted) {
  keys_.Set(Keys::kUp, true);
  keys_.Set(Keys::kTurnRight, true);
  Frame();
  h_.scene().Find("Joystick")->SetActive(false);
  h_.scene().Find("RightTurnBtn")->SetActive(false);
  Frame();
  Frame();
  // Nothing is left held: the input has no pointer down any more.
  for (const Input::Pointer& p : h_.engine.input().pointers()) EXPECT_FALSE(p.down) << p.id;
}

// The list must be empty, not merely free of held pointers: a key whose control is not in the
// scene makes no pointer at all.
TEST(KeyPad, NothingToPressInASceneWithoutTheControls) {
  testing_support::Harness h;
  h.Load([](Scene&) {});
  Keys keys;
  keys.Set(Keys::kUp, true);
  keys.Set(Keys::kTurnLeft, true);
  keys.Feed(h.engine);
  h.Frames(1);
  EXPECT_TRUE(h.engine.input().pointers().empty());
}

}  // namespace
