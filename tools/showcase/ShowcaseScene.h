// The showcase: one street corner of the toy city with every kind of thing the game draws (six
// citizens, the bad guy with his hit-point bar, the five dogs, a bomb with its red count, the
// HUD's label, slider, button and joystick), seen from the game's camera. A second scene holds
// the whole city with a walking crowd, for the benchmarks.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {
class Engine;
class Object;
class Scene;
}  // namespace engine

namespace showcase {

inline constexpr const char* kShowcaseScene = "Showcase";
inline constexpr const char* kCityScene = "City";

// The game's view: pitch 50, 35 units back from the target along the view axis, 50 degrees
// vertical field of view.
inline constexpr float kCameraPitch = 50.0f;
inline constexpr float kCameraDistance = 35.0f;
inline constexpr float kFieldOfView = 50.0f;
inline constexpr glm::vec4 kSky{0.56f, 0.8f, 0.97f, 1.0f};

// Where things stand, so that a test can look for them on the screen.
inline constexpr glm::vec3 kTarget{0.0f, 0.0f, 0.0f};
inline constexpr float kCitizenRowZ = 1.0f;
inline constexpr float kCitizenSpacing = 2.2f;
inline constexpr float kDogRowZ = -3.0f;
inline constexpr float kDogSpacing = 2.0f;
inline constexpr glm::vec3 kBadGuyAt{-9.5f, 0.0f, 2.0f};
inline constexpr glm::vec3 kBombAt{8.5f, 0.0f, 0.0f};
// Screen widgets, on the 1280x720 reference canvas (pivot-centred rectangles).
inline constexpr glm::vec2 kTitleCentre{640.0f, 662.0f};
inline constexpr glm::vec2 kStartButtonCentre{1130.0f, 80.0f};
inline constexpr glm::vec2 kStartButtonSize{220.0f, 84.0f};
inline constexpr glm::vec2 kTimerBarMin{30.0f, 650.0f};
inline constexpr glm::vec2 kTimerBarSize{340.0f, 30.0f};
inline constexpr float kTimerFill = 0.65f;
inline constexpr glm::vec4 kStartButtonColour{0.26f, 0.74f, 0.38f, 1.0f};
inline constexpr glm::vec4 kTimerColour{1.0f, 0.62f, 0.13f, 1.0f};

// Puts a camera object at the game's view of `target`, looking along yaw `yawDegrees`, from
// `distance` back (the game's 35 unless a closer look is wanted).
void AimCamera(engine::Object& camera, glm::vec3 target, float yawDegrees = 0.0f, float distance = kCameraDistance,
               float pitch = kCameraPitch);

void BuildShowcase(engine::Scene& scene);
// The whole city with `walkers` citizens (and a bad guy and dogs) walking its streets.
void BuildCityScene(engine::Scene& scene, int walkers);

// Registers both scenes ("City" with `walkers` walking figures).
void RegisterScenes(engine::Engine& engine, int walkers = 60);

}  // namespace showcase
