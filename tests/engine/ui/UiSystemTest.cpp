// Pointers on widgets: what a press lands on, button clicks, and widgets before world objects.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Camera.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "support/Harness.h"

namespace {

using engine::Object;
using engine::PointerEvent;

// Records the pointer callbacks its object gets.
class PointerProbe : public engine::BehaviourOf<PointerProbe> {
 public:
  void OnPointerDown(const PointerEvent& e) override { Record('d', e); }
  void OnPointerDrag(const PointerEvent& e) override { Record('m', e); }
  void OnPointerUp(const PointerEvent& e) override { Record('u', e); }
  std::string calls;
  PointerEvent last;
  bool sawCamera = false;

 private:
  void Record(char kind, const PointerEvent& e) {
    calls += kind;
    last = e;
    sawCamera = sawCamera || e.camera;
  }
};

// The world's colliders, reduced to one object under every point of the screen.
class WorldStub : public engine::PointerLayer {
 public:
  int priority() const override { return 0; }
  Object* Hit(glm::vec2, const engine::Camera**) override { return ground; }
  bool Owns(const Object& o) const override { return !o.GetComponent<engine::RectTransform>(); }
  Object* ground = nullptr;
};

// An overlay canvas at 1280x720 with a 200x100 button in the middle (x 540..740, y 310..410).
class UiSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h.Load([this](engine::Scene& s) {
      world.ground = &s.CreateObject("Ground");
      groundProbe = &world.ground->AddComponent<PointerProbe>();
      s.System<engine::InputSystem>().AddLayer(world);
      canvas = &s.CreateObject("Canvas");
      canvas->AddComponent<engine::Canvas>();
      ok = &s.CreateObject("OkBtn", canvas);
      ok->AddComponent<engine::RectTransform>(glm::vec2(200, 100), glm::vec2(0, 0));
      ok->AddComponent<engine::Image>("button");
      button = &ok->AddComponent<engine::Button>([this] { ++clicks; });
    });
  }
  void Down(glm::vec2 p) { h.engine.input().PointerDown(0, p), h.Frames(1); }
  void Move(glm::vec2 p) { h.engine.input().PointerMove(0, p), h.Frames(1); }
  void Up(glm::vec2 p) { h.engine.input().PointerUp(0, p), h.Frames(1); }

  WorldStub world;  // outlives the scene that points at it
  testing_support::Harness h;
  Object* canvas = nullptr;
  Object* ok = nullptr;
  engine::Button* button = nullptr;
  PointerProbe* groundProbe = nullptr;
  int clicks = 0;
};

constexpr glm::vec2 kInside{640, 360};
constexpr glm::vec2 kEdge{740, 410};
constexpr glm::vec2 kOutside{900, 360};

TEST_F(UiSystemTest, AButtonClicksOnAReleaseInsideAfterAPressOnIt) {
  struct Case {
    const char* name;
    std::vector<glm::vec2> path;  // down, moves..., up
    int clicks;
    const char* ground;           // what the world object behind gets
  };
  const Case cases[] = {
      {"press and release inside", {kInside, kInside}, 1, ""},
      {"on the top-right edge", {kEdge, kEdge}, 1, ""},
      {"released outside", {kInside, kOutside}, 0, ""},
      {"out and back in before the release", {kInside, kOutside, kInside}, 1, ""},
      {"pressed outside, released inside", {kOutside, kInside}, 0, "du"},
  };
  for (const Case& c : cases) {
    clicks = 0;
    groundProbe->calls.clear();
    Down(c.path.front());
    for (size_t i = 1; i + 1 < c.path.size(); ++i) Move(c.path[i]);
    EXPECT_EQ(button->held(), c.ground[0] == '\0') << c.name;
    Up(c.path.back());
    EXPECT_EQ(clicks, c.clicks) << c.name;
    EXPECT_EQ(groundProbe->calls, c.ground) << c.name;
    EXPECT_FALSE(button->held()) << c.name;
  }
}

TEST_F(UiSystemTest, AScriptedTapClicksAndADisabledButtonOnlyCatches) {
  // The console's tap names the button; its pointer never stands on it.
  h.engine.input().PointerDownOn(1000, *ok);
  h.Frames(1);
  h.engine.input().PointerUpOn(1000);
  h.Frames(1);
  EXPECT_EQ(clicks, 1);

  button->interactable = false;
  Down(kInside);
  Up(kInside);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(groundProbe->calls, "");
}

TEST_F(UiSystemTest, WhatTakesPointersAndWhereAPressGoes) {
  auto& s = h.scene();
  // A joystick (a behaviour on its background) whose knob is a plain image on top of it.
  Object& stick = s.CreateObject("Joystick", canvas);
  stick.AddComponent<engine::RectTransform>(glm::vec2(200, 200), glm::vec2(150, 150), glm::vec2(0, 0));
  stick.AddComponent<engine::Image>("pad");
  auto& stickProbe = stick.AddComponent<PointerProbe>();
  Object& knob = s.CreateObject("Knob", &stick);
  knob.AddComponent<engine::RectTransform>(glm::vec2(80, 80), glm::vec2(0, 0));
  knob.AddComponent<engine::Image>("knob");
  // Decoration over the button's left half that lets pointers through, and a label-like
  // widget with nothing that takes pointers.
  Object& glow = s.CreateObject("Glow", canvas);
  glow.AddComponent<engine::RectTransform>(glm::vec2(100, 100), glm::vec2(-50, 0));
  glow.AddComponent<engine::Image>("glow").raycastTarget = false;
  Object& caption = s.CreateObject("Caption", canvas);
  caption.AddComponent<engine::RectTransform>(glm::vec2(200, 60), glm::vec2(0, 300));
  // A second button over the button's right half: later in scene order is on top.
  Object& top = s.CreateObject("TopBtn", canvas);
  top.AddComponent<engine::RectTransform>(glm::vec2(100, 100), glm::vec2(50, 0));
  int topClicks = 0;
  top.AddComponent<engine::Button>([&] { ++topClicks; });

  engine::UiSystem& ui = s.System<engine::UiSystem>();
  const engine::Camera* cam = nullptr;
  EXPECT_EQ(ui.Hit({150, 150}, &cam), &stick) << "the knob's press goes to the joystick";
  EXPECT_EQ(ui.Hit({600, 360}, &cam), ok) << "through the decoration";
  EXPECT_EQ(ui.Hit({700, 360}, &cam), &top);
  EXPECT_EQ(ui.Hit({640, 660}, &cam), nullptr) << "a widget without a taker";
  EXPECT_EQ(ui.Hit({1200, 700}, &cam), nullptr) << "the canvas itself takes nothing";
  EXPECT_EQ(cam, nullptr);

  Down({160, 150});
  Move({300, 300});  // drags follow the joystick off its rectangle
  Up({300, 300});
  EXPECT_EQ(stickProbe.calls, "dmu");
  EXPECT_EQ(stickProbe.last.position, glm::vec2(300, 300));
  EXPECT_FALSE(stickProbe.sawCamera) << "overlay events report no camera";
  Down({700, 360});
  Up({700, 360});
  EXPECT_EQ(topClicks, 1);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(groundProbe->calls, "");

  // Hidden widgets take nothing: the press goes on to the world.
  canvas->SetActive(false);
  Down(kInside);
  Up(kInside);
  EXPECT_EQ(groundProbe->calls, "du");
}

TEST_F(UiSystemTest, WorldSpaceWidgetEventsReportTheCanvasCamera) {
  auto& s = h.scene();
  Object& eye = s.CreateObject("Camera");
  auto& cam = eye.AddComponent<engine::Camera>();
  Object& panel = s.CreateObject("Sign");
  panel.transform().setPosition({0, 0, 10});
  // 8x4 units at 10 ahead: about x 331..949, y 206..514 on the screen, around the button.
  panel.AddComponent<engine::Canvas>(engine::CanvasMode::WorldSpace).referenceSize = {8, 4};
  Object& face = s.CreateObject("Face", &panel);
  face.AddComponent<engine::RectTransform>().Stretch();
  auto& probe = face.AddComponent<PointerProbe>();

  Down({400, 300});
  Up({400, 300});
  EXPECT_EQ(probe.calls, "du");
  EXPECT_EQ(probe.last.camera, &cam);
  // The overlay button lies over the sign; beside both, the world gets the press.
  Down(kInside);
  Up(kInside);
  EXPECT_EQ(clicks, 1);
  Down({100, 100});
  Up({100, 100});
  EXPECT_EQ(groundProbe->calls, "du");
  EXPECT_EQ(probe.calls, "du");
}

TEST(UiWidgetsTest, WidgetsComeInSceneOrderEachOnceWithTheirNearestCanvas) {
  testing_support::Harness h;
  Object *hud = nullptr, *nested = nullptr, *hidden = nullptr, *sign = nullptr, *gone = nullptr;
  h.Load([&](engine::Scene& s) {
    // Canvases added in another order than the scene's: a world panel under a figure that comes
    // first, an overlay after it with a nested canvas, one hidden and one destroyed.
    Object& figure = s.CreateObject("Figure");
    hud = &s.CreateObject("Hud");
    hud->AddComponent<engine::Canvas>();
    s.CreateObject("A", hud).AddComponent<engine::RectTransform>();
    nested = &s.CreateObject("Nested", hud);
    nested->AddComponent<engine::Canvas>();
    s.CreateObject("B", nested).AddComponent<engine::RectTransform>();
    s.CreateObject("C", hud).AddComponent<engine::RectTransform>();
    s.CreateObject("Loose").AddComponent<engine::RectTransform>();  // under no canvas
    hidden = &s.CreateObject("Hidden");
    hidden->AddComponent<engine::Canvas>();
    s.CreateObject("D", hidden).AddComponent<engine::RectTransform>();
    hidden->SetActive(false);
    gone = &s.CreateObject("Gone");
    gone->AddComponent<engine::Canvas>();
    s.CreateObject("E", gone).AddComponent<engine::RectTransform>();
    sign = &s.CreateObject("Sign", &figure);
    sign->AddComponent<engine::Canvas>(engine::CanvasMode::WorldSpace);
    s.CreateObject("F", sign).AddComponent<engine::RectTransform>();
  });
  h.scene().Destroy(*gone);
  h.Frames(1);
  std::string seen;
  engine::UiSystem::ForEachWidget(h.scene(), [&](engine::RectTransform& rt, engine::Canvas& c) {
    seen += rt.object().name() + "@" + c.object().name() + " ";
  });
  EXPECT_EQ(seen, "F@Sign A@Hud B@Nested C@Hud ");
}

}  // namespace
