/*
 * Fills two scenes from the shared scene builders: a still line-up of figures with a HUD, and a
 * city with a moving crowd. Both lay the city first, then make the camera, then add figures. The
 * camera has to exist before the hit-point bar and the bomb's counter, which copy its rotation.
 * Figures in the line-up stand at the header's constants, while the crowd is moved by Walker
 * components. RegisterScenes ties each builder to the name it is loaded by.
 */
#include "tools/showcase/ShowcaseScene.h"

#include <algorithm>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextMesh.h"
#include "scenes/City.h"
#include "scenes/CityEdge.h"
#include "scenes/Figures.h"
#include "scenes/UiBuilder.h"
#include "tools/showcase/Walker.h"
#include "state/Tags.h"

namespace showcase {
namespace {
using glm::vec2;
using glm::vec3;
using glm::vec4;
namespace ui = scenes::ui;

// Figures built facing +z turn round to face the camera, which looks along +z.
constexpr float kFacingCamera = 180.0f;
constexpr float kHitPointBarHeight = 3.3f;
constexpr float kCounterHeight = 1.9f;
// Where the city scene's view looks, near a crossing among houses.
constexpr vec3 kCityView{-80.0f, 0.0f, 40.0f};

// The program's --look option finds this object by the name "Camera" to aim it again, so the two
// must agree. The background takes only the sky's red, green and blue.
engine::Object& MakeCamera(engine::Scene& scene, vec3 target) {
  engine::Object& cam = scene.CreateObject("Camera");
  auto& camera = cam.AddComponent<engine::Camera>();
  camera.fieldOfView = kFieldOfView;
  camera.background = vec3(kSky);
  AimCamera(cam, target);
  return cam;
}

// The bad guy's bar: a world-space panel over his head, turned to face the camera.
void AddHitPointBar(engine::Scene& scene, engine::Object& badGuy, const engine::Object& camera) {
  engine::Object& bar = scene.CreateObject("HPBar", &badGuy);
  bar.transform().setLocalPosition({0.0f, kHitPointBarHeight, 0.0f});
  // Set as a world rotation after parenting, so the figure's own turn doesn't show in the bar. It
  // is copied once and doesn't follow a camera that is aimed again later.
  bar.transform().setRotation(camera.transform().rotation());
  bar.transform().setLocalScale(vec3(0.02f));
  auto& canvas = bar.AddComponent<engine::Canvas>(engine::CanvasMode::WorldSpace);
  canvas.referenceSize = {110.0f, 16.0f};
  engine::Object& fill = scene.CreateObject("HP", &bar);
  fill.AddComponent<engine::RectTransform>().Stretch();
  auto& slider = fill.AddComponent<engine::Slider>(0.0f, 10.0f, 7.0f);
  slider.fillColour = {0.92f, 0.22f, 0.2f, 1.0f};
  slider.backgroundColour = {0.1f, 0.1f, 0.12f, 0.85f};
}

void AddCounter(engine::Scene& scene, engine::Object& bomb, const engine::Object& camera, const std::string& text) {
  engine::Object& counter = scene.CreateObject("Counter", &bomb);
  counter.transform().setLocalPosition({0.0f, kCounterHeight, 0.0f});
  counter.transform().setRotation(camera.transform().rotation());
  auto& mesh = counter.AddComponent<engine::TextMesh>(text, 64.0f, vec4(0.95f, 0.12f, 0.1f, 1.0f));
  mesh.characterSize = 1.1f;
  mesh.bold = true;
  mesh.outline = true;
  mesh.outlineColour = {1.0f, 1.0f, 1.0f, 1.0f};
}

// The HUD is for looks: its texts are fixed and its button callbacks are empty. A rectangle gives
// size, position, anchor and pivot, and the position is where the pivot lands: the timer bar's (0,
// 0) puts its lower left corner at kTimerBarMin, the title's (0.5, 0.5) puts its centre at
// kTitleCentre.
void BuildHud(engine::Scene& scene) {
  engine::Object& canvas = ui::Canvas(scene, "Hud");
  auto& title = ui::Text(canvas, "Title", {{900, 80}, kTitleCentre, ui::anchor::kBottomLeft, {0.5f, 0.5f}}, "Dogwatch",
                         64.0f, ui::colour::kWhite);
  title.bold = true;
  title.outline = true;
  title.outlineColour = {0.12f, 0.2f, 0.4f, 1.0f};

  ui::Bar(canvas, "Timer", {kTimerBarSize, kTimerBarMin, ui::anchor::kBottomLeft, {0, 0}}, 0.0f, 1.0f, kTimerFill,
          kTimerColour);
  ui::Text(canvas, "TimerText", {{340, 30}, kTimerBarMin + vec2(0, -36), ui::anchor::kBottomLeft, {0, 0}},
           "Time left 1:23", 26.0f, ui::colour::kInk, engine::HorizontalAlign::Left);

  // Pivot (1, 1) pins the top right corner at (1250, 690), and the top alignment makes the lines
  // run down from there.
  auto& counts = ui::Text(canvas, "Counts", {{400, 120}, {1250, 690}, ui::anchor::kBottomLeft, {1, 1}},
                          "Revive 3\nBombs 2\nBad guys 1", 28.0f, ui::colour::kInk, engine::HorizontalAlign::Right);
  counts.vertical = engine::VerticalAlign::Top;

  ui::Button(
      canvas, "StartBtn", {kStartButtonSize, kStartButtonCentre, ui::anchor::kBottomLeft, {0.5f, 0.5f}}, "Start",
      kStartButtonColour, [] {}, 40.0f);

  ui::Text(canvas, "Explain", {{760, 50}, {640, 40}, ui::anchor::kBottomLeft, {0.5f, 0.5f}},
           "Tap the citizen in the red cap!", 30.0f, ui::colour::kWhite)
      .outline = true;

  // The joystick: a pale ring with its knob, bottom left.
  auto& pad = ui::Panel(canvas, "Joystick", {{200, 200}, {150, 150}, ui::anchor::kBottomLeft, {0.5f, 0.5f}},
                        vec4(1.0f, 1.0f, 1.0f, 0.45f), "Circle");
  ui::Panel(pad.object(), "Knob", {{90, 90}, {0, 0}}, vec4(1.0f), "Knob");

  auto& sound = ui::Button(canvas, "SoundButton", {{72, 72}, {1100, 560}, ui::anchor::kBottomLeft, {0.5f, 0.5f}}, "",
                           ui::colour::kBlue, [] {});
  ui::Panel(sound.object(), "Icon", {{52, 52}, {0, 0}}, vec4(1.0f), "SoundOn");
}

}  // namespace

void AimCamera(engine::Object& camera, vec3 target, float yawDegrees, float distance, float pitch) {
  // The rotation must come first, since the position is worked out from the new forward axis. At
  // pitch 50 and yaw 0, standing 35 back from the origin means about (0, 26.8, -22.5).
  camera.transform().setEulerAngles({pitch, yawDegrees, 0.0f});
  camera.transform().setPosition(target - camera.transform().forward() * distance);
}

void BuildShowcase(engine::Scene& scene) {
  // The figures stand on the crossing in the middle of the city that is played.
  scenes::BuildCity(scene);

  engine::Object& camera = MakeCamera(scene, kTarget);

  for (int i = 0; i < scenes::kCitizenLookCount; ++i) {
    engine::Object& c = scenes::BuildPerson(scene, "Citizen" + std::to_string(i + 1), scenes::CitizenLook(i));
    // 2.5 is the middle index of six, so the row runs from -5.5 to 5.5; with another number of
    // looks it would sit off centre.
    const float x = (static_cast<float>(i) - 2.5f) * kCitizenSpacing;
    c.transform().setPosition({x, 0.0f, kCitizenRowZ});
    c.transform().setEulerAngles({0.0f, kFacingCamera, 0.0f});
  }
  for (int d = 1; d <= 5; ++d) {
    engine::Object& dog = scenes::BuildDogFigure(scene, "Dog" + std::to_string(d), d);
    dog.transform().setPosition({(static_cast<float>(d) - 3.0f) * kDogSpacing, 0.0f, kDogRowZ});
    dog.transform().setEulerAngles({0.0f, kFacingCamera + 20.0f, 0.0f});
  }
  engine::Object& bad = scenes::BuildBadGuyFigure(scene, "BadCitizen");
  bad.transform().setPosition(kBadGuyAt);
  bad.transform().setEulerAngles({0.0f, kFacingCamera - 20.0f, 0.0f});
  // Added once he has been turned: as his child, the bar would swing round with any later turn.
  AddHitPointBar(scene, bad, camera);

  engine::Object& bomb = scene.CreateObject("Bomb");
  bomb.setTag(tags::kBomb);
  bomb.transform().setPosition(kBombAt);
  scenes::BuildBombBody(scene, bomb);
  AddCounter(scene, bomb, camera, "7");

  BuildHud(scene);
}

void BuildCityScene(engine::Scene& scene, int walkers) {
  const scenes::CityOptions city;
  const scenes::CityPoints points = scenes::BuildCity(scene, city);
  scenes::BuildCityEdge(scene);
  // The view is on a crossroads among houses, west of the open middle of town; the crowd walks
  // round the pavements of the four blocks at its corners, spread out along each loop, so that
  // nearly all of it is in sight.
  const auto nearest = std::min_element(points.crossings.begin(), points.crossings.end(), [](vec3 a, vec3 b) {
    return glm::distance(a, kCityView) < glm::distance(b, kCityView);
  });
  // There must be at least one crossing, since the search result is dereferenced here. On a tie
  // the first one wins.
  const glm::vec2 crossing(nearest->x, nearest->z);
  MakeCamera(scene, vec3(crossing.x, 0.0f, crossing.y));
  const float pitch = city.blockPitch;
  // The loops run a metre in from the street's edge on every side. With a pitch of 36 and a street
  // 8 wide, they would lie between 5 and 31 from the crossing at the block's low corner.
  const float inner = city.streetWidth * 0.5f + 1.0f, outer = pitch - inner;
  const glm::vec2 corners[4] = {{-1, -1}, {0, -1}, {-1, 0}, {0, 0}};
  for (int i = 0; i < walkers; ++i) {
    const glm::vec2 block = crossing + corners[i % 4] * pitch;
    const vec3 a(block.x + inner, 0.16f, block.y + inner), b(block.x + outer, 0.16f, block.y + outer);
    // Neighbouring corners share x or z, so the walkers follow the block's sides, the closing leg
    // included, and don't cut across it.
    const std::vector<vec3> loop{a, {b.x, a.y, a.z}, b, {a.x, a.y, b.z}};
    const float around = 4.0f * (outer - inner);
    // Walkers are dealt to the four loops in turn, and rounding up gives the earlier loops the
    // extra ones: 10 walkers make 3, 3, 2 and 2. With i / 4 as the place on the loop, 3 walkers on
    // a loop of 104 start at 0, 34.7 and 69.3.
    const int onThisLoop = (walkers + 3 - i % 4) / 4;
    engine::Object& c = scenes::BuildPerson(scene, "Walker" + std::to_string(i), scenes::CitizenLook(i));
    c.AddComponent<Walker>(loop, 1.4f + 0.1f * static_cast<float>(i % 5),
                           around * static_cast<float>(i / 4) / static_cast<float>(std::max(onThisLoop, 1)));
    // Matches the height of the loop's points, so the shadow lies where the feet are; the dogs and
    // the bad guy walk at 0.
    for (auto* shadow : c.GetComponents<engine::BlobShadow>()) shadow->groundHeight = 0.16f;
  }
  for (int d = 1; d <= 5; ++d) {
    engine::Object& dog = scenes::BuildDogFigure(scene, "Dog" + std::to_string(d), d);
    const float x = crossing.x - 6.0f + static_cast<float>(d) * 2.0f;
    // A route of two points is walked there and back, and the different starts stagger the dogs.
    dog.AddComponent<Walker>(std::vector<vec3>{{x, 0.0f, crossing.y - 10.0f}, {x, 0.0f, crossing.y + 10.0f}}, 2.5f,
                             static_cast<float>(d) * 3.0f);
  }
  engine::Object& bad = scenes::BuildBadGuyFigure(scene, "BadCitizen");
  bad.AddComponent<Walker>(
      std::vector<vec3>{{crossing.x - 15.0f, 0.0f, crossing.y}, {crossing.x + 15.0f, 0.0f, crossing.y}}, 1.2f);
}

void RegisterScenes(engine::Engine& engine, int walkers) {
  engine.scenes().Register(kShowcaseScene, BuildShowcase);
  // The count is captured by value because the builder can run after this call has returned.
  engine.scenes().Register(kCityScene, [walkers](engine::Scene& s) { BuildCityScene(s, walkers); });
}

}  // namespace showcase
