/*
 * Forwards a behaviour's calls to its scene's timers and its engine's services. Everything is
 * reached through the owning object, so none of it works before the component is attached.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace engine {

Scene& Component::scene() const { return object_->scene(); }
Engine& Component::engine() const { return object_->scene().engine(); }

// alive() comes first, so the object is not consulted once it fails.
bool Behaviour::isActiveAndEnabled() const { return alive() && object().activeInHierarchy(); }

void Behaviour::Invoke(std::string_view name, float delay, std::function<void()> call) {
  Scene& s = scene();
  // The due time is absolute: a delay of 2.5 at scene time 10 gives 12.5.
  s.timers().Schedule(*this, name, s.time() + static_cast<double>(delay), -1.0, std::move(call));
}

void Behaviour::InvokeRepeating(std::string_view name, float delay, float interval,
                                std::function<void()> call) {
  Scene& s = scene();
  // Zero, negative and NaN intervals become 0.0, so a repeating timer never passes the -1.0 that
  // Invoke uses.
  const double every = interval > 0.0f ? static_cast<double>(interval) : 0.0;
  s.timers().Schedule(*this, name, s.time() + static_cast<double>(delay), every, std::move(call));
}

void Behaviour::CancelInvoke(std::string_view name) { scene().timers().Cancel(*this, name); }
void Behaviour::CancelInvoke() { scene().timers().CancelAll(*this); }
bool Behaviour::IsInvoking(std::string_view name) const { return scene().timers().Has(*this, name); }

Time& Behaviour::time() const { return engine().time(); }
Random& Behaviour::random() const { return engine().random(); }
SceneManager& Behaviour::scenes() const { return engine().scenes(); }
ProfileStore& Behaviour::prefs() const { return engine().store(); }

}  // namespace engine
