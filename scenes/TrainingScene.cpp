// The training room, "TrainingRoom": a small walled plaza with the player's rig under the follow
// camera, the mission's HUD, the six hints that explain it, and the citizens, bomb and bad guy of
// the four tasks, each waiting hidden until the task before it is done.
#include "scenes/TrainingScene.h"

#include <array>
#include <memory>
#include <string>

#include "city/BombCount.h"
#include "city/FallenLook.h"
#include "control/CameraFallowMove.h"
#include "control/CameraMoveControl.h"
#include "control/CameraMoveTraining.h"
#include "control/CameraShake.h"
#include "control/LeftTurn.h"
#include "control/RightTurn.h"
#include "engine/core/Camera.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextMesh.h"
#include "scenes/Figures.h"
#include "scenes/Parts.h"
#include "scenes/Props.h"
#include "scenes/PlayHud.h"
#include "scenes/SoundRig.h"
#include "scenes/UiBuilder.h"
#include "state/DataCenter.h"
#include "training/BombTouchTtraining.h"
#include "training/ClickBadGuyTraining.h"
#include "training/ClickCitizenTraining.h"
#include "training/TrainingRoomManager.h"
#include "state/Tags.h"

namespace scenes {
namespace {
using engine::Mesh;
using glm::vec2;
using glm::vec3;
using glm::vec4;
namespace c = ui::colour;
namespace a = ui::anchor;
using ui::Place;

constexpr vec3 kRigStart{0, 1.0f, 0};
constexpr vec3 kParked{0, -50, 0};  // the display's template waits out of sight
// The plaza's edge: buildings on three sides and a hedge on the camera's side keep the rig in.
constexpr float kEdge = 34.0f;
constexpr float kPaving = 44.0f;

// Where the tasks stand: around the rig, in the middle of the first view, so that nobody has to
// walk and the HUD covers none of them.
constexpr vec3 kDieCitizenAt{-5, 0, -1};
constexpr vec3 kBombAt{5, 0, -1};
constexpr vec3 kBadGuyAt{0, 0, 4};
constexpr std::array<vec3, 3> kFindAt{{{6, 0, -3}, {-6, 0, 2}, {0, 0, 5}}};  // FindCitizen, 2, 3
constexpr int kDieLook = 2, kFindLook = 1, kOtherLooks[2] = {0, 3};
constexpr vec3 kFacingCamera{0, 180, 0};

// The citizen to find is shown by a copy of a template named after it. Its copy is
// "FindCitizenDisplay(Clone)"; without its last fourteen characters that reads "FindCitizen",
// which is held by the citizen to find and by no other citizen that answers taps: the two others
// of the find task and the template itself carry no tap behaviour, so their names never count.
constexpr const char* kDisplayTemplate = "FindCitizenDisplay";

// Widgets that the hints lay over the HUD let every press through to what lies under them.
void LetThrough(engine::Image& image) { image.raycastTarget = false; }

engine::Object& Solid(engine::Object& parent, const char* name, vec3 at, vec3 size, vec4 colour, bool blocks,
                      bool glows = false) {
  engine::Object& o = parent.scene().CreateObject(name, &parent);
  o.transform().setLocalPosition(at);
  o.transform().setLocalScale(size);
  o.AddComponent<engine::MeshRenderer>(Mesh::Box(), colour, glows);
  if (blocks) o.AddComponent<engine::BoxCollider>().isStatic = true;  // the unit box, scaled
  return o;
}

void BuildPlaza(engine::Scene& scene) {
  engine::Object& plaza = scene.CreateObject("Plaza");
  Solid(plaza, "Ground", {0, -0.5f, 0}, {2 * kEdge + 40, 1, 2 * kEdge + 40}, {0.47f, 0.76f, 0.38f, 1}, true);
  Solid(plaza, "Kerb", {0, 0.01f, 0}, {kPaving + 2, 0.02f, kPaving + 2}, {0.55f, 0.53f, 0.5f, 1}, false);
  Solid(plaza, "Paving", {0, 0.02f, 0}, {kPaving, 0.02f, kPaving}, {0.72f, 0.7f, 0.66f, 1}, false);
  Solid(plaza, "Square", {0, 0.03f, 0}, {20, 0.02f, 16}, {0.84f, 0.78f, 0.66f, 1}, false);
  for (float x : {-kPaving / 2, kPaving / 2}) {
    for (float z : {-kPaving / 2, kPaving / 2}) BuildLamp(plaza, {x, 0, z}, /*obstacle=*/false);
  }
  constexpr std::array<vec4, 4> kFacades{
      {{0.98f, 0.82f, 0.55f, 1}, {0.6f, 0.8f, 0.95f, 1}, {0.95f, 0.6f, 0.5f, 1}, {0.75f, 0.9f, 0.65f, 1}}};
  constexpr std::array<float, 4> kHeights{14, 9, 18, 11};
  for (int i = 0; i < 4; ++i) {
    const float u = -24.0f + 16.0f * static_cast<float>(i);
    const vec4 facade = kFacades[size_t(i)];
    const float h = kHeights[size_t(i)];
    // Each row's windows look onto the plaza.
    BuildBuilding(plaza, {u, 0, kEdge + 5}, {.size = {14, h, 10}, .facade = facade, .obstacle = false, .windowFaces = kFaceSouth});
    BuildBuilding(plaza, {kEdge + 5, 0, u},
                  {.size = {10, kHeights[size_t(3 - i)], 14}, .facade = kFacades[size_t((i + 1) % 4)], .obstacle = false,
                   .windowFaces = kFaceWest});
    BuildBuilding(plaza, {-kEdge - 5, 0, u},
                  {.size = {10, kHeights[size_t((i + 2) % 4)], 14}, .facade = kFacades[size_t((i + 3) % 4)],
                   .obstacle = false, .windowFaces = kFaceEast});
  }
  Solid(plaza, "Hedge", {0, 0.75f, -kEdge}, {2 * kEdge, 1.5f, 1.6f}, {0.2f, 0.5f, 0.25f, 1}, true);
  for (vec3 at : {vec3(-28, 0, -28), vec3(28, 0, -28), vec3(-28, 0, 28), vec3(28, 0, 28), vec3(-28, 0, 0),
                  vec3(28, 0, 0), vec3(-12, 0, 28), vec3(12, 0, 28)}) {
    BuildTree(plaza, at, {.obstacle = false});
  }
}

// A glowing arrow over something the current task asks the player to tap.
void Pointer(engine::Object& over, float height) {
  MeshPart(over, "Pointer", Mesh::Cone(), c::kAccent, {0, height, 0}, {1.0f, 1.3f, 1.0f}, true)
      .transform()
      .setLocalEulerAngles({180, 0, 0});
}

// A training citizen facing the camera, tappable in a generous box, hidden until its task.
engine::Object& TrainingCitizen(engine::Scene& scene, const std::string& name, int look, vec3 at, vec3 tapBox) {
  engine::Object& person = BuildPerson(scene, name, CitizenLook(look));
  person.setTag(tags::kCitizen);
  person.transform().setPosition(at);
  person.transform().setEulerAngles(kFacingCamera);
  auto& box = person.AddComponent<engine::BoxCollider>();
  box.size = tapBox;
  box.center = {0, tapBox.y / 2, 0};
  person.SetActive(false);
  return person;
}

struct View {
  engine::Object* rig;
  engine::Object* cameraPo;
  engine::Object* findPos;
};

// The rig, and the view over it: a pivot that the turn buttons turn, the camera 35 m back along
// the view axis, with the target display's anchor and the turn buttons riding in front of it.
View BuildView(engine::Scene& scene) {
  engine::Object& rig = scene.CreateObject("Rig");
  rig.transform().setPosition(kRigStart);
  auto& body = rig.AddComponent<engine::RigidBody>();
  body.mass = 1.0f;
  body.freezeRotation = true;
  rig.AddComponent<engine::SphereCollider>().radius = 0.9f;
  MeshPart(rig, "Ring", Mesh::Cylinder(), {0.3f, 0.85f, 1.0f, 0.6f}, {0, -0.85f, 0}, {2.6f, 0.05f, 2.6f}, true);
  MeshPart(rig, "Beacon", Mesh::Sphere(), {0.3f, 0.85f, 1.0f, 1}, {0, 0.2f, 0}, vec3(0.5f), true);

  engine::Object& cameraPo = scene.CreateObject("CameraPo");
  cameraPo.transform().setPosition({kRigStart.x, 0, kRigStart.z});
  cameraPo.transform().setEulerAngles({DataCenter.CameraAngle, 0, 0});
  cameraPo.AddComponent<CameraFallowMove>().MyShip = &rig;
  const ViewCamera view = BuildViewCamera(cameraPo);
  engine::Object& findPos = *view.findPos;
  return {&rig, &cameraPo, &findPos};
}

// A note of the HUD: a short text on a panel that lets presses through.
engine::Label& Note(engine::Object& parent, const std::string& name, const Place& place, const std::string& text,
                    float fontSize, vec4 panel = c::kPanel, vec4 ink = c::kInk) {
  engine::Object& o = ui::Widget(parent, name, place);
  LetThrough(o.AddComponent<engine::Image>("RoundedPanel", panel));
  auto& label = o.AddComponent<engine::Label>(text, fontSize, ink);
  label.wrap = true;
  return label;
}

// One hint: a note, an arrow from it to what it explains, and a mark around that thing: a ring
// around something round, a frame around a panel. The arrow is the up arrow turned by `turn`
// degrees (90 points it left).
enum class Mark { Ring, Frame };
struct Hint {
  const char* text;
  Place note;
  Place arrow;
  float turn;
  Mark mark;
  std::array<Place, 2> around;  // what the mark goes around, centred
  int count;
};

constexpr float kFrameWidth = 6.0f;

void FrameAround(engine::Object& group, const std::string& name, const Place& p) {
  const vec2 half = p.size / 2.0f + kFrameWidth / 2.0f;
  const vec2 across{p.size.x + 2 * kFrameWidth, kFrameWidth};
  const vec2 down{kFrameWidth, p.size.y};
  const Place sides[] = {{across, p.position + vec2(0, half.y), p.anchor, p.pivot},
                         {across, p.position - vec2(0, half.y), p.anchor, p.pivot},
                         {down, p.position - vec2(half.x, 0), p.anchor, p.pivot},
                         {down, p.position + vec2(half.x, 0), p.anchor, p.pivot}};
  for (const Place& side : sides) LetThrough(ui::Panel(group, name, side, c::kAccent, "RoundedPanel"));
}

engine::Object& BuildHint(engine::Object& canvas, const std::string& name, const Hint& hint) {
  engine::Object& group = ui::Cover(canvas, name);
  for (int i = 0; i < hint.count; ++i) {
    const Place& around = hint.around[size_t(i)];
    if (hint.mark == Mark::Frame) {
      FrameAround(group, name + "Frame", around);
    } else {
      LetThrough(ui::Panel(group, name + "Ring", around, c::kAccent, "Ring"));
    }
  }
  engine::Image& arrow = ui::Panel(group, name + "Arrow", hint.arrow, c::kAccent, "ArrowUp");
  LetThrough(arrow);
  arrow.object().transform().setLocalEulerAngles({0, 0, hint.turn});
  Note(group, name + "Txt", hint.note, hint.text, ui::kSmallestText).bold = true;
  group.SetActive(false);
  return group;
}

constexpr vec2 kMid{0.5f, 0.5f};
constexpr float kDown = 180, kLeft = 90, kRight = -90, kUp = 0;

// The six hints in order: the joystick, the turn buttons, the timer, the counters, the items and
// the target display, each laid out around the HUD element it points at (BuildHud).
const std::array<Hint, TrainingRoomManager::kHintCount> kHints{{
    {"Drag the stick to walk around the plaza",
     {{420, 96}, {40, 372}, a::kBottomLeft, {0, 0}},
     {{64, 64}, {155, 330}, a::kBottomLeft, kMid},
     kDown,
     Mark::Ring,
     {{{{290, 290}, {155, 145}, a::kBottomLeft, kMid}}},
     1},
    {"Hold an arrow button to turn the view",
     {{520, 96}, {0, 244}, a::kBottom, {0.5f, 0}},
     {{64, 64}, {0, 196}, a::kBottom, kMid},
     kDown,
     Mark::Ring,
     {{{{150, 150}, {-145, 80}, a::kBottom, kMid}, {{150, 150}, {145, 80}, a::kBottom, kMid}}},
     2},
    {"Your time: finish every task before it runs out",
     {{560, 96}, {0, -150}, a::kTop, {0.5f, 1}},
     {{64, 64}, {0, -114}, a::kTop, kMid},
     kUp,
     Mark::Frame,
     {{{{632, 76}, {0, -44}, a::kTop, kMid}}},
     1},
    {"Your tasks: revive, bombs, bad guys, find. Each counts down to 0",
     {{420, 124}, {404, -152}, a::kTopLeft, {0, 0.5f}},
     {{64, 64}, {360, -152}, a::kTopLeft, kMid},
     kLeft,
     Mark::Frame,
     {{{{312, 212}, {164, -112}, a::kTopLeft, kMid}}},
     1},
    {"Items: Speed makes you faster, Go dog sends your dog after the bad guy",
     {{460, 124}, {-20, 300}, a::kBottomRight, {1, 0}},
     {{64, 64}, {-130, 266}, a::kBottomRight, kMid},
     kDown,
     Mark::Frame,
     {{{{236, 218}, {-130, 121}, a::kBottomRight, kMid}}},
     1},
    {"This is the citizen to find. Look for them in the crowd!",
     {{400, 124}, {-260, -171}, a::kTopRight, {1, 0.5f}},
     {{64, 64}, {-220, -171}, a::kTopRight, kMid},
     kRight,
     Mark::Ring,
     {{{{180, 180}, {-109, -171}, a::kTopRight, kMid}}},
     1},
}};

struct RoomHud {
  std::array<engine::Label*, 4> counts;  // revive, bomb, bad guy, find
  engine::Label* title;
  engine::Label* result;
  CameraMoveControl* joystick;
  std::array<engine::Object*, TrainingRoomManager::kHintCount> hints;
  engine::Object* reviveTxt;
  engine::Object* bombTxt;
  engine::Object* badGuyTxt;
  engine::Object* findTxt;
};

// The mission's HUD as "Play" lays it out, so that the hints show the player the real thing.
RoomHud BuildHud(engine::Scene& scene) {
  RoomHud hud{};
  engine::Object& canvas = ui::Canvas(scene, "HudCanvas");
  const HudFrame f = BuildHudFrame(canvas, {"MissionReviveCitizenCount", "MissionRemoveBombCount",
                                            "MissionREmoveBadGuyCount", "MissionFindCitizenCount"});
  hud.counts = f.counts;
  hud.joystick = f.joystick;
  // The items are only shown here, for their hint: nothing counts them, so their names stand alone.
  for (size_t i = 0; i < f.items.size(); ++i) {
    f.itemCounts[i]->object().SetActive(false);
    f.itemCaptions[i]->object().GetComponent<engine::RectTransform>()->anchoredPosition.y = 0.0f;
  }

  for (size_t i = 0; i < kHints.size(); ++i)
    hud.hints[i] = &BuildHint(canvas, "TouchHere" + std::to_string(i + 1), kHints[i]);

  // The step hints, under the timer, each up while its task waits.
  const Place banner{{620, 96}, {0, -92}, a::kTop};
  auto stepHint = [&](const char* name, const char* text) {
    engine::Label& label = Note(canvas, name, banner, text, 30, c::kPanelDark, c::kWhite);
    label.bold = true;
    label.object().SetActive(false);
    return &label.object();
  };
  hud.reviveTxt = stepHint("ReviveTxt", "A citizen has fallen! Tap them to bring them back.");
  hud.bombTxt = stepHint("RemoveBombTxt", "A time bomb! Tap it to defuse it.");
  hud.badGuyTxt = stepHint("BadGuyTxt", "The bad guy! Tap him again and again until he falls.");
  hud.findTxt = stepHint("FindCitizenTxt", "Find the citizen shown top right and tap them!");

  // The title at the start and the text at the end, big in the middle.
  const Place middle{{640, 220}, {0, 40}};
  hud.title = &Note(canvas, "TrainingStart", middle, "", 84, c::kPanelDark, c::kGold);
  hud.title->bold = true;
  hud.result = &Note(canvas, "Result", middle, "", 84, c::kPanelDark, c::kGold);
  hud.result->bold = true;
  hud.result->object().SetActive(false);
  return hud;
}

engine::Object& BuildBomb(engine::Scene& scene, engine::Object& cameraPo) {
  engine::Object& bomb = scene.CreateObject("Bomb");
  bomb.setTag(tags::kBomb);
  bomb.transform().setPosition(kBombAt);
  auto& box = bomb.AddComponent<engine::BoxCollider>();
  box.size = {1.8f, 1.8f, 1.8f};
  box.center = {0, 0.6f, 0};
  // Child 0: the counter, a red number over the bomb; nothing arms it in the room.
  BombCounter(bomb, cameraPo);
  BuildBombBody(scene, bomb);
  Pointer(bomb, 3.3f);
  bomb.SetActive(false);
  return bomb;
}

engine::Object& BuildBadGuy(engine::Scene& scene) {
  engine::Object& bad = BuildBadGuyFigure(scene, "BadGuy");
  bad.transform().setPosition(kBadGuyAt);
  bad.transform().setEulerAngles(kFacingCamera);
  auto& box = bad.AddComponent<engine::BoxCollider>();
  box.size = {2.0f, 2.8f, 2.0f};
  box.center = {0, 1.4f, 0};
  // The hit-point bar floats over his head and turns to be seen from every side.
  engine::Object& bar = HitPointBar(bad, ClickBadGuyTraining::kFullHP);
  Pointer(bad, 4.3f);
  bad.AddComponent<ClickBadGuyTraining>().HPBar = &bar;
  bad.SetActive(false);
  return bad;
}
}  // namespace

void BuildTrainingScene(engine::Scene& scene) {
  BuildPlaza(scene);
  const View view = BuildView(scene);
  engine::Object& timeUp = TimeUpMarker(scene);
  const RoomHud hud = BuildHud(scene);
  view.rig->AddComponent<CameraMoveTraining>().joystick = hud.joystick;

  // The four tasks, in the order the room opens them.
  engine::Object& dead = TrainingCitizen(scene, "DieCitizen", kDieLook, kDieCitizenAt, {2.4f, 1.2f, 2.4f});
  dead.setTag(tags::kFallenCitizen);
  // Grey under a pulsing red cross, as the fallen look in a mission.
  engine::Object& cross = FallenMarker(dead);
  Pointer(cross, 1.4f);  // goes with the cross: the look greys everything else
  dead.AddComponent<FallenLook>().Marker = &cross;
  engine::Object& bomb = BuildBomb(scene, *view.cameraPo);
  engine::Object& badGuy = BuildBadGuy(scene);
  const vec3 standing{1.4f, 2.0f, 1.4f};
  engine::Object& find = TrainingCitizen(scene, "FindCitizen", kFindLook, kFindAt[0], standing);
  engine::Object& find2 = TrainingCitizen(scene, "FindCitizen2", kOtherLooks[0], kFindAt[1], standing);
  engine::Object& find3 = TrainingCitizen(scene, "FindCitizen3", kOtherLooks[1], kFindAt[2], standing);

  for (engine::Object* citizen : {&dead, &find}) {
    auto& tap = citizen->AddComponent<ClickCitizenTraining>();
    tap.TimeUp = &timeUp;
    tap.DieCitizenCount = hud.counts[0];
    tap.FindCitizenCount = hud.counts[3];
    tap.FindCitizen2 = &find2;
    tap.FindCitizen3 = &find3;
    tap.ReviveTxt = hud.reviveTxt;
    tap.RemoveBombTxt = hud.bombTxt;
    tap.Bomb = &bomb;
    tap.FindCitizenTxt = hud.findTxt;
    tap.Result = hud.result;
  }
  // The display's template: the citizen to find itself, copied and renamed, waiting out of sight.
  // It answers no taps, so its name takes no part in the find.
  engine::Object& display = scene.Instantiate(find);
  display.setName(kDisplayTemplate);
  display.RemoveComponent<ClickCitizenTraining>();
  display.transform().setPosition(kParked);

  auto& defuse = bomb.AddComponent<BombTouchTtraining>();
  defuse.BombTxt = hud.bombTxt;
  defuse.BadGuy = &badGuy;
  defuse.BadGuyTxt = hud.badGuyTxt;
  defuse.BombCount = hud.counts[1];

  auto& fight = *badGuy.GetComponent<ClickBadGuyTraining>();
  fight.BadGuyCount = hud.counts[2];
  fight.BadTxt = hud.badGuyTxt;
  fight.FindCitizen = &find;
  fight.FindCitizen2 = &find2;
  fight.FindCitizen3 = &find3;
  fight.FindCitizenTxt = hud.findTxt;

  auto& manager = scene.CreateObject("TrainingRoomManager").AddComponent<TrainingRoomManager>();
  manager.MissionReviveCitizenCount = hud.counts[0];
  manager.MissionRemoveBombCount = hud.counts[1];
  manager.MissionREmoveBadGuyCount = hud.counts[2];
  manager.MissionFindCitizenCount = hud.counts[3];
  manager.FindCitizenPos = view.findPos;
  manager.TrainingStart = hud.title;
  manager.TouchHere = hud.hints;
  manager.DieCitizen = &dead;
  manager.ReviveTxt = hud.reviveTxt;
  manager.FindCitizen = &display;

  // Last: one of its sources is named "FindCitizen" like the citizen, which must come first.
  BuildSoundManager(scene);
}

}  // namespace scenes
