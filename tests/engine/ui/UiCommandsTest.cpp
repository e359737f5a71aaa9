// The widget console commands: a slider's value and the scripted thumb on the joystick.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <vector>

#include "engine/app/Console.h"
#include "engine/app/UiCommands.h"
#include "engine/log/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextMesh.h"
#include "support/Harness.h"

namespace {

// Converts each event to the background's local point, as the game's joystick does.
class StickProbe : public engine::BehaviourOf<StickProbe> {
 public:
  void OnPointerDown(const engine::PointerEvent& e) override { Record('d', e); }
  void OnPointerDrag(const engine::PointerEvent& e) override { Record('m', e); }
  void OnPointerUp(const engine::PointerEvent&) override { calls += 'u'; }
  std::string calls;
  std::vector<glm::vec2> points;

 private:
  // The call is noted before the conversion, so a failed conversion shows up as a missing point
  // beside a complete call list. Releases skip this method, which is why "dmmu" goes with three
  // points.
  void Record(char kind, const engine::PointerEvent& e) {
    calls += kind;
    glm::vec2 local;
    if (object().GetComponent<engine::RectTransform>()->ScreenPointToLocalPoint(e.position, e.camera, &local)) {
      points.push_back(local);
    }
  }
};

class UiCommandsTest : public ::testing::Test {
 protected:
  // Comes first in a test, since Run needs the harness. Building again replaces the harness and
  // its scene, and Fill then points `joystick` and `probe` at the new objects.
  void Build(glm::vec2 screen) {
    engine::SetLogToStderr(false);
    h = std::make_unique<testing_support::Harness>();
    h->engine.setScreenSize(screen);
    h->Load([this](engine::Scene& s) { Fill(s); });
  }
  void Fill(engine::Scene& s) {
    {
      engine::Object& canvas = s.CreateObject("Canvas");
      canvas.AddComponent<engine::Canvas>();
      s.CreateObject("PointSlider", &canvas).AddComponent<engine::Slider>(0.0f, 100.0f, 42.5f);
      joystick = &s.CreateObject("Joystick", &canvas);
      // The centre sits at (180, 160) and the edges are 120 and 100 units from it. The stick
      // command multiplies its X and Y by the full size, so 0.5 reaches an edge and 1 goes well
      // outside.
      joystick->AddComponent<engine::RectTransform>(glm::vec2(240, 200), glm::vec2(180, 160), glm::vec2(0, 0));
      joystick->AddComponent<engine::Image>("pad");
      probe = &joystick->AddComponent<StickProbe>();
      engine::Object& bomb = s.CreateObject("Bomb");
      s.CreateObject("Counter", &bomb).AddComponent<engine::TextMesh>("20").characterSize = 0.5f;
    }
  }
  // Each call makes a new console on the same engine, so the line numbers in errors restart at 1
  // while the scene carries on. The callback gives the console a harness frame whenever it asks
  // for one, and `errors` reflects the latest script.
  std::string Run(const std::string& script) {
    std::ostringstream out;
    engine::Console console(h->engine, [this] { h->Frames(1); }, out);
    engine::AddUiCommands(console);
    std::istringstream in(script);
    console.RunScript(in);
    errors = console.hadErrors();
    return out.str();
  }
  std::unique_ptr<testing_support::Harness> h;
  engine::Object* joystick = nullptr;
  StickProbe* probe = nullptr;
  bool errors = false;
};

TEST_F(UiCommandsTest, ValueAnswersTheSliderAndRefusesOtherObjects) {
  Build({1280, 720});
  EXPECT_EQ(Run("value PointSlider\n"
                "value Joystick\n"
                "value Nobody\n"),
            "value PointSlider 42.5\n"
            "error 2: 'Joystick' has no slider\n"
            "error 3: no object 'Nobody'\n");
  EXPECT_TRUE(errors);
}

// The first point presses, later ones drag, and the second release is silent: five commands give
// four calls and no error.
TEST_F(UiCommandsTest, StickPressesDragsAndReleasesAtPointsOfTheBackground) {
  for (glm::vec2 screen : {glm::vec2(1280, 720), glm::vec2(2340, 1080)}) {
    Build(screen);
    // The first point lies outside the background: the press still lands on it.
    EXPECT_EQ(Run("stick 1 1\n"
                  "stick 0.5 0\n"
                  "stick -0.25 0.5\n"
                  "stick release\n"
                  "stick release\n"),
              "");
    EXPECT_FALSE(errors);
    EXPECT_EQ(probe->calls, "dmmu");
    // Full size times the stick's values, from the centre: -0.25 * 240 = -60 and 0.5 * 200 = 100.
    // These are canvas units, so both screens expect the same numbers.
    const glm::vec2 expected[] = {{240, 200}, {120, 0}, {-60, 100}};
    ASSERT_EQ(probe->points.size(), 3u);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(probe->points[i].x, expected[i].x, 1e-2f) << screen.x << " point " << i;
      EXPECT_NEAR(probe->points[i].y, expected[i].y, 1e-2f) << screen.x << " point " << i;
    }
  }
}

// Pushing a hidden joystick is no error, but it must not count as a press. Otherwise the first
// push after it is shown would be a drag, and the calls would not begin with 'd'. The two
// malformed lines at the end reach no widget.
TEST_F(UiCommandsTest, AHiddenJoystickGetsNothingAndKeepsNoThumbDown) {
  Build({1280, 720});
  joystick->SetActive(false);
  EXPECT_EQ(Run("stick 0.5 0\n"), "");
  joystick->SetActive(true);
  EXPECT_EQ(Run("stick 0 0.5\nstick release\nstick\nstick up 1\n"),
            "error 3: stick takes X Y or 'release'\n"
            "error 4: malformed stick point 'up 1'\n");
  EXPECT_EQ(probe->calls, "du");
}

// A thumb held while the scene changes was captured by a joystick that went with the old scene:
// it is freed, and the next `stick` presses the new scene's joystick at once.
TEST_F(UiCommandsTest, AThumbHeldAcrossASceneChangeDrivesTheNewJoystickAtOnce) {
  Build({1280, 720});
  EXPECT_EQ(Run("stick 0.5 0\n"), "");
  // Read while its scene is still loaded; after the load only the address is compared.
  StickProbe* old = probe;
  EXPECT_EQ(old->calls, "d");
  h->Load([this](engine::Scene& s) { Fill(s); }, "Next");
  ASSERT_NE(probe, old);
  EXPECT_EQ(Run("stick 0 0.5\nstick 0.5 0.5\nstick release\n"), "");
  // The first push must arrive as a press, not as a drag left over from the old thumb.
  EXPECT_EQ(probe->calls, "dmu");
}

TEST_F(UiCommandsTest, TextMeshIsALabelToTheConsoleAndSurvivesACopy) {
  Build({1280, 720});
  // The copy brings its child along and gets "(Clone)" after its name, so the path below picks its
  // counter and not the original's. Changing the text from "20" to "7" shows which of the two the
  // console read.
  engine::Object& copy = h->scene().Instantiate(*h->scene().Find("Bomb"));
  auto* text = copy.child(0)->GetComponent<engine::TextMesh>();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->characterSize, 0.5f);
  text->setText("7");
  EXPECT_EQ(Run("text Bomb(Clone)/Counter\n"), "text Bomb(Clone)/Counter \"7\"\n");
}

}  // namespace
