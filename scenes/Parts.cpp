/*
 * Builds small object trees on a parent or in a scene and returns references or pointers to them,
 * so that the caller can go on wiring and moving them. MeshPart makes the coloured shapes from
 * which the fallen marker and the turn buttons are put together. BuildViewCamera hangs the
 * target's anchor and both turn buttons on the camera, so they keep their place on the screen
 * while the buttons turn the pivot above it. The fallen marker, the hit-point bar and the save
 * notice are finished first and switched off last.
 */
#include "scenes/Parts.h"

#include "city/BombCount.h"
#include "control/CameraShake.h"
#include "control/LeftTurn.h"
#include "control/RightTurn.h"
#include "engine/core/Camera.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sight.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenAnchor.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextMesh.h"
#include "scenes/UiBuilder.h"
#include "state/DataCenter.h"
#include "state/SaveNotice.h"

namespace scenes {
namespace {
// A default distance: BuildPlayScene sets the camera's local position again, to 52, once
// BuildViewCamera has returned.
constexpr float kCameraDistance = 35.0f;
constexpr float kCameraFov = 50.0f;
constexpr glm::vec2 kFindCitizenFromTopRight{109.2f, 215.2f};  // canvas units
}  // namespace

engine::Object& MeshPart(engine::Object& parent, const std::string& name, std::shared_ptr<const engine::Mesh> mesh,
                         glm::vec4 colour, glm::vec3 at, glm::vec3 size, bool glows) {
  engine::Object& o = parent.scene().CreateObject(name, &parent);
  o.transform().setLocalPosition(at);
  o.transform().setLocalScale(size);
  // The pointer is handed on here, so `mesh` must not be used after this line.
  o.AddComponent<engine::MeshRenderer>(std::move(mesh), colour, glows);
  return o;
}

engine::Object& FallenMarker(engine::Object& citizen) {
  constexpr glm::vec4 kRed{0.95f, 0.15f, 0.2f, 1};
  engine::Object& marker = citizen.scene().CreateObject("FallenMarker", &citizen);
  marker.transform().setLocalPosition({0, 1.6f, 0});
  MeshPart(marker, "Bar", engine::Mesh::Box(), kRed, {0, 0, 0}, {0.22f, 0.8f, 0.22f}, true);
  MeshPart(marker, "Cross", engine::Mesh::Box(), kRed, {0, 0.1f, 0}, {0.7f, 0.22f, 0.22f}, true);
  // Switching off the parent hides both arms of the cross at once.
  marker.SetActive(false);
  return marker;
}

engine::Object& HitPointBar(engine::Object& figure, int fullHP, const HitPointBarDef& def) {
  engine::Scene& scene = figure.scene();
  engine::Object& bar = scene.CreateObject("HPBar", &figure);
  bar.transform().setLocalPosition({0, def.height, 0});
  bar.transform().setLocalScale(glm::vec3(def.scale));
  auto& canvas = bar.AddComponent<engine::Canvas>(engine::CanvasMode::WorldSpace);
  // Size in the world is this times the scale: by default 180 * 0.012 = 2.16 m wide and 26 * 0.012
  // = 0.31 m high.
  canvas.referenceSize = def.referenceSize;
  engine::Object& slider = scene.CreateObject("HPSlider", &bar);
  slider.AddComponent<engine::RectTransform>().Stretch();
  if (def.flat) slider.transform().setLocalEulerAngles({90, 0, 0});
  const float full = static_cast<float>(fullHP);
  // Lowest value, highest value, current value: the bar starts full.
  auto& hp = slider.AddComponent<engine::Slider>(0.0f, full, full);
  hp.fillColour = ui::colour::kRed;
  hp.backgroundColour = {0.1f, 0.1f, 0.1f, 0.85f};
  bar.SetActive(false);
  return bar;
}

engine::Object& TimeUpMarker(engine::Scene& scene) {
  engine::Object& t = scene.CreateObject("TimeUp");
  // The sign stays active while parked. BuildPlayScene gives this one object to the citizen
  // templates and to the third dog's skill, so moving it for one moves it for all.
  t.transform().setPosition(DataCenter.TimeUpBase);
  auto& text = t.AddComponent<engine::TextMesh>("+ TIME");
  text.characterSize = 0.9f;
  text.colour = {0.2f, 0.85f, 0.35f, 1};
  text.bold = true;
  text.outline = true;
  text.outlineColour = {1, 1, 1, 1};
  return t;
}

engine::Object& TurnButton(engine::Object& camera, const char* name, glm::vec3 at, float pointing) {
  using engine::Mesh;
  engine::Object& b = camera.scene().CreateObject(name, &camera);
  b.transform().setLocalPosition(at);
  auto& solid = b.AddComponent<engine::BoxCollider>();
  // Slightly wider than the disc of 0.5, so a tap just past its rim still counts.
  solid.size = {0.55f, 0.55f, 0.1f};
  // The badges at the screen's edge stay off the button, where a thumb presses it.
  b.AddComponent<engine::BadgeKeepOut>(solid.center, solid.size);
  // The cylinder is thin along its own y axis; a quarter turn about x brings its round face to the
  // camera. At z 0.02 it lies just behind the arrow.
  MeshPart(b, "Disc", Mesh::Cylinder(), {0.15f, 0.2f, 0.3f, 0.85f}, {0, 0, 0.02f}, {0.5f, 0.02f, 0.5f})
      .transform()
      .setLocalEulerAngles({90, 0, 0});
  // The cone points up before the turn about z: 90 swings it to the left, -90 to the right.
  MeshPart(b, "Arrow", Mesh::Cone(), {1.0f, 0.8f, 0.2f, 1}, {0, 0, 0}, {0.22f, 0.3f, 0.05f}, true)
      .transform()
      .setLocalEulerAngles({0, 0, pointing});
  return b;
}

engine::Object& BombCounter(engine::Object& bomb, engine::Object& cameraPo) {
  engine::Object& counter = bomb.scene().CreateObject("Counter", &bomb);
  // BuildPlayScene scales this place and the character size after the call: with a factor of 2 the
  // number hangs at 3.8.
  counter.transform().setLocalPosition({0, 1.9f, 0});
  auto& text = counter.AddComponent<engine::TextMesh>(std::to_string(DataCenter.BombBurstTime));
  text.characterSize = 1.1f;
  text.colour = {0.95f, 0.1f, 0.1f, 1};
  text.bold = true;
  text.outline = true;
  text.outlineColour = {1, 1, 1, 1};
  auto& count = counter.AddComponent<BombCount>();
  count.Bomb = &bomb;
  count.CameraPo = &cameraPo;
  return counter;
}

ViewCamera BuildViewCamera(engine::Object& pivot) {
  // Takes the pivot's next child slot. A caller that wants child 0 for something else must create
  // it first, as BuildPlayScene does with its citizen-check volume.
  engine::Object& cam = pivot.scene().CreateObject("Camera", &pivot);
  cam.transform().setLocalPosition({0, 0, -kCameraDistance});
  auto& camera = cam.AddComponent<engine::Camera>();
  camera.fieldOfView = kCameraFov;
  camera.background = kSkyColour;
  cam.AddComponent<CameraShake>();
  engine::Object& findPos = pivot.scene().CreateObject("FindCitizenPos", &cam);
  // Top right, under the "Find this citizen!" caption, on every screen shape (2.75 right and
  // 0.75 up at 16:9).
  findPos.AddComponent<engine::ScreenAnchor>(glm::vec2(1.0f, 1.0f), kFindCitizenFromTopRight, 4.0f);
  // At depth 4 the view reaches 1.87 below its middle, and a button here reaches 1.45 + 0.275 =
  // 1.73, so it just fits. Both buttons turn the same pivot.
  TurnButton(cam, "LeftTurnBtn", {-0.75f, -1.45f, 4.0f}, 90).AddComponent<LeftTurn>().CameraObject = &pivot;
  TurnButton(cam, "RightTurnBtn", {0.75f, -1.45f, 4.0f}, -90).AddComponent<RightTurn>().CameraObject = &pivot;
  return {&cam, &findPos};
}

engine::Object& SaveNoticeOverlay(engine::Scene& scene) {
  namespace a = ui::anchor;
  engine::Object& canvas = ui::Canvas(scene, "SaveNoticeCanvas");
  // The component sits on the canvas, not on the panel, so it stays active while the panel is
  // hidden.
  SaveNotice& notice = canvas.AddComponent<SaveNotice>();
  engine::Object& panel =
      ui::Panel(canvas, "SaveNotice", {{960, 104}, {0, -12}, a::kTop}, ui::colour::kPanelDark, "RoundedPanel").object();
  engine::Label& text = ui::Text(panel, "SaveNoticeText", {{920, 94}, {0, 0}}, "", ui::kSmallestText, ui::colour::kWhite);
  text.wrap = true;
  notice.Panel = &panel;
  notice.Message = &text;
  panel.SetActive(false);
  return canvas;
}

}  // namespace scenes
