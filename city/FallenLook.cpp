#include "city/FallenLook.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"

namespace {
constexpr const char* kDeadTag = "Die_Citizen";
constexpr float kGrey = 0.62f;
constexpr float kPulsePerSecond = 4.0f;
constexpr float kPulseDepth = 0.18f;

void Collect(engine::Object& o, const engine::Object* skip, std::vector<engine::MeshRenderer*>& out) {
  if (&o == skip) return;
  if (auto* r = o.GetComponent<engine::MeshRenderer>()) out.push_back(r);
  for (const auto& c : o.children()) Collect(*c, skip, out);
}
}  // namespace

void FallenLook::Start() {
  Collect(object(), Marker, parts_);
  for (auto* r : parts_) colours_.push_back(r->colour);
  Show(object().CompareTag(kDeadTag));
}

void FallenLook::Show(bool fallen) {
  fallen_ = fallen;
  for (size_t i = 0; i < parts_.size(); ++i) {
    const glm::vec4 c = colours_[i];
    const float l = (c.r + c.g + c.b) / 3.0f * kGrey + 0.15f;
    parts_[i]->colour = fallen ? glm::vec4(l, l, l, c.a) : c;
  }
  if (Marker) Marker->SetActive(fallen);
}

void FallenLook::Update() {
  const bool fallen = object().CompareTag(kDeadTag);
  if (fallen != fallen_) Show(fallen);
  if (fallen_ && Marker) {
    pulse_ += time().deltaTime() * kPulsePerSecond;
    Marker->transform().setLocalScale(glm::vec3(1.0f + kPulseDepth * std::sin(pulse_)));
  }
}
