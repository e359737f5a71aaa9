// The rig of a low-poly figure: the named joints that the animator turns. Scene builders create
// the joints (FigureRig::Build puts them at the standard places) and hang meshes on them.
//
// People, every joint's origin at its pivot:
//   Hips (the body's root, at the hip joint)
//     Torso (waist)  -> Head (neck), ArmL and ArmR (shoulders; the arms hang along -y)
//     LegL, LegR (hip sockets; the legs hang along -y)
// Dogs:
//   Body (the body's root, at the middle of the back; the head end is +z)
//     Head (neck), Tail (root of the tail; it points along -z)
//     LegFL, LegFR, LegBL, LegBR (front/back, left/right; the legs hang along -y)
// Left is -x. The figure object itself stands at the feet and faces +z.
#pragma once

#include <array>
#include <string_view>

#include "engine/core/Ref.h"

namespace engine {

class Object;
class Scene;

enum class FigureKind { Person, Dog };

struct FigureRig {
  static constexpr int kLimbCount = 7;
  // Limb slots; slot 0 is the root of the body for both kinds.
  enum PersonLimb { kHips, kTorso, kHead, kArmL, kArmR, kLegL, kLegR };
  enum DogLimb { kBody, kDogHead, kTail, kLegFL, kLegFR, kLegBL, kLegBR };

  static constexpr std::array<std::string_view, kLimbCount> kPersonNames = {"Hips", "Torso", "Head", "ArmL",
                                                                            "ArmR", "LegL",  "LegR"};
  static constexpr std::array<std::string_view, kLimbCount> kDogNames = {"Body",  "Head",  "Tail", "LegFL",
                                                                         "LegFR", "LegBL", "LegBR"};
  static const std::array<std::string_view, kLimbCount>& Names(FigureKind kind) {
    return kind == FigureKind::Person ? kPersonNames : kDogNames;
  }

  // Finds each joint by name among the figure's descendants (the first in scene order).
  static FigureRig Find(const Object& figure, FigureKind kind);
  // Creates the joints under `figure` for a figure `height` metres tall (people: to the top of
  // the head; dogs: to the top of the head, about 0.8 for a mid-sized dog).
  static FigureRig Build(Scene& scene, Object& figure, FigureKind kind, float height);

  bool has(int limb) const { return static_cast<bool>(limbs[static_cast<size_t>(limb)]); }
  Object* operator[](int limb) const { return limbs[static_cast<size_t>(limb)].get(); }

  std::array<Ref<Object>, kLimbCount> limbs;
};

}  // namespace engine
