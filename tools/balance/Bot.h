// A fair player for "Play": it sees only what the camera shows, taps a target only after it has
// been in sight for a while and never faster than a finger can, drives with the on-screen stick
// and uses the items and the dog by a fixed rule. Everything goes through the same pointer events
// that a finger makes.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

class dtNavMeshQuery;

namespace engine {
class Camera;
class Engine;
class Object;
class Scene;
}  // namespace engine

namespace balance {

// Where a target shows on the screen, or nothing when the camera does not show it: behind the
// camera, off the screen, or (with `buildingsHide`) behind a building that the ray from the
// camera meets first.
// `viewProjection`, when given, is the camera's matrix for this screen (many targets, one frame).
std::optional<glm::vec2> SeenAt(engine::Scene& scene, const engine::Camera& camera, glm::vec2 screenSize,
                                const engine::Object& target, glm::vec3 aim, bool buildingsHide,
                                const glm::mat4* viewProjection = nullptr);

struct BotRules {
  float seenDelay = 0.3f;     // a target must have been in sight this long before a tap
  float tapGap = 0.3f;        // at least this long between two taps
  bool buildingsHide = true;  // a building in the way hides what stands behind it
  bool items = true;          // uses speed-ups and go-dogs
  bool plays = true;          // false: nobody plays (the mission runs by itself)
};

struct TapRecord {
  double time;       // mission seconds at the press
  double seenSince;  // when the target came into sight (the press time for interface buttons)
  std::string what;  // "bomb", "dead", "find", "badguy", "speedup", "godog", "bonus", "decline"
};

class FairBot {
 public:
  FairBot(engine::Engine& engine, BotRules rules);

  // Call before every frame of the mission with the mission's seconds so far.
  void BeforeFrame(double now);

  const std::vector<TapRecord>& taps() const { return taps_; }
  // Seconds of the last tap on the bad guy (the dog's own hits are told apart by it).
  double lastBadGuyTap() const { return lastBadGuyTap_; }

 private:
  struct Seen {
    double since;
    glm::vec2 screen;
  };
  struct Memory {
    glm::vec3 where;
    double when;
  };
  enum class Kind { Bomb, Dead, Find, BadGuy };

  void Attach(engine::Scene& scene);
  void Look(double now);
  bool Wanted(Kind kind, const engine::Object& o) const;
  int Rank(Kind kind) const;
  void Tap(double now);
  void Drive(double now);
  void UseItems(double now);
  bool PressWidget(engine::Object* widget, double now, const char* what);
  std::optional<glm::vec3> Goal(double now);
  glm::vec3 NextCorner(glm::vec3 from, glm::vec3 to, double now);
  void Stick(glm::vec2 deflection);

  engine::Engine& engine_;
  BotRules rules_;
  engine::Scene* scene_ = nullptr;
  struct Target {
    engine::Object* object;
    Kind kind;
    glm::vec3 aim;  // from the object to the middle of its collider
  };
  std::vector<Target> targets_;
  std::vector<glm::vec3> movePoints_;
  const engine::Camera* camera_ = nullptr;
  std::vector<engine::Object*> hud_;  // interface pieces over the city
  engine::Object* declineButton_ = nullptr;
  engine::Object* rig_ = nullptr;
  engine::Object* joystick_ = nullptr;
  int dog_ = 1;  // the dog on the mission (picked before it starts)
  std::map<const engine::Object*, Seen> inSight_;
  std::map<const engine::Object*, Memory> memory_;
  std::vector<TapRecord> taps_;
  double lastTap_ = -1e9;
  double lastBadGuyTap_ = -1e9;
  bool fingerDown_ = false;  // the tapping finger is down: lift it this frame
  bool thumbDown_ = false;   // the thumb on the stick
  glm::vec2 thumbCentre_{0.0f};
  std::optional<glm::vec3> wander_;
  double wanderSince_ = 0;
  glm::vec3 routeGoal_{1e9f};
  double routeAt_ = -1e9;
  std::vector<glm::vec3> route_;
  unsigned wanderDraw_ = 1;
  glm::vec3 progressFrom_{1e9f};  // where the rig was at the last progress check
  double progressAt_ = 0;
  double unstickUntil_ = -1;
  int unstickSide_ = 1;
  std::shared_ptr<dtNavMeshQuery> query_;
};

}  // namespace balance
