/*
 * Assembles each figure in the same order: create an object, let FigureRig build its joints, hang
 * coloured meshes on those joints, then add the animator and the blob shadow. Proportions come
 * from small look tables, and nearly all sizes and offsets are fractions of the figure's height,
 * so one number rescales a whole body. The parts are children of the joints, so they follow any
 * pose without further code. The player's rig reuses the citizen path, while the bomb and the menu
 * props have no joints and hang their meshes straight on plain objects.
 */
#include "scenes/Figures.h"

#include <array>
#include <cmath>

#include <glm/trigonometric.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/FigureRig.h"
#include "engine/core/Camera.h"
#include "engine/core/Scene.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "scenes/Parts.h"

namespace scenes {
namespace {
using engine::Mesh;
using glm::vec3;
using glm::vec4;

// A mesh hung on a joint, turned in the joint's space.
engine::Object& Part(engine::Object& joint, const char* name, std::shared_ptr<const Mesh> mesh, vec4 colour,
                     vec3 at, vec3 size = vec3(1.0f), vec3 euler = vec3(0.0f)) {
  engine::Object& o = MeshPart(joint, name, std::move(mesh), colour, at, size);
  o.transform().setLocalEulerAngles(euler);
  return o;
}

// Alpha is left alone, so an opaque colour stays opaque: a shirt channel of 0.2 becomes 0.15 at
// the default factor.
vec4 Darker(vec4 c, float f = 0.75f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// Rows are filled by position, so the order of PersonLook's fields must not change without this
// table. The row count must match kCitizenLookCount, because CitizenLook wraps by that constant
// and not by the array's size. The second row gives shirt and trousers the same colour, which with
// the skirt reads as a dress.
constexpr std::array<PersonLook, 6> kLooks{{
    // skin, hair, shirt, trousers, shoes, height, build, long hair, cap, skirt
    {{0.96f, 0.8f, 0.66f, 1}, {0.25f, 0.16f, 0.1f, 1}, {0.2f, 0.55f, 0.95f, 1}, {0.2f, 0.22f, 0.32f, 1}, {0.15f, 0.12f, 0.1f, 1}, 1.8f, 1.0f, false, true, false},
    {{0.87f, 0.66f, 0.5f, 1}, {0.9f, 0.72f, 0.3f, 1}, {0.95f, 0.35f, 0.55f, 1}, {0.95f, 0.35f, 0.55f, 1}, {0.9f, 0.9f, 0.9f, 1}, 1.72f, 0.9f, true, false, true},
    {{0.6f, 0.42f, 0.3f, 1}, {0.1f, 0.08f, 0.08f, 1}, {0.35f, 0.75f, 0.35f, 1}, {0.85f, 0.75f, 0.55f, 1}, {0.35f, 0.2f, 0.1f, 1}, 1.85f, 1.1f, false, false, false},
    {{0.98f, 0.86f, 0.76f, 1}, {0.65f, 0.25f, 0.1f, 1}, {1.0f, 0.8f, 0.2f, 1}, {0.3f, 0.4f, 0.75f, 1}, {0.9f, 0.3f, 0.2f, 1}, 1.76f, 0.95f, true, false, false},
    {{0.45f, 0.3f, 0.22f, 1}, {0.85f, 0.85f, 0.85f, 1}, {0.6f, 0.35f, 0.8f, 1}, {0.25f, 0.25f, 0.25f, 1}, {0.1f, 0.1f, 0.1f, 1}, 1.82f, 1.05f, false, true, false},
    {{0.93f, 0.76f, 0.62f, 1}, {0.15f, 0.1f, 0.3f, 1}, {0.95f, 0.5f, 0.15f, 1}, {0.2f, 0.6f, 0.6f, 1}, {0.95f, 0.95f, 0.95f, 1}, 1.78f, 1.0f, true, false, true},
}};

// Meshes of a person on a rig of height h.
void DressPerson(const engine::FigureRig& rig, const PersonLook& l, bool weapon) {
  // Build widens the limbs, pelvis, skirt and chest only; head, hands and shoes depend on height
  // alone.
  const float h = l.height, w = l.build;
  using R = engine::FigureRig;
  // Legs hang from the hip sockets: trousers (or a skirt over bare legs) and shoes.
  for (int leg : {R::kLegL, R::kLegR}) {
    // Joints are dereferenced unchecked here and below, so the rig must have been built with the
    // Person kind.
    engine::Object& j = *rig[leg];
    // The centre lies half the leg's length below the joint, which puts the top at the hip so the
    // leg swings from there. At a height of 1.8 the leg is 0.83 long and centred 0.41 down.
    Part(j, "Leg", Mesh::Capsule(0.055f * h * w, 0.46f * h), l.skirt ? l.skin : l.trousers, {0, -0.23f * h, 0});
    // The shoe spans 0.455 to 0.495 of the height below the hip, so it overlaps the leg's end at
    // 0.46 and leaves no gap. The forward shift makes the toes stick out towards +z.
    Part(j, "Shoe", Mesh::Box(), l.shoes, {0, -0.475f * h, 0.025f * h}, vec3(0.075f, 0.04f, 0.13f) * h);
  }
  engine::Object& hips = *rig[R::kHips];
  Part(hips, "Pelvis", Mesh::Box(), l.trousers, {0, 0.0f, 0}, vec3(0.2f * w, 0.08f, 0.12f) * h);
  // The skirt takes the trousers' colour, and it is wider than the pelvis so that it hides it.
  if (l.skirt) Part(hips, "Skirt", Mesh::Cone(), l.trousers, {0, -0.06f * h, 0}, vec3(0.28f * w, 0.2f, 0.22f) * h);

  engine::Object& torso = *rig[R::kTorso];
  // The chest is raised by half its own height, so it stands on the torso joint and leans from the
  // waist.
  Part(torso, "Chest", Mesh::Box(), l.shirt, {0, 0.14f * h, 0}, vec3(0.22f * w, 0.28f, 0.13f) * h);
  Part(torso, "Collar", Mesh::Box(), Darker(l.shirt), {0, 0.28f * h, 0}, vec3(0.1f, 0.03f, 0.08f) * h);

  engine::Object& head = *rig[R::kHead];
  Part(head, "Face", Mesh::Sphere(), l.skin, {0, 0.085f * h, 0}, vec3(0.15f, 0.17f, 0.15f) * h);
  Part(head, "Nose", Mesh::Box(), Darker(l.skin, 0.9f), {0, 0.08f * h, 0.075f * h}, vec3(0.025f, 0.035f, 0.03f) * h);
  // Slightly larger than the face but set back: its front reaches 0.07 of the height against the
  // face's 0.075, so the hair wraps the crown without covering the face.
  Part(head, "Hair", Mesh::Sphere(), l.hair, {0, 0.12f * h, -0.01f * h}, vec3(0.16f, 0.12f, 0.16f) * h);
  if (l.longHair) Part(head, "HairBack", Mesh::Box(), l.hair, {0, 0.04f * h, -0.07f * h}, vec3(0.15f, 0.16f, 0.04f) * h);
  if (l.cap) {
    Part(head, "Cap", Mesh::Cylinder(), Darker(l.shirt), {0, 0.17f * h, 0}, vec3(0.16f, 0.05f, 0.16f) * h);
    // Reaches from 0.05 to 0.13 of the height forward, starting inside the head and ending well
    // past the face.
    Part(head, "Peak", Mesh::Box(), Darker(l.shirt), {0, 0.15f * h, 0.09f * h}, vec3(0.12f, 0.015f, 0.08f) * h);
  }
  for (int arm : {R::kArmL, R::kArmR}) {
    engine::Object& j = *rig[arm];
    Part(j, "Sleeve", Mesh::Capsule(0.045f * h * w, 0.3f * h), l.shirt, {0, -0.14f * h, 0});
    Part(j, "Hand", Mesh::Sphere(), l.skin, {0, -0.31f * h, 0}, vec3(0.06f) * h);
  }
  if (weapon) {
    engine::Object& j = *rig[R::kArmR];
    // The cylinder's length runs along y, so its size is given that way and the quarter turn about
    // x lays it along z. It then reaches from 0.02 behind to 0.34 in front, in parts of the
    // height, and the club's head sits on that far end.
    Part(j, "Club", Mesh::Cylinder(), {0.45f, 0.28f, 0.12f, 1}, {0, -0.34f * h, 0.16f * h}, vec3(0.05f, 0.36f, 0.05f) * h,
         {90, 0, 0});
    Part(j, "ClubHead", Mesh::Sphere(), {0.3f, 0.3f, 0.32f, 1}, {0, -0.34f * h, 0.34f * h}, vec3(0.1f) * h);
  }
}

// The patch colour goes to belly, snout, paws and a fluffy tail; the coat covers the rest apart
// from eyes and nose.
struct DogLook {
  vec4 coat, patch, nose;
  float height;
  float length;  // body length relative to height
  bool floppyEars;
  bool fluffyTail;
};
// Row order is the dog's number less one, as BuildDogFigure looks it up.
constexpr std::array<DogLook, 5> kDogs{{
    {{0.7f, 0.45f, 0.22f, 1}, {0.95f, 0.85f, 0.7f, 1}, {0.1f, 0.08f, 0.08f, 1}, 0.8f, 1.0f, true, false},   // a brown mutt
    {{0.97f, 0.97f, 0.95f, 1}, {0.9f, 0.85f, 0.8f, 1}, {0.15f, 0.1f, 0.1f, 1}, 0.62f, 0.85f, false, true},  // a small white spitz
    {{0.93f, 0.72f, 0.35f, 1}, {0.98f, 0.85f, 0.55f, 1}, {0.2f, 0.12f, 0.1f, 1}, 0.86f, 1.05f, true, true}, // a golden retriever
    {{0.12f, 0.12f, 0.14f, 1}, {0.96f, 0.96f, 0.96f, 1}, {0.1f, 0.1f, 0.1f, 1}, 0.8f, 1.0f, false, true},   // a border collie
    {{0.45f, 0.42f, 0.4f, 1}, {0.75f, 0.55f, 0.3f, 1}, {0.05f, 0.05f, 0.05f, 1}, 1.0f, 1.15f, false, false}, // a shepherd
}};

void DressDog(const engine::FigureRig& rig, const DogLook& d) {
  using R = engine::FigureRig;
  // Length stretches the trunk and belly only. The rig is built from height alone, so a longer dog
  // reaches further past its legs rather than having them moved apart. The last row's trunk is 0.9
  // * 1.15 * 1.0 = 1.035 long, the second's about 0.47.
  const float h = d.height, L = d.length;
  engine::Object& body = *rig[R::kBody];
  Part(body, "Trunk", Mesh::Box(), d.coat, {0, -0.04f * h, 0}, vec3(0.3f, 0.28f, 0.9f * L) * h);
  // Mostly buried in the trunk: its underside is at -0.19 of the height and the trunk's at -0.18,
  // so just a thin layer shows below.
  Part(body, "Belly", Mesh::Box(), d.patch, {0, -0.15f * h, 0.05f * h}, vec3(0.24f, 0.08f, 0.6f * L) * h);
  engine::Object& head = *rig[R::kDogHead];
  Part(head, "Skull", Mesh::Box(), d.coat, {0, 0.1f * h, 0.08f * h}, vec3(0.26f, 0.24f, 0.26f) * h);
  Part(head, "Snout", Mesh::Box(), d.patch, {0, 0.04f * h, 0.24f * h}, vec3(0.14f, 0.11f, 0.14f) * h);
  Part(head, "Nose", Mesh::Box(), d.nose, {0, 0.08f * h, 0.31f * h}, vec3(0.06f, 0.05f, 0.03f) * h);
  for (float side : {-1.0f, 1.0f}) {
    // Centred on the skull's front face at 0.21, so half of each eye stands out; flush faces would
    // flicker.
    Part(head, "Eye", Mesh::Box(), {0.05f, 0.05f, 0.05f, 1}, {side * 0.07f * h, 0.15f * h, 0.21f * h}, vec3(0.035f) * h);
    if (d.floppyEars) {
      // The tilt takes the sign of the side, which keeps the two ears mirror images.
      Part(head, "Ear", Mesh::Box(), Darker(d.coat), {side * 0.15f * h, 0.1f * h, 0.06f * h},
           vec3(0.05f, 0.18f, 0.1f) * h, {0, 0, side * 12});
    } else {
      // The cone's base meets the skull's top, both at 0.22 of the height.
      Part(head, "Ear", Mesh::Cone(), d.coat, {side * 0.08f * h, 0.28f * h, 0.04f * h}, vec3(0.09f, 0.12f, 0.06f) * h);
    }
  }
  engine::Object& tail = *rig[R::kTail];
  if (d.fluffyTail) {
    Part(tail, "Tail", Mesh::Sphere(), d.patch, {0, 0.08f * h, -0.1f * h}, vec3(0.14f, 0.14f, 0.26f) * h, {-40, 0, 0});
  } else {
    Part(tail, "Tail", Mesh::Box(), d.coat, {0, 0.08f * h, -0.12f * h}, vec3(0.05f, 0.05f, 0.3f) * h, {-40, 0, 0});
  }
  for (int leg : {R::kLegFL, R::kLegFR, R::kLegBL, R::kLegBR}) {
    engine::Object& j = *rig[leg];
    Part(j, "Leg", Mesh::Box(), d.coat, {0, -0.24f * h, 0}, vec3(0.09f, 0.48f, 0.09f) * h);
    Part(j, "Paw", Mesh::Box(), d.patch, {0, -0.48f * h, 0.02f * h}, vec3(0.1f, 0.05f, 0.13f) * h);
  }
}
}  // namespace

const PersonLook& CitizenLook(int index) {
  // The remainder of a negative number is negative in C++, so the count is added and the remainder
  // taken again: -1 gives -1, then 5, the last look, and 7 gives 1. Any index is therefore valid,
  // and the reference stays good for the whole run.
  return kLooks[static_cast<size_t>(((index % kCitizenLookCount) + kCitizenLookCount) % kCitizenLookCount)];
}

engine::Object& BuildPerson(engine::Scene& scene, const std::string& name, const PersonLook& look,
                            engine::Object* parent) {
  engine::Object& figure = scene.CreateObject(name, parent);
  // The joints must exist before DressPerson hangs meshes on them. The kind given here and the one
  // given to the animator below have to agree.
  const engine::FigureRig rig = engine::FigureRig::Build(scene, figure, engine::FigureKind::Person, look.height);
  DressPerson(rig, look, false);
  figure.AddComponent<engine::Animator>(engine::FigureKind::Person);
  figure.AddComponent<engine::BlobShadow>(0.4f * look.build);
  return figure;
}

engine::Object& BuildBadGuyFigure(engine::Scene& scene, const std::string& name, engine::Object* parent,
                                  float height) {
  // The colours are all replaced below, but the flags keep their defaults, so he has no cap, skirt
  // or long hair.
  PersonLook look;
  look.height = height;
  look.build = 1.35f;
  look.skin = {0.55f, 0.5f, 0.55f, 1};
  look.hair = {0.08f, 0.08f, 0.1f, 1};
  look.shirt = {0.18f, 0.16f, 0.22f, 1};
  look.trousers = {0.1f, 0.1f, 0.12f, 1};
  look.shoes = {0.05f, 0.05f, 0.05f, 1};
  engine::Object& figure = scene.CreateObject(name, parent);
  const engine::FigureRig rig = engine::FigureRig::Build(scene, figure, engine::FigureKind::Person, look.height);
  DressPerson(rig, look, true);
  // A red mask makes him easy to spot from above.
  Part(*rig[engine::FigureRig::kHead], "Mask", Mesh::Box(), {0.85f, 0.12f, 0.12f, 1}, {0, 0.1f * height, 0.055f * height},
       vec3(0.16f, 0.04f, 0.06f) * height);
  figure.AddComponent<engine::Animator>(engine::FigureKind::Person);
  figure.AddComponent<engine::BlobShadow>(0.27f * height);
  return figure;
}

engine::Object& BuildDogFigure(engine::Scene& scene, const std::string& name, int dogNumber, engine::Object* parent) {
  // Out-of-range numbers are clamped, not wrapped as for citizens: 0 gives the first dog, 3 the
  // row at index 2, and 9 the last. The literals 5 and 4 must follow the size of kDogs.
  const DogLook& look = kDogs[static_cast<size_t>(dogNumber < 1 ? 0 : dogNumber > 5 ? 4 : dogNumber - 1)];
  engine::Object& figure = scene.CreateObject(name, parent);
  const engine::FigureRig rig = engine::FigureRig::Build(scene, figure, engine::FigureKind::Dog, look.height);
  DressDog(rig, look);
  figure.AddComponent<engine::Animator>(engine::FigureKind::Dog);
  figure.AddComponent<engine::BlobShadow>(0.45f * look.height);
  return figure;
}

// Adds the parts to the caller's object and returns that same object, so a second call would stack
// a second set. Offsets and sizes are both multiplied by the size, which keeps the shell's lowest
// point on the bomb's origin at any scale.
engine::Object& BuildBombBody(engine::Scene& scene, engine::Object& bomb, float size) {
  const float k = size;
  Part(bomb, "Shell", Mesh::Sphere(), {0.85f, 0.15f, 0.15f, 1}, vec3(0, 0.45f, 0) * k, vec3(0.9f) * k);
  Part(bomb, "Band", Mesh::Cylinder(), {0.2f, 0.2f, 0.22f, 1}, vec3(0, 0.45f, 0) * k, vec3(0.92f, 0.14f, 0.92f) * k);
  Part(bomb, "Fuse", Mesh::Cylinder(), {0.9f, 0.85f, 0.7f, 1}, vec3(0, 0.98f, 0) * k, vec3(0.08f, 0.25f, 0.08f) * k);
  engine::Object& spark = Part(bomb, "Spark", Mesh::Sphere(), {1.0f, 0.85f, 0.2f, 1}, vec3(0, 1.14f, 0) * k, vec3(0.14f) * k);
  spark.GetComponent<engine::MeshRenderer>()->emissive = true;
  (void)scene;
  return bomb;
}

void BuildRigLook(engine::Object& rig, glm::vec4 colour, float overGround) {
  constexpr int kSegments = 20;
  constexpr float kRingRadius = 2.0f;
  // Over the lawns and pavements, which stand a little proud of the street.
  constexpr float kRingLift = 0.24f;
  constexpr float kRingWidth = 0.3f;
  // The rig's origin is the middle of its body, so the ground lies below it in local space: with
  // overGround at 1, the keeper's feet are at -1 and the ring at -0.76.
  const float ground = -overGround;
  PersonLook keeper;
  keeper.shirt = colour;
  keeper.trousers = {0.15f, 0.2f, 0.35f, 1};
  keeper.cap = true;
  keeper.build = 1.1f;
  keeper.height = 2.4f;  // a head taller than the crowd, so the player finds himself at once
  // Parented to the rig, so the keeper moves with it; skin, hair and shoes keep PersonLook's
  // defaults.
  engine::Object& figure = BuildPerson(rig.scene(), "Keeper", keeper, &rig);
  figure.transform().setLocalPosition({0, ground, 0});
  // The ring: flat glowing pieces round the keeper, and a faint disc inside.
  engine::Object& ring = rig.scene().CreateObject("Ring", &rig);
  ring.transform().setLocalPosition({0, ground + kRingLift, 0});
  // One twentieth of the circumference is 0.628; the extra 8 percent makes it about 0.679, so
  // neighbouring straight pieces overlap along the circle instead of showing gaps.
  const float piece = 2.0f * 3.14159265f * kRingRadius / kSegments * 1.08f;
  for (int i = 0; i < kSegments; ++i) {
    // The same angle places a piece and turns it, so its long side follows the circle. Piece 5 is
    // at 90 degrees: it sits at x = 2, z = 0 and is turned to lie along z.
    const float a = 360.0f * static_cast<float>(i) / kSegments;
    const float r = glm::radians(a);
    Part(ring, "RingPiece", Mesh::Box(), colour, {kRingRadius * std::sin(r), 0, kRingRadius * std::cos(r)},
         {piece, 0.06f, kRingWidth}, {0, a, 0})
        .GetComponent<engine::MeshRenderer>()
        ->emissive = true;
  }
  // The alpha is fixed here whatever the given colour has. The disc's top is below the pieces' top
  // and its edge ends under the middle of their width, so the ring hides the rim.
  Part(ring, "RingFill", Mesh::Cylinder(), {colour.r, colour.g, colour.b, 0.28f}, {0, -0.02f, 0},
       {2 * kRingRadius, 0.02f, 2 * kRingRadius})
      .GetComponent<engine::MeshRenderer>()
      ->emissive = true;
}

// Everything is placed for a viewer on the -z side: trees and house stand at z = 4 or further,
// behind the stand at the origin.
void BuildMenuBackdrop(engine::Scene& scene) {
  engine::Object& ground = scene.CreateObject("Lawn");
  ground.transform().setLocalScale({80, 1, 80});
  ground.AddComponent<engine::MeshRenderer>(Mesh::Plane(), vec4(0.45f, 0.75f, 0.35f, 1));
  engine::Object& stand = scene.CreateObject("Stand");
  // The stand is 0.1 thick, so its top comes to 0.01, just clear of the lawn at 0; level surfaces
  // would flicker.
  stand.transform().setPosition({0, -0.04f, 0});
  stand.transform().setLocalScale({2.2f, 0.1f, 2.2f});
  stand.AddComponent<engine::MeshRenderer>(Mesh::Cylinder(), vec4(0.95f, 0.9f, 0.8f, 1));
  const std::array<vec3, 5> trees{{{-4, 0, 7}, {3.5f, 0, 8}, {6, 0, 5}, {-7, 0, 4}, {1, 0, 11}}};
  for (const vec3& p : trees) {
    engine::Object& tree = scene.CreateObject("Tree");
    tree.transform().setPosition(p);
    Part(tree, "Trunk", Mesh::Cylinder(), {0.5f, 0.34f, 0.2f, 1}, {0, 0.7f, 0}, {0.3f, 1.4f, 0.3f});
    Part(tree, "Crown", Mesh::Sphere(), {0.25f, 0.62f, 0.3f, 1}, {0, 2.1f, 0}, {2.0f, 2.2f, 2.0f});
  }
  engine::Object& house = scene.CreateObject("House");
  house.transform().setPosition({-2.5f, 0, 12});
  Part(house, "Walls", Mesh::Box(), {0.98f, 0.85f, 0.6f, 1}, {0, 1.5f, 0}, {5, 3, 4});
  Part(house, "Roof", Mesh::Cone(), {0.85f, 0.3f, 0.25f, 1}, {0, 3.9f, 0}, {6.5f, 1.8f, 5.5f});
  // The wall's front face is at -2, so the door stands a little proud of it and stays visible.
  Part(house, "Door", Mesh::Box(), {0.55f, 0.35f, 0.2f, 1}, {0, 0.8f, -2.01f}, {0.9f, 1.6f, 0.05f});
}

// Builds the backdrop itself, so a scene should call this or BuildMenuBackdrop, not both, or the
// props are doubled.
engine::Object& BuildMenuView(engine::Scene& scene) {
  engine::Object& cam = scene.CreateObject("Camera");
  cam.AddComponent<engine::Camera>().background = kSkyColour;
  cam.transform().setPosition({-1.55f, 1.15f, -3.2f});
  // Tilted 12 degrees down from 1.15 high and 3.2 away, the line of sight is about 0.47 above the
  // ground when it reaches the stand's depth. There is no sideways turn, so the camera's x offset
  // leaves the stand off centre.
  cam.transform().setEulerAngles({12, 0, 0});
  BuildMenuBackdrop(scene);
  return cam;
}

}  // namespace scenes
