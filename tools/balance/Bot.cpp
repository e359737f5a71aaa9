#include "tools/balance/Bot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <recastnavigation/DetourNavMeshQuery.h>

#include "city/CitizenMovePoint.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/store/ProfileStore.h"
#include "engine/ui/RectTransform.h"
#include "play/BombTouch.h"
#include "play/ClickBadCitizen.h"
#include "play/ClickCitizen.h"
#include "play/GameManager.h"
#include "state/DataCenter.h"
#include "state/Profile.h"
#include "state/Tags.h"

namespace balance {
namespace {
constexpr int kTapFinger = 31;
constexpr int kThumb = 32;
constexpr double kMemory = 20.0;       // seconds a target seen once stays worth driving to
constexpr float kArrive = 5.0f;        // close enough to a goal: the rig waits there
constexpr float kSpeedUpReach = 50.0f;  // goals further than this are worth a speed-up
// Interface pieces that a finger on the city would land on instead.
constexpr const char* kHud[] = {"Goals", "TimerPanel", "Joystick", "SpeedUpItem", "GoDogItem", "TimeUpBonusItem",
                                "FindCaption"};

glm::vec3 AimPoint(const engine::Object& o) {
  glm::vec3 at = o.transform().position();
  if (auto* box = o.GetComponent<engine::BoxCollider>()) at += box->center;
  return at;
}

float Flat(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

bool IsBuilding(const engine::Object* o) {
  for (; o; o = o->parent()) {
    if (o->name() == "Building") return true;
  }
  return false;
}
}  // namespace

std::optional<glm::vec2> SeenAt(engine::Scene& scene, const engine::Camera& camera, glm::vec2 screenSize,
                                const engine::Object& target, glm::vec3 aim, bool buildingsHide,
                                const glm::mat4* viewProjection) {
  const auto screen = viewProjection ? engine::Camera::ToScreen(*viewProjection, aim, screenSize)
                                     : camera.WorldToScreenPoint(aim, screenSize);
  if (!screen || screen->x < 0 || screen->y < 0 || screen->x > screenSize.x || screen->y > screenSize.y) return {};
  if (!buildingsHide) return screen;
  auto* physics = scene.FindSystem<engine::PhysicsWorld>();
  if (!physics) return screen;
  const glm::vec3 eye = camera.object().transform().position();
  const float distance = glm::length(aim - eye);
  if (distance < 1e-3f) return screen;
  const auto hit = physics->Raycast({eye, (aim - eye) / distance}, distance);
  if (hit && hit->object != &target && IsBuilding(hit->object)) return {};
  return screen;
}

FairBot::FairBot(engine::Engine& engine, BotRules rules) : engine_(engine), rules_(rules) {}

void FairBot::Attach(engine::Scene& scene) {
  scene_ = &scene;
  targets_.clear();
  inSight_.clear();
  memory_.clear();
  route_.clear();
  wander_.reset();
  fingerDown_ = thumbDown_ = false;
  scene.ForEachObject([&](engine::Object& o) {
    const glm::vec3 aim = AimPoint(o) - o.transform().position();
    if (o.GetComponent<ClickCitizen>()) {
      targets_.push_back({&o, Kind::Dead, aim});  // the citizen's tag decides dead or wanted
    } else if (o.GetComponent<BombTouch>()) {
      targets_.push_back({&o, Kind::Bomb, aim});
    } else if (o.GetComponent<ClickBadCitizen>()) {
      targets_.push_back({&o, Kind::BadGuy, aim});
    }
  });
  dog_ = engine_.store().GetInt(ProfileKeys::ChoiceDog, 1);
  camera_ = engine::Camera::Main(scene);
  hud_.clear();
  for (const char* name : kHud) {
    if (engine::Object* w = scene.Find(name)) hud_.push_back(w);
  }
  declineButton_ = scene.Find("FailNoBtn");
  rig_ = scene.Find("Rig");
  joystick_ = scene.Find("Joystick");
  movePoints_.clear();
  if (CitizenMovePoint::CMP) {
    for (engine::Object* p : CitizenMovePoint::CMP->MovePoint) movePoints_.push_back(p->transform().position());
  }
}

// What comes first: bombs that are due, the marked citizen, a bad guy to beat, the dead that
// are due, then the dead that only give time back.
int FairBot::Rank(Kind kind) const {
  switch (kind) {
    case Kind::Bomb:
      return 0;
    case Kind::Find:
      return 1;
    case Kind::BadGuy:
      return 2;
    case Kind::Dead:
      return DataCenter.ReviveCitizenCount > 0 ? 3 : 4;
  }
  return 9;
}

bool FairBot::Wanted(Kind kind, const engine::Object& o) const {
  switch (kind) {
    case Kind::Bomb:
      return DataCenter.RemoveBombCount > 0;
    case Kind::Dead:
      return o.tag() == tags::kFallenCitizen;  // a revive always gives time back
    case Kind::Find: {
      if (DataCenter.FindCitizenCount <= 0 || o.tag() != tags::kCitizen) return false;
      const std::string& shown = DataCenter.FindCitizenName;
      if (shown.size() < 7) return false;
      return o.name().find(shown.substr(0, shown.size() - 7)) != std::string::npos;
    }
    case Kind::BadGuy:
      // The last bad guy is spared while bombs are still due: beating him ends the bombs.
      return DataCenter.RemoveBadGuyCount > 1 || (DataCenter.RemoveBadGuyCount == 1 && DataCenter.RemoveBombCount == 0);
  }
  return false;
}

void FairBot::Look(double now) {
  const engine::Camera* camera = camera_;
  if (!camera) return;
  const glm::vec2 size = engine_.screenSize();
  const glm::mat4 viewProjection = camera->viewProjection(size);
  for (const Target& t : targets_) {
    engine::Object* o = t.object;
    if (!o->activeInHierarchy()) {
      inSight_.erase(o);
      memory_.erase(o);
      continue;
    }
    const auto screen =
        SeenAt(*scene_, *camera, size, *o, o->transform().position() + t.aim, rules_.buildingsHide, &viewProjection);
    if (!screen) {
      inSight_.erase(o);
      continue;
    }
    auto [it, fresh] = inSight_.try_emplace(o, Seen{now, *screen});
    it->second.screen = *screen;
    memory_[o] = {o->transform().position(), now};
  }
}

void FairBot::BeforeFrame(double now) {
  engine::Scene* scene = engine_.activeScene();
  if (!scene || scene->name() != "Play") return;
  if (scene != scene_) Attach(*scene);
  if (!rules_.plays) return;
  Look(now);
  Tap(now);
  Drive(now);
}

bool FairBot::PressWidget(engine::Object* widget, double now, const char* what) {
  if (!widget || !widget->activeInHierarchy()) return false;
  const auto* rect = widget->GetComponent<engine::RectTransform>();
  if (!rect) return false;
  engine_.input().PointerDown(kTapFinger, rect->screenRect().centre());
  fingerDown_ = true;
  lastTap_ = now;
  taps_.push_back({now, now, what});
  return true;
}

void FairBot::Tap(double now) {
  engine::Input& input = engine_.input();
  if (fingerDown_) {  // a tap is a press and, one frame later, a lift
    const engine::Input::Pointer* finger = input.Find(kTapFinger);
    input.PointerUp(kTapFinger, finger ? finger->position : glm::vec2(0));
    fingerDown_ = false;
    return;
  }
  if (now - lastTap_ < rules_.tapGap - 1e-6) return;
  GameManager* gm = GameManager::GM.get();
  if (gm) {
    if (gm->FailPopUp && gm->FailPopUp->activeInHierarchy()) {
      PressWidget(declineButton_, now, "decline");
      return;
    }
    if (PressWidget(gm->TimeUpBonusItem, now, "bonus")) return;
  }

  // The best target in sight: bombs that are due, the marked citizen, the dead, the bad guy.
  const engine::Camera* camera = camera_;
  auto* physics = scene_->FindSystem<engine::PhysicsWorld>();
  const glm::vec2 size = engine_.screenSize();
  const glm::vec2 middle = size * 0.5f;
  const engine::Object* best = nullptr;
  int bestRank = 99;
  float bestOff = std::numeric_limits<float>::max();
  const char* bestWhat = "";
  for (const auto& [o, base, aim] : targets_) {
    auto seen = inSight_.find(o);
    if (seen == inSight_.end() || now - seen->second.since < rules_.seenDelay - 1e-6) continue;
    Kind kind = base;
    if (base == Kind::Dead && o->tag() == tags::kCitizen) kind = Kind::Find;
    if (!Wanted(kind, *o)) continue;
    const int rank = Rank(kind);
    const glm::vec2 at = seen->second.screen;
    const float off = glm::length(at - middle);
    if (rank > bestRank || (rank == bestRank && off >= bestOff)) continue;
    // The finger must land on the target itself, not on the interface or something in front.
    bool covered = false;
    for (engine::Object* w : hud_) {
      const auto* r = w && w->activeInHierarchy() ? w->GetComponent<engine::RectTransform>() : nullptr;
      if (r && r->screenRect().Contains(at)) covered = true;
    }
    if (covered || !camera || !physics) continue;
    const auto pick = physics->PickFromCamera(*camera, at, size);
    if (!pick || pick->object != o) continue;
    best = o;
    bestRank = rank;
    bestOff = off;
    bestWhat = kind == Kind::Bomb ? "bomb" : kind == Kind::Find ? "find" : kind == Kind::Dead ? "dead" : "badguy";
  }
  if (best) {
    input.PointerDown(kTapFinger, inSight_[best].screen);
    fingerDown_ = true;
    lastTap_ = now;
    if (bestWhat == std::string("badguy")) lastBadGuyTap_ = now;
    taps_.push_back({now, inSight_[best].since, bestWhat});
    return;
  }
  UseItems(now);
}

void FairBot::UseItems(double now) {
  GameManager* gm = GameManager::GM.get();
  if (!rules_.items || !gm) return;
  if (!DataCenter.MoveSpeedUpItemUse && rig_) {
    const auto goal = Goal(now);
    if (goal && Flat(*goal, rig_->transform().position()) > kSpeedUpReach && PressWidget(gm->SpeedUpItem, now, "speedup"))
      return;
  }
  // The dog is sent after the bad guy when its skill works there: dog 3 revives his victims,
  // dog 4 takes his bombs (only while bombs are due), dog 5 bites him (only while beating him is
  // wanted).
  const int dog = dog_;
  engine::Object* bad = DataCenter.DogTarget.get();
  if (DataCenter.GoDogItemUse || dog < 3 || !bad || !bad->activeInHierarchy()) return;
  if (dog == 5 && !Wanted(Kind::BadGuy, *bad)) return;
  if (dog == 4 && DataCenter.RemoveBombCount == 0) return;  // his bursts are what makes the dead
  PressWidget(gm->GoDogItem, now, "godog");
}

std::optional<glm::vec3> FairBot::Goal(double now) {
  if (!rig_) return {};
  const glm::vec3 at = rig_->transform().position();
  // Forget what was looked for where it is no longer to be seen.
  for (auto it = memory_.begin(); it != memory_.end();) {
    const bool stale = now - it->second.when > kMemory ||
                       (Flat(it->second.where, at) < kArrive && !inSight_.count(it->first));
    it = stale ? memory_.erase(it) : std::next(it);
  }
  std::optional<glm::vec3> goal;
  int goalRank = 99;
  float goalDistance = 0;
  for (const auto& [o, base, aim] : targets_) {
    auto m = memory_.find(o);
    if (m == memory_.end()) continue;
    Kind kind = base;
    if (base == Kind::Dead && o->tag() == tags::kCitizen) kind = Kind::Find;
    const bool wanted = kind == Kind::BadGuy || Wanted(kind, *o);
    if (!wanted) continue;
    // The bad guy is followed even when he is not to be beaten, when nothing else is known: his
    // bombs come where he goes.
    const int rank = kind == Kind::BadGuy && !Wanted(kind, *o) ? 9 : Rank(kind);
    const float d = Flat(m->second.where, at);
    if (rank < goalRank || (rank == goalRank && d < goalDistance)) {
      goal = m->second.where;
      goalRank = rank;
      goalDistance = d;
    }
  }
  if (goal) return goal;
  // Nothing known: look around the town, one move point after another.
  if (movePoints_.empty()) return {};
  if (!wander_ || Flat(*wander_, at) < 8.0f || now - wanderSince_ > 20.0) {
    wanderDraw_ = wanderDraw_ * 1103515245u + 12345u;
    wander_ = movePoints_[(wanderDraw_ >> 8) % movePoints_.size()];
    wanderSince_ = now;
  }
  return wander_;
}

glm::vec3 FairBot::NextCorner(glm::vec3 from, glm::vec3 to, double now) {
  if (Flat(to, routeGoal_) > 3.0f || now - routeAt_ > 1.0) {
    routeGoal_ = to;
    routeAt_ = now;
    route_.clear();
    auto* nav = scene_->FindSystem<engine::NavWorld>();
    const engine::NavMesh* mesh = nav ? nav->mesh() : nullptr;
    if (mesh && mesh->valid()) {
      if (!query_) {
        query_.reset(dtAllocNavMeshQuery(), [](dtNavMeshQuery* q) { dtFreeNavMeshQuery(q); });
        if (dtStatusFailed(query_->init(mesh->detour(), 512))) query_.reset();
      }
      const auto a = mesh->Nearest(from), b = mesh->Nearest(to);
      engine::NavMesh::Path path;
      if (query_ && a && b && mesh->FindPath(a, b, &path) && !path.polys.empty()) {
        float corners[3 * 16];
        int count = 0;
        query_->findStraightPath(&a.position.x, &path.end.x, path.polys.data(), static_cast<int>(path.polys.size()),
                                 corners, nullptr, nullptr, &count, 16);
        for (int i = 0; i < count; ++i) route_.emplace_back(corners[3 * i], corners[3 * i + 1], corners[3 * i + 2]);
      }
    }
  }
  while (!route_.empty() && Flat(route_.front(), from) < 2.5f) route_.erase(route_.begin());
  return route_.empty() ? to : route_.front();
}

void FairBot::Drive(double now) {
  if (!rig_ || !joystick_) return;
  const auto goal = Goal(now);
  const glm::vec3 at = rig_->transform().position();
  glm::vec2 deflection(0.0f);
  if (goal && Flat(*goal, at) > kArrive) {
    const glm::vec3 corner = NextCorner(at, *goal, now);
    glm::vec3 dir(corner.x - at.x, 0, corner.z - at.z);
    const float length = glm::length(dir);
    // Caught on a corner that the walkers' paths pass closer than the rig fits: slide off it
    // sideways for a moment, one side and then the other.
    if (now - progressAt_ >= 1.0) {
      if (Flat(at, progressFrom_) < 1.0f && now >= unstickUntil_) {
        unstickUntil_ = now + 0.6;
        unstickSide_ = -unstickSide_;
        routeAt_ = -1e9;
      }
      progressFrom_ = at;
      progressAt_ = now;
    }
    if (now < unstickUntil_) {
      const float turn = glm::radians(75.0f) * static_cast<float>(unstickSide_);
      dir = glm::vec3(std::cos(turn) * dir.x - std::sin(turn) * dir.z, 0, std::sin(turn) * dir.x + std::cos(turn) * dir.z);
    }
    if (length > 1e-3f) {
      dir /= length;
      // The stick pushes along the view: up is where the camera looks on the ground.
      const float yaw = glm::radians(DataCenter.MoveVector.y);
      const float c = std::cos(yaw), s = std::sin(yaw);
      const glm::vec2 stick(c * dir.x - s * dir.z, s * dir.x + c * dir.z);
      const float strength = std::clamp((Flat(*goal, at) - kArrive) / 8.0f, 0.35f, 1.0f);
      deflection = stick * strength;
    }
  }
  Stick(deflection);
}

void FairBot::Stick(glm::vec2 deflection) {
  engine::Input& input = engine_.input();
  const auto* rect = joystick_->GetComponent<engine::RectTransform>();
  if (!rect || !joystick_->activeInHierarchy()) return;
  if (glm::length(deflection) < 1e-3f) {
    if (thumbDown_) input.PointerUp(kThumb, thumbCentre_);
    thumbDown_ = false;
    return;
  }
  const glm::vec2 size = rect->size();
  // The pad reads twice the horizontal and one and a half times the vertical fraction.
  const auto screen = rect->LocalPointToScreenPoint({deflection.x * size.x / 2.0f, deflection.y * size.y / 1.5f});
  if (!screen) return;
  if (!thumbDown_) {
    const auto centre = rect->LocalPointToScreenPoint({0, 0});
    if (!centre) return;
    thumbCentre_ = *centre;
    input.PointerDown(kThumb, thumbCentre_);
    thumbDown_ = true;
    return;
  }
  input.PointerMove(kThumb, *screen);
}

}  // namespace balance
