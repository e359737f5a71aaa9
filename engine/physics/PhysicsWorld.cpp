#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Prefetch.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace engine {

using bullet::ToBt;
using bullet::ToGlm;

namespace {
const btVector3 kGravity(0.0f, -9.81f, 0.0f);
// Each call steps exactly once; Bullet drops time unless timeStep < maxSubSteps * fixedTimeStep.
constexpr int kMaxSubSteps = 2;
// Rays longer than this lose too much float precision to mean anything.
constexpr float kLongestRay = 10000.0f;

// Who meets whom. Moving colliders never meet each other or the buildings (a crowd costs nothing
// among itself); bodies meet everything; trigger volumes watch what moves.
constexpr int kBodyGroup = btBroadphaseProxy::DefaultFilter;
constexpr int kStaticGroup = btBroadphaseProxy::StaticFilter;
constexpr int kKinematicGroup = btBroadphaseProxy::KinematicFilter;
constexpr int kTriggerGroup = btBroadphaseProxy::SensorTrigger;
constexpr int kBodyMask = kBodyGroup | kStaticGroup | kKinematicGroup | kTriggerGroup;
constexpr int kStaticMask = kBodyGroup;
constexpr int kKinematicMask = kBodyGroup | kTriggerGroup;
constexpr int kTriggerMask = kBodyGroup | kKinematicGroup;
// Rays travel as bodies do, and pass through trigger volumes.
constexpr int kRayGroup = kBodyGroup;
constexpr int kRayMask = kBodyGroup | kStaticGroup | kKinematicGroup;
// A moving collider's box in the pair search is stretched ahead of it by this many of its own
// half sizes, so a walker is filed again only every few steps instead of every one (the pair
// search then finds a few more candidates, which the exact test throws out).
constexpr float kBoundsPrediction = 3.0f;
// A moving collider further than this (beyond its own size) from every body and trigger volume
// leaves the pair search until one comes near: nothing there could meet it. Wide enough that
// neither side crosses it within one step at the game's speeds.
constexpr float kWakeDistance = 3.0f;

// Bullet keeps pools of contact manifolds and pair algorithms, each filled in (and so resident)
// when the world is made: 4,096 of each by default, about 4 MB a scene. A mission has a few dozen
// pairs touching at once; past the pools Bullet takes memory from the heap as it goes.
constexpr int kContactPool = 256;

std::unique_ptr<btDefaultCollisionConfiguration> MakeCollisionConfiguration() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = kContactPool;
  info.m_defaultMaxCollisionAlgorithmPoolSize = kContactPool;
  return std::make_unique<btDefaultCollisionConfiguration>(info);
}

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

btTransform PoseOf(const Transform& t, const glm::vec3& offset) {
  const glm::quat r = t.rotation();
  return btTransform(ToBt(r), ToBt(t.position() + r * offset));
}

// What one Bullet collision object stands for.
struct Proxy {
  uint64_t serial = 0;  // new at every appearance: a collider that comes back is a new visitor
  Object* object = nullptr;
  Ref<Object> objectRef;
  bool reportable = false;  // trigger volumes report it
  LifeToken life;
  const LifeToken& lifeToken() const { return life; }
};

struct BodyEntry;

struct ColliderEntry : Proxy {
  Collider* collider = nullptr;
  glm::vec3 figures{0.0f};
  glm::vec3 offset{0.0f};  // the centre in the object's frame, scaled
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> standalone;  // null while part of a body
  BodyEntry* body = nullptr;
  size_t movingSlot = SIZE_MAX;
  bool parked = false;   // out of the Bullet world while nothing that could meet it is near
  float reach = 0.0f;    // from the object's origin to the far side of its shape
  std::vector<uint64_t> inside;  // a trigger volume's visitors at the last step, by serial, sorted
  bool warnedPose = false;
};

struct BodyEntry : Proxy {
  RigidBody* rigidBody = nullptr;
  std::vector<ColliderEntry*> parts;
  glm::vec3 scale{1.0f};
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  glm::vec3 writtenPosition{0.0f};
  glm::quat writtenRotation{1.0f, 0.0f, 0.0f, 0.0f};
  // Settings as last given to Bullet.
  float mass = 0.0f;
  bool frozen = false;
  bool gravity = false;
  bool warnedMass = false;
};

Proxy* ProxyOf(const btCollisionObject* o) { return o ? static_cast<Proxy*>(o->getUserPointer()) : nullptr; }

// A body never collides with kinematic colliders on its own children (a ring under the rig).
struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
    if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) || !(b->m_collisionFilterGroup & a->m_collisionFilterMask)) {
      return false;
    }
    if (a->m_collisionFilterGroup == kKinematicGroup) std::swap(a, b);
    if (a->m_collisionFilterGroup != kBodyGroup || b->m_collisionFilterGroup != kKinematicGroup) return true;
    const Proxy* body = ProxyOf(static_cast<const btCollisionObject*>(a->m_clientObject));
    const Proxy* part = ProxyOf(static_cast<const btCollisionObject*>(b->m_clientObject));
    if (!body || !part) return true;
    for (const Object* o = part->object->parent(); o; o = o->parent()) {
      if (o == body->object) return false;
    }
    return true;
  }
};

// Who a trigger volume found inside it at this step.
struct Visit {
  Ref<ColliderEntry> volume;
  Ref<Proxy> visitor;
};
}  // namespace

struct PhysicsWorld::Impl {
  Impl() {
    dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
    broadphase->getOverlappingPairCache()->setInternalGhostPairCallback(&ghostPairs);
    broadphase->getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
    world->setGravity(kGravity);
    // Static colliders sleep and keep the bounds they came with; everything else is awake.
    world->setForceUpdateAllAabbs(false);
    static_cast<btDbvtBroadphase*>(broadphase.get())->setVelocityPrediction(kBoundsPrediction);
  }

  ~Impl() {
    // Normally empty by now (components leave on OnDestroy); free whatever is left first.
    for (auto& [rb, b] : bodies) world->removeRigidBody(b->body.get());
    for (auto& [c, e] : colliders) {
      if (e->standalone) world->removeCollisionObject(e->standalone.get());
    }
  }

  // --- Colliders --------------------------------------------------------------------------------

  void AddCollider(Collider& c) {
    if (colliders.count(&c)) return;
    auto owned = std::make_unique<ColliderEntry>();
    ColliderEntry& e = *owned;
    e.serial = nextSerial++;
    e.object = &c.object();
    e.objectRef = Ref<Object>(e.object);
    e.collider = &c;
    colliders.emplace(&c, std::move(owned));
    BodyEntry* body = c.isTrigger ? nullptr : BodyOn(*e.object);
    if (body) {
      e.body = body;
      body->parts.push_back(&e);
      Rebuild(*body);
    } else {
      MakeStandalone(e);
    }
  }

  void RemoveCollider(Collider& c) {
    auto it = colliders.find(&c);
    if (it == colliders.end()) return;
    ColliderEntry& e = *it->second;
    if (BodyEntry* body = e.body) {
      std::erase(body->parts, &e);
      e.body = nullptr;
      Rebuild(*body);
    } else {
      DropStandalone(e);
    }
    colliders.erase(it);
  }

  void Reshape(ColliderEntry& e, const glm::vec3& scale) {
    e.figures = e.collider->Figures(scale);
    e.offset = e.collider->center * scale;
    e.shape = e.collider->MakeShape(e.figures);
    btVector3 centre;
    btScalar radius = 0.0f;
    e.shape->getBoundingSphere(centre, radius);
    e.reach = radius + centre.length() + glm::length(e.offset);
  }

  void MakeStandalone(ColliderEntry& e) {
    const Collider& c = *e.collider;
    const Transform& t = e.object->transform();
    Reshape(e, t.lossyScale());
    e.reportable = !c.isTrigger && !c.isStatic;
    e.standalone = c.isTrigger ? std::make_unique<btGhostObject>() : std::make_unique<btCollisionObject>();
    btCollisionObject& o = *e.standalone;
    o.setCollisionShape(e.shape.get());
    o.setUserPointer(static_cast<Proxy*>(&e));
    o.setWorldTransform(PoseOf(t, e.offset));
    int group = kKinematicGroup, mask = kKinematicMask;
    if (c.isTrigger) {
      group = kTriggerGroup;
      mask = kTriggerMask;
      o.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
      triggers.push_back(&e);
    } else if (c.isStatic) {
      group = kStaticGroup;
      mask = kStaticMask;
      o.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    } else {
      o.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
    }
    world->addCollisionObject(&o, group, mask);
    if (c.isStatic) {
      o.forceActivationState(ISLAND_SLEEPING);
    } else {
      o.forceActivationState(DISABLE_DEACTIVATION);
      e.movingSlot = moving.size();
      moving.push_back(&e);
    }
  }

  void DropStandalone(ColliderEntry& e) {
    if (!e.standalone) return;
    if (!e.parked) world->removeCollisionObject(e.standalone.get());
    e.parked = false;
    e.standalone.reset();
    if (e.movingSlot != SIZE_MAX) {
      moving[e.movingSlot] = moving.back();
      moving[e.movingSlot]->movingSlot = e.movingSlot;
      moving.pop_back();
      e.movingSlot = SIZE_MAX;
    }
    std::erase(triggers, &e);
    e.inside.clear();
  }

  // Moves a kinematic collider or a trigger volume to where its object is now.
  void Follow(ColliderEntry& e) {
    const Transform& t = e.object->transform();
    const glm::vec3 scale = t.lossyScale();
    const glm::vec3 figures = e.collider->Figures(scale);
    if (figures != e.figures) {
      // Bullet caches shapes in its pairs: a new shape goes in through a fresh entry.
      world->removeCollisionObject(e.standalone.get());
      Reshape(e, scale);
      e.standalone->setCollisionShape(e.shape.get());
      const bool trigger = e.collider->isTrigger;
      world->addCollisionObject(e.standalone.get(), trigger ? kTriggerGroup : kKinematicGroup,
                                trigger ? kTriggerMask : kKinematicMask);
      e.standalone->forceActivationState(DISABLE_DEACTIVATION);
    }
    e.offset = e.collider->center * scale;
    const btTransform pose = PoseOf(t, e.offset);
    if (!Finite(ToGlm(pose.getOrigin()))) {
      if (!e.warnedPose) DebugLog("physics: \"" + e.object->name() + "\" stands at a position that is not a number");
      e.warnedPose = true;
      return;
    }
    e.standalone->setWorldTransform(pose);
  }

  // --- Bodies -----------------------------------------------------------------------------------

  BodyEntry* BodyOn(const Object& o) {
    for (RigidBody* rb : o.GetComponents<RigidBody>()) {
      if (auto it = bodies.find(rb); it != bodies.end()) return it->second.get();
    }
    return nullptr;
  }

  void AddBody(RigidBody& rb) {
    if (bodies.count(&rb)) return;
    auto owned = std::make_unique<BodyEntry>();
    BodyEntry& b = *owned;
    b.serial = nextSerial++;
    b.object = &rb.object();
    b.objectRef = Ref<Object>(b.object);
    b.reportable = true;
    b.rigidBody = &rb;
    const Transform& t = b.object->transform();
    b.scale = t.lossyScale();
    // The object's own colliders leave the world as kinematic ones and become the body's shape.
    for (Collider* c : b.object->GetComponents<Collider>()) {
      auto it = colliders.find(c);
      if (it == colliders.end() || c->isTrigger || it->second->body) continue;
      DropStandalone(*it->second);
      it->second->body = &b;
      b.parts.push_back(it->second.get());
    }
    b.compound = std::make_unique<btCompoundShape>(false);
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, b.compound.get());
    info.m_startWorldTransform = btTransform(ToBt(t.rotation()), ToBt(t.position()));
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserPointer(static_cast<Proxy*>(&b));
    b.body->forceActivationState(DISABLE_DEACTIVATION);
    b.body->setLinearVelocity(ToBt(rb.velocity_));
    b.writtenPosition = t.position();
    b.writtenRotation = t.rotation();
    rb.body_ = b.body.get();
    bodies.emplace(&rb, std::move(owned));
    bodyOrder.push_back(&b);
    Rebuild(b);
  }

  void RemoveBody(RigidBody& rb) {
    auto it = bodies.find(&rb);
    if (it == bodies.end()) return;
    BodyEntry& b = *it->second;
    rb.velocity_ = ToGlm(b.body->getLinearVelocity());
    rb.body_ = nullptr;
    world->removeRigidBody(b.body.get());
    // Its colliders stay behind as kinematic ones, for as long as they are enabled.
    for (ColliderEntry* part : b.parts) {
      part->body = nullptr;
      MakeStandalone(*part);
    }
    std::erase(bodyOrder, &b);
    bodies.erase(it);
  }

  // Gives the body its shape (its parts at the object's scale) and its settings.
  void Rebuild(BodyEntry& b) {
    if (b.body->isInWorld()) world->removeRigidBody(b.body.get());
    b.scale = b.object->transform().lossyScale();
    auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.parts.size()));
    for (ColliderEntry* part : b.parts) {
      Reshape(*part, b.scale);
      btTransform local;
      local.setIdentity();
      local.setOrigin(ToBt(part->offset));
      compound->addChildShape(local, part->shape.get());
    }
    b.body->setCollisionShape(compound.get());
    b.compound = std::move(compound);
    world->addRigidBody(b.body.get(), kBodyGroup, kBodyMask);
    b.mass = -1.0f;  // settings go in afresh
    ApplySettings(b);
  }

  bool ShapeChanged(const BodyEntry& b) const {
    const glm::vec3 scale = b.object->transform().lossyScale();
    if (scale != b.scale) return true;
    for (const ColliderEntry* part : b.parts) {
      if (part->collider->Figures(scale) != part->figures || part->collider->center * scale != part->offset) {
        return true;
      }
    }
    return false;
  }

  void ApplySettings(BodyEntry& b) {
    const RigidBody& rb = *b.rigidBody;
    float mass = rb.mass;
    if (!(std::isfinite(mass) && mass > 0.0f)) {
      if (!b.warnedMass) DebugLog("physics: the body of \"" + b.object->name() + "\" has the mass " + std::to_string(mass) + "; using 1");
      b.warnedMass = true;
      mass = 1.0f;
    }
    if (mass == b.mass && rb.freezeRotation == b.frozen && rb.useGravity == b.gravity) return;
    b.mass = mass;
    b.frozen = rb.freezeRotation;
    b.gravity = rb.useGravity;
    btRigidBody& body = *b.body;
    btVector3 inertia(0.0f, 0.0f, 0.0f);
    if (!b.frozen && b.compound->getNumChildShapes() > 0) b.compound->calculateLocalInertia(mass, inertia);
    body.setMassProps(mass, inertia);
    body.updateInertiaTensor();
    body.setAngularFactor(b.frozen ? 0.0f : 1.0f);
    if (b.frozen) body.setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
    if (b.gravity) {
      body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
      body.setGravity(kGravity);
    } else {
      body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
      body.setGravity(btVector3(0.0f, 0.0f, 0.0f));
    }
  }

  // Settings, shape and placement that code may have changed since the last step.
  void PrepareBody(BodyEntry& b) {
    if (ShapeChanged(b)) {
      Rebuild(b);
    } else {
      ApplySettings(b);
    }
    const Transform& t = b.object->transform();
    const glm::vec3 p = t.position();
    const glm::quat r = t.rotation();
    if (p == b.writtenPosition && r == b.writtenRotation) return;
    if (!Finite(p)) return;
    const btTransform pose(ToBt(r), ToBt(p));
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
    b.writtenPosition = p;
    b.writtenRotation = r;
  }

  void WriteBack(BodyEntry& b) {
    Transform& t = b.object->transform();
    const btTransform& pose = b.body->getWorldTransform();
    b.rigidBody->stepFrom_ = t.position();
    t.setPosition(ToGlm(pose.getOrigin()));
    if (!b.frozen) t.setRotation(ToGlm(pose.getRotation()));
    // Read back, so that the next step sees code's moves and not rounding.
    b.writtenPosition = t.position();
    b.writtenRotation = t.rotation();
    b.rigidBody->stepTo_ = b.writtenPosition;
    b.rigidBody->stepped_ = true;
  }

  // --- Steps, triggers, rays --------------------------------------------------------------------

  // A ray about to be cast: the colliders near it must be in the world.
  struct Segment {
    btVector3 from, to;
  };

  // Brings Bullet's copies up to date with the objects. A moving collider far from every body
  // and trigger volume (and from `ray`, when one is about to be cast) is parked instead: taken
  // out of the world.
  void SyncFromObjects(const Segment* ray = nullptr) {
    for (BodyEntry* b : bodyOrder) PrepareBody(*b);
    watchers.clear();
    for (BodyEntry* b : bodyOrder) watchers.push_back(BoundsOf(*b->body));
    for (ColliderEntry* e : triggers) {
      if (e->movingSlot != SIZE_MAX) Follow(*e);
      watchers.push_back(BoundsOf(*e->standalone));
    }
    for (size_t i = 0; i < moving.size(); ++i) {
      if (i + kPrefetchAhead < moving.size()) Prefetch(moving[i + kPrefetchAhead]);
      if (i + kPrefetchAhead / 2 < moving.size()) Prefetch(moving[i + kPrefetchAhead / 2]->object);
      ColliderEntry* e = moving[i];
      const bool near = Near(*e) || (ray && NearSegment(*e, *ray));
      // One parked and out of reach stays so, trigger or not: its collider is left unread.
      if (!near && e->parked) continue;
      if (e->collider->isTrigger) continue;
      if (near) {
        if (e->parked) Unpark(*e);
        else Follow(*e);
      } else {
        world->removeCollisionObject(e->standalone.get());
        e->parked = true;
      }
    }
  }

  struct Bounds {
    btVector3 min, max;
  };
  static Bounds BoundsOf(const btCollisionObject& o) {
    Bounds b;
    o.getCollisionShape()->getAabb(o.getWorldTransform(), b.min, b.max);
    return b;
  }

  bool Near(const ColliderEntry& e) const {
    const btVector3 p = ToBt(e.object->transform().position());
    const float reach = e.reach + kWakeDistance;
    for (const Bounds& w : watchers) {
      if (p.x() > w.min.x() - reach && p.x() < w.max.x() + reach && p.y() > w.min.y() - reach &&
          p.y() < w.max.y() + reach && p.z() > w.min.z() - reach && p.z() < w.max.z() + reach) {
        return true;
      }
    }
    return false;
  }

  static bool NearSegment(const ColliderEntry& e, const Segment& ray) {
    const btVector3 p = ToBt(e.object->transform().position());
    const btVector3 d = ray.to - ray.from;
    const btScalar dd = d.length2();
    const btScalar t = dd > 0.0f ? std::clamp((p - ray.from).dot(d) / dd, btScalar(0), btScalar(1)) : 0.0f;
    const btScalar reach = e.reach + kWakeDistance;
    return (ray.from + d * t - p).length2() <= reach * reach;
  }

  void Unpark(ColliderEntry& e) {
    e.parked = false;
    const glm::vec3 scale = e.object->transform().lossyScale();
    if (e.collider->Figures(scale) != e.figures) {
      Reshape(e, scale);
      e.standalone->setCollisionShape(e.shape.get());
    }
    e.offset = e.collider->center * scale;
    const btTransform pose = PoseOf(e.object->transform(), e.offset);
    if (Finite(ToGlm(pose.getOrigin()))) e.standalone->setWorldTransform(pose);
    world->addCollisionObject(e.standalone.get(), kKinematicGroup, kKinematicMask);
    e.standalone->forceActivationState(DISABLE_DEACTIVATION);
  }

  // Whether Bullet's last narrow phase found the two overlapping.
  bool Touching(btCollisionObject& a, btCollisionObject& b) {
    btBroadphasePair* pair = world->getPairCache()->findPair(a.getBroadphaseHandle(), b.getBroadphaseHandle());
    if (!pair || !pair->m_algorithm) return false;
    manifolds.resize(0);
    pair->m_algorithm->getAllContactManifolds(manifolds);
    for (int i = 0; i < manifolds.size(); ++i) {
      const btPersistentManifold& m = *manifolds[i];
      for (int j = 0; j < m.getNumContacts(); ++j) {
        if (m.getContactPoint(j).getDistance() < 0.0f) return true;
      }
    }
    return false;
  }

  // Bullet reports no entries for ghost objects: each volume's visitors are compared with the
  // last step's, and a volume or a visitor that has just appeared starts with nobody inside.
  std::vector<Visit> FindEntries() {
    std::vector<Visit> visits;
    std::vector<std::pair<uint64_t, Proxy*>> now;
    std::vector<uint64_t> serials;
    for (ColliderEntry* volume : triggers) {
      auto* ghost = static_cast<btGhostObject*>(volume->standalone.get());
      now.clear();
      for (int i = 0; i < ghost->getNumOverlappingObjects(); ++i) {
        btCollisionObject* other = ghost->getOverlappingObject(i);
        Proxy* p = ProxyOf(other);
        if (!p || !p->reportable || p->object == volume->object) continue;
        if (Touching(*ghost, *other)) now.emplace_back(p->serial, p);
      }
      std::sort(now.begin(), now.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
      serials.clear();
      for (auto& [serial, p] : now) {
        serials.push_back(serial);
        if (!std::binary_search(volume->inside.begin(), volume->inside.end(), serial)) {
          visits.push_back(Visit{Ref<ColliderEntry>(volume), Ref<Proxy>(p)});
        }
      }
      volume->inside.swap(serials);
    }
    return visits;
  }

  std::optional<RaycastHit> Cast(const Ray& ray, float maxDistance) {
    if (!Finite(ray.origin) || !Finite(ray.direction) || glm::length(ray.direction) < 1e-6f) return std::nullopt;
    if (!(maxDistance > 0.0f)) return std::nullopt;
    const float length = std::min(maxDistance, kLongestRay);
    const btVector3 from = ToBt(ray.origin);
    const btVector3 to = ToBt(ray.origin + glm::normalize(ray.direction) * length);
    const Segment segment{from, to};
    SyncFromObjects(&segment);
    world->updateAabbs();
    btCollisionWorld::ClosestRayResultCallback result(from, to);
    result.m_collisionFilterGroup = kRayGroup;
    result.m_collisionFilterMask = kRayMask;
    // The default convex cast misses round shapes by millimetres; GJK is exact enough to aim with.
    result.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    world->rayTest(from, to, result);
    if (!result.hasHit()) return std::nullopt;
    const Proxy* p = ProxyOf(result.m_collisionObject);
    Object* o = p ? p->objectRef.get() : nullptr;
    if (!o) return std::nullopt;
    return RaycastHit{o, ToGlm(result.m_hitPointWorld), ToGlm(result.m_hitNormalWorld),
                      result.m_closestHitFraction * length};
  }

  // Declared in the order Bullet needs them built; destroyed in reverse.
  btGhostPairCallback ghostPairs;
  PairFilter filter;
  std::unique_ptr<btDefaultCollisionConfiguration> config = MakeCollisionConfiguration();
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btBroadphaseInterface> broadphase = std::make_unique<btDbvtBroadphase>();
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  std::unique_ptr<btDiscreteDynamicsWorld> world;

  std::unordered_map<const Collider*, std::unique_ptr<ColliderEntry>> colliders;
  std::unordered_map<const RigidBody*, std::unique_ptr<BodyEntry>> bodies;
  std::vector<ColliderEntry*> moving;    // kinematic colliders and trigger volumes, in no order
  std::vector<ColliderEntry*> triggers;  // in order of appearance
  std::vector<BodyEntry*> bodyOrder;     // in order of appearance
  uint64_t nextSerial = 1;
  btManifoldArray manifolds;  // scratch
  std::vector<Bounds> watchers;  // scratch: bodies and trigger volumes, as of this step
};

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(scene), impl_(std::make_unique<Impl>()) {
  scene.System<InputSystem>().AddLayer(*this);
}

// The input system dies with the scene too, at the same time: nothing to unhook.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Add(Collider& c) { impl_->AddCollider(c); }
void PhysicsWorld::Remove(Collider& c) { impl_->RemoveCollider(c); }
void PhysicsWorld::Add(RigidBody& b) { impl_->AddBody(b); }
void PhysicsWorld::Remove(RigidBody& b) { impl_->RemoveBody(b); }

void PhysicsWorld::PhysicsStep(float dt) {
  if (!(dt > 0.0f) || !std::isfinite(dt)) return;
  Impl& w = *impl_;
  w.SyncFromObjects();
  w.world->stepSimulation(dt, kMaxSubSteps, dt);
  for (BodyEntry* b : w.bodyOrder) w.WriteBack(*b);
  // A snapshot: a callback may switch off or destroy either side, or the volume itself.
  const std::vector<Visit> visits = w.FindEntries();
  for (const Visit& v : visits) {
    const ColliderEntry* volume = v.volume.get();
    const Proxy* visitor = v.visitor.get();
    if (!volume || !visitor) continue;
    Object* receiver = volume->objectRef.get();
    Object* other = visitor->objectRef.get();
    if (receiver && other) receiver->SendTriggerEnter(*other);
  }
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const Ray& ray, float maxDistance) {
  return impl_->Cast(ray, maxDistance);
}

std::optional<RaycastHit> PhysicsWorld::PickFromCamera(const Camera& camera, glm::vec2 screen, glm::vec2 screenSize) {
  if (!(screenSize.x > 0.0f && screenSize.y > 0.0f)) return std::nullopt;
  return Raycast(camera.ScreenPointToRay(screen, screenSize), camera.farClip);
}

Object* PhysicsWorld::Hit(glm::vec2 screen, const Camera** camera) {
  const Camera* main = Camera::Main(scene_);
  if (!main) return nullptr;
  auto hit = PickFromCamera(*main, screen, scene_.engine().screenSize());
  if (!hit) return nullptr;
  if (camera) *camera = main;
  return hit->object;
}

bool PhysicsWorld::Owns(const Object& object) const { return object.GetComponent<Collider>() != nullptr; }

}  // namespace engine
