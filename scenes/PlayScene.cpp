// The mission, "Play": the city with its crowd, the bad-guy and bomb pools, the player's rig with
// the follow camera, the five dogs, and the HUD.
#include "scenes/PlayScene.h"

#include <array>
#include <string>
#include <vector>

#include "ads/FailPopUpClick.h"
#include "ads/FullAds.h"
#include "ads/RewardedAds.h"
#include "city/BombBurst.h"
#include "city/BombCount.h"
#include "city/CitizenCheck.h"
#include "city/CitizenMovePoint.h"
#include "city/CitizenWalk.h"
#include "city/FallenLook.h"
#include "city/MakeBadCitizen.h"
#include "city/MakeCitizen.h"
#include "city/MoveBadCitizen.h"
#include "control/CameraFallowMove.h"
#include "control/CameraMove.h"
#include "control/CameraMoveControl.h"
#include "control/CameraShake.h"
#include "control/LeftTurn.h"
#include "control/RightTurn.h"
#include "dog/DogSkill_3.h"
#include "dog/DogSkill_4.h"
#include "dog/DogSkill_5.h"
#include "dog/FindBadCitizen.h"
#include "dog/MoveDog.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextMesh.h"
#include "menu/PopUpClick.h"
#include "play/BombTouch.h"
#include "play/ClickBadCitizen.h"
#include "play/ClickCitizen.h"
#include "play/GameManager.h"
#include "play/SpeedUp.h"
#include "play/TargetCaption.h"
#include "play/TimeUpClick.h"
#include "scenes/City.h"
#include "scenes/Figures.h"
#include "scenes/Parts.h"
#include "scenes/SoundRig.h"
#include "scenes/UiBuilder.h"
#include "state/DataCenter.h"

namespace scenes {
namespace {
using engine::Mesh;
using glm::vec3;
using glm::vec4;
namespace c = ui::colour;
namespace a = ui::anchor;
using ui::Place;

// Figures balanced with tools/balance against the board of every grade (see the README).
constexpr int kCitizensPerLook = 16;  // a pool of 96: enough people for the blasts of a long mission
constexpr int kBombPool = 20;         // a bomb every two seconds stays out its whole count
constexpr vec3 kParked{0, -50, 0};  // templates wait out of sight
constexpr float kBlastSize = 48.0f;  // a burst takes the street around it
// Thin walkers squeeze past people who stand in the street (the fallen, those who watch a burst).
constexpr float kCitizenRadius = 0.2f;
constexpr float kBadGuyRadius = 0.3f;
// He counts as arrived within this path length of his destination: short walks, frequent bombs.
constexpr float kBadGuyStoppingDistance = 60.0f;
// Heavier than the push of the stick makes fast: about 12.6 m/s (17.7 with a speed-up), below
// the dogs' 13 to 15, so the following dog keeps up.
constexpr float kRigMass = 1.8f;
constexpr float kDogStoppingDistance = 2.5f;
constexpr float kDogReach = 1.2f;
constexpr std::array<const char*, 6> kCitizenNames = {"CitizenBaker", "CitizenNurse", "CitizenPostman",
                                                      "CitizenPainter", "CitizenStudent", "CitizenGrandpa"};

engine::Object& Marker(engine::Scene& scene, const std::string& name, vec3 at) {
  engine::Object& o = scene.CreateObject(name);
  o.transform().setPosition(at);
  return o;
}

// A citizen template: the figure, tagged, walking, tappable with a generous box.
engine::Object& CitizenTemplate(engine::Scene& scene, int look, engine::Object* timeUp) {
  engine::Object& c = BuildPerson(scene, kCitizenNames[size_t(look)], CitizenLook(look));
  c.setTag("Citizen");
  c.transform().setPosition(kParked);
  auto& agent = c.AddComponent<engine::NavAgent>();
  agent.setRadius(kCitizenRadius);
  auto& box = c.AddComponent<engine::BoxCollider>();
  box.size = {1.4f, 2.0f, 1.4f};
  box.center = {0, 1.0f, 0};
  c.AddComponent<ClickCitizen>().TimeUp = timeUp;
  c.AddComponent<CitizenWalk>();
  // A red cross pulses over a fallen citizen.
  engine::Object& marker = c.scene().CreateObject("FallenMarker", &c);
  marker.transform().setLocalPosition({0, 1.6f, 0});
  MeshPart(marker, "Bar", Mesh::Box(), {0.95f, 0.15f, 0.2f, 1}, {0, 0, 0}, {0.22f, 0.8f, 0.22f}, true);
  MeshPart(marker, "Cross", Mesh::Box(), {0.95f, 0.15f, 0.2f, 1}, {0, 0.1f, 0}, {0.7f, 0.22f, 0.22f}, true);
  marker.SetActive(false);
  c.AddComponent<FallenLook>().Marker = &marker;
  c.SetActive(false);
  return c;
}

engine::Object& BadGuy(engine::Scene& scene, const std::vector<engine::Object*>& bombs) {
  engine::Object& b = BuildBadGuyFigure(scene, "BadCitizen");
  auto& agent = b.AddComponent<engine::NavAgent>();
  agent.setRadius(kBadGuyRadius);
  agent.setStoppingDistance(kBadGuyStoppingDistance);
  auto& box = b.AddComponent<engine::BoxCollider>();
  box.size = {2.0f, 2.8f, 2.0f};
  box.center = {0, 1.4f, 0};
  b.AddComponent<MoveBadCitizen>().Bombs = bombs;
  // The hit-point bar floats over his head and turns to be seen from every side.
  engine::Object& bar = scene.CreateObject("HPBar", &b);
  bar.transform().setLocalPosition({0, 3.3f, 0});
  bar.transform().setLocalScale(glm::vec3(0.012f));
  auto& canvas = bar.AddComponent<engine::Canvas>(engine::CanvasMode::WorldSpace);
  canvas.referenceSize = {180, 26};
  engine::Object& slider = scene.CreateObject("HPSlider", &bar);
  slider.AddComponent<engine::RectTransform>().Stretch();
  auto& hp = slider.AddComponent<engine::Slider>(0.0f, 10.0f, 10.0f);
  hp.fillColour = c::kRed;
  hp.backgroundColour = {0.1f, 0.1f, 0.1f, 0.85f};
  bar.SetActive(false);
  b.AddComponent<ClickBadCitizen>().HPBar = &bar;
  b.SetActive(false);
  return b;
}

engine::Object& Bomb(engine::Scene& scene, engine::Object& cameraPo) {
  engine::Object& bomb = scene.CreateObject("Bomb");
  bomb.setTag("Bomb");
  auto& box = bomb.AddComponent<engine::BoxCollider>();
  box.size = {1.8f, 1.8f, 1.8f};
  box.center = {0, 0.6f, 0};
  bomb.AddComponent<BombTouch>();
  // Child 0: the counter, a red number over the bomb.
  BombCounter(bomb, cameraPo);
  // Child 1: the blast, up only from the burst until the bomb goes away.
  engine::Object& blast = scene.CreateObject("Blast", &bomb);
  auto& volume = blast.AddComponent<engine::BoxCollider>();
  volume.isTrigger = true;
  volume.size = glm::vec3(kBlastSize);
  blast.AddComponent<BombBurst>();
  MeshPart(blast, "Fireball", Mesh::Sphere(), {1.0f, 0.55f, 0.1f, 0.7f}, {0, 1.5f, 0}, glm::vec3(7.0f), true);
  blast.SetActive(false);
  BuildBombBody(scene, bomb);
  bomb.SetActive(false);
  return bomb;
}

struct Hud {
  GameManager* gm;
  CameraMoveControl* joystick;
};

Hud BuildHud(engine::Scene& scene, GameManager& gm) {
  engine::Object& canvas = ui::Canvas(scene, "HudCanvas");

  // Top centre: the timer.
  engine::Object& timerPanel = ui::Panel(canvas, "TimerPanel", {{560, 64}, {0, -12}, a::kTop}, c::kPanelDark, "RoundedPanel").object();
  gm.Timer = &ui::Bar(timerPanel, "Timer", {{440, 22}, {30, 0}}, 0, 120, 120, c::kGreen);
  gm.TimerImage = &ui::Panel(timerPanel, "TimerImage", {{48, 48}, {-248, 0}}, c::kWhite, "Clock").object();

  // Top left: what is left to do.
  engine::Object& goals = ui::Panel(canvas, "Goals", {{300, 200}, {14, -12}, a::kTopLeft}, c::kPanel, "RoundedPanel").object();
  struct Goal {
    const char* caption;
    engine::Label** label;
    const char* name;
    vec4 colour;
  } rows[] = {{"Revive", &gm.ReviveCitizen, "ReviveCitizen", c::kGreen},
              {"Bombs", &gm.RemoveBomb, "RemoveBomb", c::kRed},
              {"Bad guys", &gm.RemoveBadGuy, "RemoveBadGuy", {0.3f, 0.3f, 0.38f, 1}},
              {"Find", &gm.FindCitizen, "FindCitizen", c::kBlue}};
  for (int i = 0; i < 4; ++i) {
    const float y = -18.0f - float(i) * 44.0f;
    ui::Panel(goals, std::string(rows[i].name) + "Dot", {{24, 24}, {18, y - 6}, a::kTopLeft}, rows[i].colour, "Dot");
    ui::Text(goals, std::string(rows[i].name) + "Caption", {{150, 36}, {54, y}, a::kTopLeft}, rows[i].caption, 26,
             c::kInk, engine::HorizontalAlign::Left);
    auto& value = ui::Text(goals, rows[i].name, {{80, 36}, {-18, y}, a::kTopRight}, "0", 30, c::kInk,
                           engine::HorizontalAlign::Right);
    value.bold = true;
    *rows[i].label = &value;
  }

  // Top right: the citizen to find turns in front of the camera under this caption.
  auto& findCaption = ui::Text(canvas, "FindCaption", {{240, 34}, {-40, -14}, a::kTopRight}, "Find this citizen!", 24,
                               c::kWhite);
  findCaption.outline = true;
  canvas.AddComponent<TargetCaption>().Caption = &findCaption.object();

  // Bottom left: the joystick.
  // Pivot in the middle: the stick reads its deflection from there.
  engine::Object& stick = ui::Widget(canvas, "Joystick", {{230, 230}, {155, 145}, a::kBottomLeft, {0.5f, 0.5f}});
  stick.AddComponent<engine::Image>("StickPad", vec4(1, 1, 1, 0.55f));
  ui::Panel(stick, "Knob", {{96, 96}, {0, 0}}, vec4(1, 1, 1, 0.95f), "StickKnob").raycastTarget = false;
  auto& control = stick.AddComponent<CameraMoveControl>();

  // Bottom right: the items.
  engine::Object& speed = ui::Panel(canvas, "SpeedUpItem", {{120, 120}, {-170, 30}, a::kBottomRight}, c::kBlue, "SpeedUpIcon").object();
  gm.SpeedUpItemCount = &ui::Text(speed, "SpeedUpItemCount", {{60, 40}, {-6, 6}, a::kBottomRight}, "0", 30, c::kWhite,
                                  engine::HorizontalAlign::Right);
  gm.SpeedUpItemCount->outline = true;
  ui::Text(speed, "SpeedUpCaption", {{120, 30}, {0, -6}, a::kTop}, "Speed", 22, c::kWhite).outline = true;
  speed.AddComponent<SpeedUp>().txtItemCount = gm.SpeedUpItemCount;
  gm.SpeedUpItem = &speed;
  engine::Object& goDog = ui::Panel(canvas, "GoDogItem", {{120, 120}, {-30, 30}, a::kBottomRight}, c::kAccent, "GoDogIcon").object();
  gm.GoDogItemCount = &ui::Text(goDog, "GoDogItemCount", {{60, 40}, {-6, 6}, a::kBottomRight}, "0", 30, c::kWhite,
                                engine::HorizontalAlign::Right);
  gm.GoDogItemCount->outline = true;
  ui::Text(goDog, "GoDogCaption", {{120, 30}, {0, -6}, a::kTop}, "Go dog", 22, c::kWhite).outline = true;
  gm.GoDogItem = &goDog;
  goDog.AddComponent<FindBadCitizen>().txtItemCount = gm.GoDogItemCount;

  // The time bonus item, offered once near the end.
  engine::Object& bonus = ui::Panel(canvas, "TimeUpBonusItem", {{150, 150}, {-40, 40}, a::kRight}, c::kGold, "TimeBonus").object();
  ui::Text(bonus, "TimeUpBonusTxt", {{150, 60}, {0, 0}}, "+15 s", 40, c::kInk).bold = true;
  bonus.AddComponent<TimeUpClick>();
  bonus.SetActive(false);
  gm.TimeUpBonusItem = &bonus;

  // The mission explanation, up for the first seconds.
  engine::Object& explain = ui::Panel(canvas, "Explain", {{760, 220}, {0, 40}}, c::kPanel, "RoundedPanel").object();
  ui::Text(explain, "ExplainTitle", {{720, 60}, {0, -20}, a::kTop}, "Mission start!", 44, c::kInk).bold = true;
  ui::Text(explain, "ExplainTxt", {{720, 110}, {0, 20}, a::kBottom},
           "Tap dead citizens to revive them, tap bombs to defuse them,\ntap the bad guy until he falls, "
           "and find the citizen shown top right.",
           24, c::kInk);
  gm.Explain = &explain;

  // The result panel and its text.
  engine::Object& result = ui::Panel(canvas, "ResultPanel", {{600, 170}, {0, 60}}, c::kPanelDark, "RoundedPanel").object();
  auto& resultTxt = ui::Text(result, "ResultTxt", {{560, 150}, {0, 0}}, "", 84, c::kGold);
  resultTxt.bold = true;
  gm.ResultTxt = &resultTxt;
  result.SetActive(false);

  // The back-key pop-up: leave the mission?
  engine::Object& back = ui::Widget(canvas, "BackKeyPopUp", {{1280, 720}, {0, 0}});
  ui::Backdrop(back, "BackShade", c::kShade);
  engine::Object& backBox = ui::Panel(back, "BackBox", {{560, 260}, {0, 0}}, c::kPanel, "RoundedPanel").object();
  ui::Text(backBox, "BackQuestion", {{520, 100}, {0, -20}, a::kTop}, "Leave the mission?\nNothing will be counted.", 32,
           c::kInk);
  auto& popUp = back.AddComponent<PopUpClick>();
  ui::Button(backBox, "BackYesBtn", {{200, 64}, {-120, 28}, a::kBottom}, "Leave", c::kRed, [&popUp] { popUp.ClickYes(); });
  ui::Button(backBox, "BackNoBtn", {{200, 64}, {120, 28}, a::kBottom}, "Stay", c::kGreen, [&popUp] { popUp.ClickNo(); });
  back.SetActive(false);
  gm.BackKeyPopUp = &back;

  // The fail pop-up: one continue for a video.
  engine::Object& fail = ui::Widget(canvas, "FailPopUp", {{1280, 720}, {0, 0}});
  ui::Backdrop(fail, "FailShade", c::kShade);
  engine::Object& failBox = ui::Panel(fail, "FailBox", {{600, 280}, {0, 0}}, c::kPanel, "RoundedPanel").object();
  ui::Text(failBox, "FailQuestion", {{560, 120}, {0, -20}, a::kTop}, "Time is up!\nWatch a video for 33 more seconds?",
           32, c::kInk);
  auto& failClick = fail.AddComponent<FailPopUpClick>();
  failClick.ResultText = &result;
  ui::Button(failBox, "FailYesBtn", {{220, 64}, {-130, 28}, a::kBottom}, "Watch", c::kGreen,
             [&failClick] { failClick.ClickYes(); });
  ui::Button(failBox, "FailNoBtn", {{220, 64}, {130, 28}, a::kBottom}, "No thanks", c::kRed,
             [&failClick] { failClick.ClickNo(); });
  fail.SetActive(false);
  gm.FailPopUp = &fail;

  return {&gm, &control};
}
}  // namespace

void BuildPlayScene(engine::Scene& scene) {
  const CityPoints points = BuildCity(scene);
  std::vector<engine::Object*> born, move;
  for (const vec3& p : points.born) born.push_back(&Marker(scene, "BornPoint", p));
  for (const vec3& p : points.move) move.push_back(&Marker(scene, "MovePoint", p));

  // The player's rig: a body pushed by the joystick, shown as a glowing ring on the street.
  engine::Object& rig = scene.CreateObject("Rig");
  rig.transform().setPosition({0, 1.0f, 0});
  auto& body = rig.AddComponent<engine::RigidBody>();
  body.mass = kRigMass;
  body.freezeRotation = true;
  rig.AddComponent<engine::SphereCollider>().radius = 0.9f;
  MeshPart(rig, "Ring", Mesh::Cylinder(), {0.3f, 0.85f, 1.0f, 1.0f}, {0, -0.62f, 0}, {3.0f, 0.06f, 3.0f}, true);
  MeshPart(rig, "Beacon", Mesh::Sphere(), {0.3f, 0.85f, 1.0f, 1}, {0, 0.2f, 0}, glm::vec3(0.5f), true);

  // The view: a pivot over the rig (turned by the turn buttons), the camera 35 m back along the
  // view axis. Child 0 of the pivot is the citizen-check volume.
  engine::Object& cameraPo = scene.CreateObject("CameraPo");
  cameraPo.transform().setEulerAngles({DataCenter.CameraAngle, 0, 0});
  cameraPo.AddComponent<CameraFallowMove>().MyShip = &rig;
  engine::Object& check = scene.CreateObject("CitizenCheck", &cameraPo);
  auto& checkVolume = check.AddComponent<engine::BoxCollider>();
  checkVolume.isTrigger = true;
  checkVolume.size = {70, 70, 90};
  check.AddComponent<CitizenCheck>();
  check.SetActive(false);
  const ViewCamera view = BuildViewCamera(cameraPo);
  engine::Object& findPos = *view.findPos;

  engine::Object& timeUp = TimeUpMarker(scene);

  // The crowd: six looks, sixteen of each in the pool.
  std::vector<engine::Object*> templates, pool;
  for (int look = 0; look < kCitizenLookCount; ++look) templates.push_back(&CitizenTemplate(scene, look, &timeUp));
  for (int i = 0; i < kCitizensPerLook; ++i) {
    for (engine::Object* t : templates) pool.push_back(&scene.Instantiate(*t));
  }
  auto& crowd = scene.CreateObject("MakeCitizen").AddComponent<MakeCitizen>();
  crowd.Citizens = templates;
  crowd.ReadyCitizens = pool;
  crowd.BornPoint = born;
  scene.CreateObject("CitizenMovePoint").AddComponent<CitizenMovePoint>().MovePoint = move;

  // Bombs, then the bad guys who plant them.
  std::vector<engine::Object*> bombs;
  for (int i = 0; i < kBombPool; ++i) bombs.push_back(&Bomb(scene, cameraPo));
  auto& badMaker = scene.CreateObject("MakeBadCitizen").AddComponent<MakeBadCitizen>();
  for (int i = 0; i < MakeBadCitizen::kPoolLength; ++i) badMaker.BadCitizen.push_back(&BadGuy(scene, bombs));
  badMaker.BornPoint = born;
  badMaker.Bombs = bombs;

  // The five dogs, all asleep until the controller wakes the chosen one.
  std::vector<engine::Object*> dogs;
  for (int n = 1; n <= 5; ++n) {
    engine::Object& dog = BuildDogFigure(scene, "Dog" + std::to_string(n), n);
    dog.transform().setPosition({2.0f, 0, -2.0f});
    auto& agent = dog.AddComponent<engine::NavAgent>();
    agent.setRadius(0.3f);
    // Well above the dog's and the bad guy's radii, or the crowd never lets it close enough to bark.
    agent.setStoppingDistance(kDogStoppingDistance);
    dog.AddComponent<MoveDog>().BaseFollowObject = &rig;
    auto& reach = dog.AddComponent<engine::SphereCollider>();
    reach.isTrigger = true;
    reach.radius = kDogReach;
    if (n == 3) dog.AddComponent<DogSkill_3>().TimeUp = &timeUp;
    if (n == 4) dog.AddComponent<DogSkill_4>();
    if (n == 5) dog.AddComponent<DogSkill_5>();
    dog.SetActive(false);
    dogs.push_back(&dog);
  }

  engine::Object& ads = scene.CreateObject("Ads");
  ads.AddComponent<RewardedAds>();
  ads.AddComponent<FullAds>();

  engine::Object& managerObj = scene.CreateObject("GameManager");
  managerObj.SetActive(false);  // wired first, woken last
  GameManager& gm = managerObj.AddComponent<GameManager>();
  gm.Dogs = dogs;
  gm.Citizens = templates;
  gm.FindCitizenPos = &findPos;
  Hud hud = BuildHud(scene, gm);
  rig.AddComponent<CameraMove>().joystick = hud.joystick;
  // After the HUD, so that its labels come first among the objects named like the effects.
  BuildSoundManager(scene);
  managerObj.SetActive(true);
}

}  // namespace scenes
