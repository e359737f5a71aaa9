// The game's figures, built from boxes, spheres and capsules on the animation rig's joints:
// citizens with their own clothes and hair, the bad guy, the five dogs, a bomb, and the props
// of the menu's stand.
#pragma once

#include <string>

#include <glm/vec4.hpp>

namespace engine {
class Object;
class Scene;
}  // namespace engine

namespace scenes {

struct PersonLook {
  glm::vec4 skin{0.96f, 0.8f, 0.66f, 1.0f};
  glm::vec4 hair{0.25f, 0.16f, 0.1f, 1.0f};
  glm::vec4 shirt{0.2f, 0.5f, 0.9f, 1.0f};
  glm::vec4 trousers{0.2f, 0.22f, 0.3f, 1.0f};
  glm::vec4 shoes{0.15f, 0.12f, 0.1f, 1.0f};
  float height = 1.8f;
  float build = 1.0f;     // width of the body relative to an average build
  bool longHair = false;
  bool cap = false;       // a cap in the shirt's accent colour
  bool skirt = false;
};

// The six citizen looks of the city, distinct at a glance from above.
const PersonLook& CitizenLook(int index);  // index 0..5
inline constexpr int kCitizenLookCount = 6;

// A person standing at the origin of a new object, facing +z, with an animation player and a
// blob shadow.
engine::Object& BuildPerson(engine::Scene& scene, const std::string& name, const PersonLook& look,
                            engine::Object* parent = nullptr);
// The bad guy: big (2.6 unless told otherwise), dark, with a club in his right hand.
engine::Object& BuildBadGuyFigure(engine::Scene& scene, const std::string& name, engine::Object* parent = nullptr,
                                  float height = 2.6f);
// Dog 1 to 5, each of its own build and coat.
engine::Object& BuildDogFigure(engine::Scene& scene, const std::string& name, int dogNumber,
                               engine::Object* parent = nullptr);
// A time bomb: a red body and a fuse, `size` times the usual bomb (a metre across).
engine::Object& BuildBombBody(engine::Scene& scene, engine::Object& bomb, float size = 1.0f);

// The player's rig as the player sees it: the dog's keeper dressed in `colour`, standing in a
// glowing ring on the ground, for a body whose middle is `overGround` over the ground.
void BuildRigLook(engine::Object& rig, glm::vec4 colour, float overGround);

// The menu's backdrop: a lawn, the dog's round stand at the origin, trees and a house behind.
void BuildMenuBackdrop(engine::Scene& scene);
// The backdrop with a camera named "Camera" looking at the stand, as the title and the result
// screen show it. Returns the camera's object.
engine::Object& BuildMenuView(engine::Scene& scene);

}  // namespace scenes
