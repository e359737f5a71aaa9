// The physics world's cost: a tap's ray pick in a crowded street, and one fixed step of a crowd of
// walking people with a few trigger volumes (bomb blasts, a dog's skill) among them.
//
//   bench_physics --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "support/Harness.h"

namespace {

constexpr float kSpacing = 3.0f;  // metres between people
constexpr int kTriggers = 4;

// People on a square grid around the origin, with the ground under them and the rig above.
std::vector<engine::Object*> BuildStreet(engine::Scene& s, int people, bool staticPeople) {
  engine::Object& ground = s.CreateObject("Ground");
  ground.transform().setPosition({0.0f, -0.5f, 0.0f});
  auto& box = ground.AddComponent<engine::BoxCollider>();
  box.size = {400.0f, 1.0f, 400.0f};
  box.isStatic = true;

  engine::Object& rig = s.CreateObject("Rig");
  rig.transform().setPosition({0.0f, 1.0f, 0.0f});
  rig.AddComponent<engine::SphereCollider>();
  rig.AddComponent<engine::RigidBody>();

  engine::Object& cam = s.CreateObject("Camera");
  cam.transform().setPosition({0.0f, 25.0f, -25.0f});
  cam.transform().LookAt({0.0f, 0.0f, 0.0f});
  cam.AddComponent<engine::Camera>();

  std::vector<engine::Object*> out;
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(people))));
  for (int i = 0; i < people; ++i) {
    engine::Object& o = s.CreateObject("Citizen");
    o.transform().setPosition({(i % side - side / 2) * kSpacing, 0.9f, (i / side - side / 2) * kSpacing});
    auto& capsule = o.AddComponent<engine::CapsuleCollider>();
    capsule.radius = 0.8f;  // generous, for fingers
    capsule.height = 1.8f;
    capsule.isStatic = staticPeople;
    out.push_back(&o);
  }
  for (int i = 0; i < kTriggers; ++i) {
    engine::Object& blast = s.CreateObject("Blast");
    blast.transform().setPosition({(i - kTriggers / 2) * 7.0f, 0.5f, 2.0f});
    auto& sphere = blast.AddComponent<engine::SphereCollider>();
    sphere.radius = 5.0f;
    sphere.isTrigger = true;
  }
  return out;
}

// One pick through the middle of the screen, which lands on someone in the crowd.
void BM_RayPick(benchmark::State& state) {
  const int people = static_cast<int>(state.range(0));
  const bool staticPeople = state.range(1) != 0;
  testing_support::Harness h;
  h.Load([&](engine::Scene& s) { BuildStreet(s, people, staticPeople); });
  h.Frames(1);
  auto& world = h.scene().System<engine::PhysicsWorld>();
  const engine::Camera& camera = *engine::Camera::Main(h.scene());
  const glm::vec2 size = h.engine.screenSize();
  for (auto _ : state) {
    auto hit = world.PickFromCamera(camera, size * 0.5f, size);
    benchmark::DoNotOptimize(hit);
  }
  state.SetLabel(staticPeople ? "static colliders" : "kinematic colliders");
}
BENCHMARK(BM_RayPick)->Args({2000, 0})->Args({2000, 1})->Unit(benchmark::kMicrosecond);

// One fixed step while every person walks a little, as the navigation moves them.
void BM_PhysicsStep(benchmark::State& state) {
  const int people = static_cast<int>(state.range(0));
  testing_support::Harness h;
  std::vector<engine::Object*> crowd;
  h.Load([&](engine::Scene& s) { crowd = BuildStreet(s, people, false); });
  h.Frames(1);
  auto& world = h.scene().System<engine::PhysicsWorld>();
  float phase = 0.0f;
  for (auto _ : state) {
    phase += 0.05f;
    const glm::vec3 stride(0.03f * std::cos(phase), 0.0f, 0.03f * std::sin(phase));
    for (engine::Object* o : crowd) o->transform().setPosition(o->transform().position() + stride);
    world.PhysicsStep(engine::Time::kFixedDeltaTime);
  }
  state.counters["colliders"] = static_cast<double>(people);
}
BENCHMARK(BM_PhysicsStep)->Arg(60)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
