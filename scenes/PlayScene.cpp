// The mission, "Play": the city with its crowd, the bad-guy and bomb pools, the player's rig with
// the follow camera, the five dogs, and the HUD.
#include "scenes/PlayScene.h"

#include <array>
#include <string>
#include <vector>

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
#include "engine/render/Sight.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextMesh.h"
#include "play/BombTouch.h"
#include "play/ClickBadCitizen.h"
#include "play/ClickCitizen.h"
#include "play/GameManager.h"
#include "scenes/City.h"
#include "scenes/CityEdge.h"
#include "scenes/Figures.h"
#include "scenes/Parts.h"
#include "scenes/PlayHud.h"
#include "scenes/SoundRig.h"
#include "scenes/UiBuilder.h"
#include "state/DataCenter.h"
#include "state/Tags.h"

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
// A burst takes the block around it: enough fallen in one place for the revives of the upper grades.
constexpr float kBlastSize = 64.0f;
// Thin walkers squeeze past people who stand in the street (the fallen, those who watch a burst):
// thicker, the bad guy and the crowd behind him get wedged among them for a minute or more.
constexpr float kCitizenRadius = 0.15f;
constexpr float kBadGuyRadius = 0.2f;
// He counts as arrived within this path length of his destination: short walks, frequent bombs.
constexpr float kBadGuyStoppingDistance = 60.0f;
// Heavier than the push of the stick makes fast: about 12.6 m/s (17.7 with a speed-up), below
// the dogs' 13 to 15, so the following dog keeps up.
constexpr float kRigMass = 1.8f;
// Farther back than the training's view: the player sees the fallen all over a crossing and the
// streets into it.
constexpr float kCameraDistance = 52.0f;
constexpr float kDogStoppingDistance = 2.5f;
constexpr float kDogReach = 1.2f;
// Drawn large enough to read on a phone (their colliders and agents keep their own sizes).
constexpr float kBadGuyHeight = 5.0f;
constexpr float kRigRadius = 0.9f;
constexpr float kBombLook = 2.0f;
constexpr float kHitPointBarHeight = kBadGuyHeight + 1.0f;
constexpr vec4 kRigColour{0.1f, 0.85f, 0.95f, 1};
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
  c.setTag(tags::kCitizen);
  c.transform().setPosition(kParked);
  auto& agent = c.AddComponent<engine::NavAgent>();
  agent.setRadius(kCitizenRadius);
  auto& box = c.AddComponent<engine::BoxCollider>();
  box.size = {1.4f, 2.0f, 1.4f};
  box.center = {0, 1.0f, 0};
  c.AddComponent<ClickCitizen>().TimeUp = timeUp;
  c.AddComponent<CitizenWalk>();
  engine::Object& marker = FallenMarker(c);
  // Kept in view while fallen, or while it looks like the citizen to find.
  auto& sight = c.AddComponent<engine::KeepInSight>();
  sight.on = false;
  sight.height = 1.0f;
  c.AddComponent<FallenLook>().Marker = &marker;
  c.SetActive(false);
  return c;
}

engine::Object& BadGuy(engine::Scene& scene, const std::vector<engine::Object*>& bombs) {
  engine::Object& b = BuildBadGuyFigure(scene, "BadCitizen", nullptr, kBadGuyHeight);
  auto& agent = b.AddComponent<engine::NavAgent>();
  agent.setRadius(kBadGuyRadius);
  agent.setStoppingDistance(kBadGuyStoppingDistance);
  auto& box = b.AddComponent<engine::BoxCollider>();
  box.size = {2.0f, 2.8f, 2.0f};
  box.center = {0, 1.4f, 0};
  b.AddComponent<MoveBadCitizen>().Bombs = bombs;
  auto& sight = b.AddComponent<engine::KeepInSight>();
  sight.height = kBadGuyHeight * 0.6f;
  sight.colour = {0.3f, 0.22f, 0.4f, 1};
  sight.picture = "Bolt";
  // The hit-point bar floats over his head, large, and lies flat as it turns.
  engine::Object& bar = HitPointBar(b, ClickBadCitizen::kFullHP,
                                    {.height = kHitPointBarHeight, .scale = 0.024f, .referenceSize = {180, 56}, .flat = true});
  b.AddComponent<ClickBadCitizen>().HPBar = &bar;
  b.SetActive(false);
  return b;
}

engine::Object& Bomb(engine::Scene& scene, engine::Object& cameraPo) {
  engine::Object& bomb = scene.CreateObject("Bomb");
  bomb.setTag(tags::kBomb);
  auto& box = bomb.AddComponent<engine::BoxCollider>();
  box.size = {1.8f, 1.8f, 1.8f};
  box.center = {0, 0.6f, 0};
  bomb.AddComponent<BombTouch>();
  auto& sight = bomb.AddComponent<engine::KeepInSight>();
  sight.height = 0.5f * kBombLook;
  sight.colour = {0.9f, 0.2f, 0.15f, 1};
  sight.showsText = true;  // its count
  // Child 0: the counter, a red number over the bomb.
  engine::Object& counter = BombCounter(bomb, cameraPo);
  counter.transform().setLocalPosition(counter.transform().localPosition() * kBombLook);
  counter.GetComponent<engine::TextMesh>()->characterSize *= kBombLook;
  // Child 1: the blast, up only from the burst until the bomb goes away.
  engine::Object& blast = scene.CreateObject("Blast", &bomb);
  auto& volume = blast.AddComponent<engine::BoxCollider>();
  volume.isTrigger = true;
  volume.size = glm::vec3(kBlastSize);
  blast.AddComponent<BombBurst>();
  MeshPart(blast, "Fireball", Mesh::Sphere(), {1.0f, 0.55f, 0.1f, 0.7f}, {0, 1.5f, 0}, glm::vec3(7.0f), true);
  blast.SetActive(false);
  BuildBombBody(scene, bomb, kBombLook);
  bomb.SetActive(false);
  return bomb;
}

}  // namespace

void BuildPlayScene(engine::Scene& scene) {
  const CityPoints points = BuildCity(scene);
  BuildCityEdge(scene);
  if (engine::Object* city = scene.Find("City")) MarkBuildingsSeeThrough(*city);
  std::vector<engine::Object*> born, move;
  for (const vec3& p : points.born) born.push_back(&Marker(scene, "BornPoint", p));
  for (const vec3& p : points.move) move.push_back(&Marker(scene, "MovePoint", p));

  // The player's rig: a body pushed by the joystick, shown as the dog's keeper standing in a
  // glowing ring on the street.
  engine::Object& rig = scene.CreateObject("Rig");
  rig.transform().setPosition({0, 1.0f, 0});
  auto& body = rig.AddComponent<engine::RigidBody>();
  body.mass = kRigMass;
  body.freezeRotation = true;
  rig.AddComponent<engine::SphereCollider>().radius = kRigRadius;
  BuildRigLook(rig, kRigColour, kRigRadius);
  auto& rigSight = rig.AddComponent<engine::KeepInSight>();
  rigSight.height = 0.2f;
  rigSight.edgeBadge = false;  // the camera never leaves it

  // The view: a pivot over the rig (turned by the turn buttons), the camera kCameraDistance back
  // along the view axis. Child 0 of the pivot is the citizen-check volume.
  engine::Object& cameraPo = scene.CreateObject("CameraPo");
  cameraPo.transform().setEulerAngles({DataCenter.CameraAngle, 0, 0});
  cameraPo.AddComponent<CameraFallowMove>().MyShip = &rig;
  // Drawn where the rig is drawn, so the view glides with it between physics steps.
  cameraPo.AddComponent<engine::DrawnWith>(&body);
  engine::Object& check = scene.CreateObject("CitizenCheck", &cameraPo);
  auto& checkVolume = check.AddComponent<engine::BoxCollider>();
  checkVolume.isTrigger = true;
  checkVolume.size = {70, 70, 90};
  check.AddComponent<CitizenCheck>();
  check.SetActive(false);
  const ViewCamera view = BuildViewCamera(cameraPo);
  view.camera->transform().setLocalPosition({0, 0, -kCameraDistance});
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
  Hud hud = BuildPlayHud(scene, gm);
  rig.AddComponent<CameraMove>().joystick = hud.joystick;
  // After the HUD, so that its labels come first among the objects named like the effects.
  BuildSoundManager(scene);
  managerObj.SetActive(true);
}

}  // namespace scenes
