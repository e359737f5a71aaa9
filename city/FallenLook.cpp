/*
 * Paints a citizen's mesh parts and drives its marker and sight mark from its tag and name. Start
 * saves the parts' living colours before its first Show, which may paint over them. Update then
 * compares the tag with the look last shown, repaints on a change, and passes the outcome to the
 * KeepInSight component if there is one.
 */
#include "city/FallenLook.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sight.h"
#include "state/DataCenter.h"
#include "state/FindTarget.h"
#include "state/Tags.h"

namespace {
constexpr float kGrey = 0.62f;
constexpr float kPulsePerSecond = 4.0f;
constexpr float kPulseDepth = 0.18f;
// The badges at the screen's edge: the goals' colours of the HUD.
constexpr glm::vec4 kFallenColour{0.25f, 0.75f, 0.35f, 1};
constexpr glm::vec4 kTargetColour{0.2f, 0.5f, 0.95f, 1};

void Collect(engine::Object& o, const engine::Object* skip, std::vector<engine::MeshRenderer*>& out) {
  if (&o == skip) return;
  if (auto* r = o.GetComponent<engine::MeshRenderer>()) out.push_back(r);
  for (const auto& c : o.children()) Collect(*c, skip, out);
}

bool Within(const engine::Object* o, const engine::Object& root) {
  for (; o; o = o->parent()) {
    if (o == &root) return true;
  }
  return false;
}
}  // namespace

bool FallenLook::LooksLikeTarget(const std::string& citizenName) {
  const std::string& shown = DataCenter.FindCitizenName;
  if (shown.empty() || DataCenter.FindCitizenCount <= 0) return false;
  return NamedLikeTarget(citizenName, shown);
}

void FallenLook::Start() {
  // A citizen copied from a template still names the template's marker: take its own.
  if (Marker && !Within(Marker, object())) {
    engine::Object* own = nullptr;
    for (const auto& c : object().children()) {
      if (c->name() == Marker->name()) own = c.get();
    }
    // With no direct child of that name this is null, and the citizen goes without a marker rather
    // than switching the template's.
    Marker = own;
  }
  sight_ = object().GetComponent<engine::KeepInSight>();
  // Null matches no mark, so the first Update writes it even if the flags already agree.
  sightWritten_ = nullptr;
  // The marker's subtree is left out so that it keeps its own colour when the body turns grey.
  Collect(object(), Marker, parts_);
  for (auto* r : parts_) colours_.push_back(r->colour);
  Show(object().CompareTag(tags::kFallenCitizen));
}

void FallenLook::Show(bool fallen) {
  fallen_ = fallen;
  for (size_t i = 0; i < parts_.size(); ++i) {
    const glm::vec4 c = colours_[i];
    // The channels' average is squeezed into 0.15 to 0.77: white gives 0.62 + 0.15 = 0.77, black
    // 0.15.
    const float l = (c.r + c.g + c.b) / 3.0f * kGrey + 0.15f;
    parts_[i]->colour = fallen ? glm::vec4(l, l, l, c.a) : c;
  }
  if (Marker) Marker->SetActive(fallen);
}

void FallenLook::Update() {
  const bool fallen = object().CompareTag(tags::kFallenCitizen);
  if (fallen != fallen_) Show(fallen);
  if (fallen_ && Marker) {
    pulse_ += time().deltaTime() * kPulsePerSecond;
    // The scale swings between 0.82 and 1.18, one full pulse taking 2π / 4, about 1.6 seconds.
    Marker->transform().setLocalScale(glm::vec3(1.0f + kPulseDepth * std::sin(pulse_)));
  }
  if (sight_) {
    // Death outranks the search: a fallen citizen with the target's looks gets the heart, not the
    // star.
    const bool target = !fallen_ && LooksLikeTarget(object().name());
    const bool on = fallen_ || target;
    if (sightWritten_ == sight_ && sightOn_ == on && sightFallen_ == fallen_) return;
    sightWritten_ = sight_;
    sightOn_ = on;
    sightFallen_ = fallen_;
    sight_->on = on;
    sight_->colour = fallen_ ? kFallenColour : kTargetColour;
    sight_->picture = fallen_ ? "Heart" : "Star";
    sight_->badgeGroup = fallen_ ? "" : "Target";
  }
}
