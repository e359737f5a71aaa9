#include "engine/anim/FigureRig.h"

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {
// Joint places as fractions of the figure's height, each relative to its parent joint.
struct JointPlace {
  int parent;  // limb slot, or -1 for the figure object
  glm::vec3 at;
};
constexpr std::array<JointPlace, FigureRig::kLimbCount> kPersonJoints = {{
    {-1, {0.0f, 0.50f, 0.0f}},                    // Hips: the hip joint, half the height
    {FigureRig::kHips, {0.0f, 0.03f, 0.0f}},      // Torso: the waist
    {FigureRig::kTorso, {0.0f, 0.30f, 0.0f}},     // Head: the neck
    {FigureRig::kTorso, {-0.12f, 0.27f, 0.0f}},   // ArmL: the left shoulder
    {FigureRig::kTorso, {0.12f, 0.27f, 0.0f}},    // ArmR
    {FigureRig::kHips, {-0.055f, 0.0f, 0.0f}},    // LegL: the left hip socket
    {FigureRig::kHips, {0.055f, 0.0f, 0.0f}},     // LegR
}};
constexpr std::array<JointPlace, FigureRig::kLimbCount> kDogJoints = {{
    {-1, {0.0f, 0.55f, 0.0f}},                    // Body: the middle of the back
    {FigureRig::kBody, {0.0f, 0.12f, 0.45f}},     // Head: the neck, at the front
    {FigureRig::kBody, {0.0f, 0.08f, -0.45f}},    // Tail: the root of the tail
    {FigureRig::kBody, {-0.14f, -0.05f, 0.33f}},  // LegFL
    {FigureRig::kBody, {0.14f, -0.05f, 0.33f}},   // LegFR
    {FigureRig::kBody, {-0.14f, -0.05f, -0.33f}}, // LegBL
    {FigureRig::kBody, {0.14f, -0.05f, -0.33f}},  // LegBR
}};
}  // namespace

FigureRig FigureRig::Find(const Object& figure, FigureKind kind) {
  FigureRig rig;
  const auto& names = Names(kind);
  int missing = kLimbCount;
  // Depth first, children in order, so the first match is the first in scene order.
  std::vector<Object*> stack;
  for (auto it = figure.children().rbegin(); it != figure.children().rend(); ++it) stack.push_back(it->get());
  while (!stack.empty() && missing > 0) {
    Object* o = stack.back();
    stack.pop_back();
    for (int i = 0; i < kLimbCount; ++i) {
      if (!rig.limbs[static_cast<size_t>(i)] && o->name() == names[static_cast<size_t>(i)]) {
        rig.limbs[static_cast<size_t>(i)] = Ref<Object>(o);
        --missing;
        break;
      }
    }
    for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) stack.push_back(it->get());
  }
  return rig;
}

FigureRig FigureRig::Build(Scene& scene, Object& figure, FigureKind kind, float height) {
  FigureRig rig;
  const auto& names = Names(kind);
  const auto& joints = kind == FigureKind::Person ? kPersonJoints : kDogJoints;
  for (int i = 0; i < kLimbCount; ++i) {
    const JointPlace& j = joints[static_cast<size_t>(i)];
    Object* parent = j.parent < 0 ? &figure : rig[j.parent];
    Object& joint = scene.CreateObject(std::string(names[static_cast<size_t>(i)]), parent);
    joint.transform().setLocalPosition(j.at * height);
    rig.limbs[static_cast<size_t>(i)] = Ref<Object>(&joint);
  }
  return rig;
}

}  // namespace engine
