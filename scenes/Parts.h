// Small pieces of scene data that several scenes share: a mesh hung on an object, the fallen
// marker, the hit-point bar, the TimeUp marker, and the world turn buttons in front of a camera.
#pragma once

#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {
class Mesh;
class Object;
class Scene;
}  // namespace engine

namespace scenes {

// The sky behind every scene of the game.
inline constexpr glm::vec3 kSkyColour{0.56f, 0.8f, 0.96f};

// A mesh on a new child of `parent`, placed and sized in the parent's space.
engine::Object& MeshPart(engine::Object& parent, const std::string& name, std::shared_ptr<const engine::Mesh> mesh,
                         glm::vec4 colour, glm::vec3 at, glm::vec3 size = glm::vec3(1.0f), bool glows = false);

// The red cross that pulses over a fallen citizen (FallenLook shows it and makes it pulse), built
// hidden on a child of the citizen.
engine::Object& FallenMarker(engine::Object& citizen);

// The bad guy's hit-point bar on a child of his figure, hidden until a hit: a world-space canvas
// whose slider runs from 0 to `fullHP`.
struct HitPointBarDef {
  float height = 3.3f;                // over his feet
  float scale = 0.012f;               // metres a canvas unit
  glm::vec2 referenceSize{180, 26};   // canvas units
  // Lying face up, it reads the same from the tilted camera whichever way it has turned;
  // standing, it turns to be seen from every side.
  bool flat = false;
};
engine::Object& HitPointBar(engine::Object& figure, int fullHP, const HitPointBarDef& def = {});

// The floating "+ TIME" sign shown over a revived or found citizen, parked at its base at first.
engine::Object& TimeUpMarker(engine::Scene& scene);

// A round turn button with an arrow pointing `pointing` degrees from up, on a child of the
// camera; it answers taps through its collider.
engine::Object& TurnButton(engine::Object& camera, const char* name, glm::vec3 at, float pointing);

// A bomb's counter, its child 0: the red number over it, counting down once the bomb is armed.
engine::Object& BombCounter(engine::Object& bomb, engine::Object& cameraPo);

// The view's camera on a child of `pivot` (whose rotation is the view): 35 m back along the view
// axis with a field of view of 50 degrees, shaking after a burst, with the target display's
// anchor and the two turn buttons in front of it, turning `pivot`.
struct ViewCamera {
  engine::Object* camera;
  engine::Object* findPos;
};
ViewCamera BuildViewCamera(engine::Object& pivot);

// The notice that progress could not be saved, on a canvas of its own over everything else in the
// scene; hidden until a write fails.
engine::Object& SaveNoticeOverlay(engine::Scene& scene);

}  // namespace scenes
