#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

const Canvas* CanvasAbove(const Object& o) {
  for (const Object* p = &o; p; p = p->parent()) {
    if (const Canvas* c = p->GetComponent<Canvas>()) return c;
  }
  return nullptr;
}

bool HandlesPointers(const Object& o) { return o.GetComponent<Button>() || o.GetComponent<Behaviour>(); }

// The object a press on `hit` is meant for: itself or its nearest handling ancestor below the
// canvas; `hit` itself when none handles it, so that it still swallows the press.
Object* HandlerFor(Object& hit, const Object& canvasObject) {
  for (Object* o = &hit; o && o != &canvasObject; o = o->parent()) {
    if (HandlesPointers(*o)) return o;
  }
  return &hit;
}

// Widget events report the camera of the widget's canvas, however the press found it.
PointerEvent OnCanvas(const Object& target, const PointerEvent& e) {
  PointerEvent out = e;
  const Canvas* c = CanvasAbove(target);
  out.camera = c ? c->eventCamera() : nullptr;
  return out;
}

}  // namespace

UiSystem::UiSystem(Scene& scene) : scene_(scene) { scene.System<InputSystem>().AddLayer(*this); }

bool UiSystem::TakesPointers(const Object& object) {
  if (HandlesPointers(object)) return true;
  for (const Image* image : object.GetComponents<Image>()) {
    if (image->raycastTarget) return true;
  }
  return false;
}

void UiSystem::ForEachWidget(const Scene& scene, const std::function<void(RectTransform&, Canvas&)>& visit) {
  const UiSystem* ui = scene.FindSystem<UiSystem>();
  if (!ui) return;
  // Only the subtrees of the outermost active canvases hold widgets: those are walked, in scene
  // order (each canvas placed by its objects' places among their siblings, root first).
  std::vector<std::pair<std::vector<size_t>, Object*>> outermost;
  for (Canvas* canvas : ui->canvases_) {
    Object* o = &canvas->object();
    if (!o->activeInHierarchy()) continue;
    bool nested = false;
    for (const Object* p = o->parent(); p && !nested; p = p->parent()) nested = p->GetComponent<Canvas>() != nullptr;
    if (nested) continue;
    std::vector<size_t> place;
    for (const Object* x = o; x; x = x->parent()) {
      const auto& siblings = x->parent() ? x->parent()->children() : scene.roots();
      const auto at = std::find_if(siblings.begin(), siblings.end(), [x](const auto& s) { return s.get() == x; });
      place.push_back(static_cast<size_t>(at - siblings.begin()));
    }
    std::reverse(place.begin(), place.end());
    outermost.emplace_back(std::move(place), o);
  }
  std::sort(outermost.begin(), outermost.end());
  outermost.erase(std::unique(outermost.begin(), outermost.end()), outermost.end());  // two canvases, one object
  Scene::Walk walk(scene, true);
  std::vector<Object*> stack;
  for (const auto& entry : outermost) {
    stack.push_back(entry.second);
    while (!stack.empty()) {
      Object* o = stack.back();
      stack.pop_back();
      if (!o->activeInHierarchy()) continue;  // and nothing under it is
      // The canvas sits on this object or above it, so it is active too.
      if (RectTransform* rt = o->GetComponent<RectTransform>()) {
        if (Canvas* c = rt->canvas()) visit(*rt, *c);
      }
      const auto& children = o->children();
      for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(it->get());
    }
  }
}

Object* UiSystem::Hit(glm::vec2 screen, const Camera** camera) {
  Object* overlayHit = nullptr;
  const Canvas* overlayCanvas = nullptr;
  Object* worldHit = nullptr;
  const Canvas* worldCanvas = nullptr;
  const Camera* worldCamera = nullptr;
  // Finding a canvas's camera walks the scene; once per canvas is enough.
  std::vector<std::pair<const Canvas*, const Camera*>> cameras;
  ForEachWidget(scene_, [&](RectTransform& rt, Canvas& c) {
    Object& o = rt.object();
    if (&o == &c.object() || !TakesPointers(o)) return;
    if (c.overlay()) {
      if (rt.ContainsScreenPoint(screen, nullptr)) {
        overlayHit = &o;
        overlayCanvas = &c;
      }
      return;
    }
    auto known = std::find_if(cameras.begin(), cameras.end(), [&](const auto& entry) { return entry.first == &c; });
    const Camera* cam = known != cameras.end() ? known->second : cameras.emplace_back(&c, c.eventCamera()).second;
    if (cam && rt.ContainsScreenPoint(screen, cam)) {
      worldHit = &o;
      worldCanvas = &c;
      worldCamera = cam;
    }
  });
  if (overlayHit) {
    if (camera) *camera = nullptr;
    return HandlerFor(*overlayHit, overlayCanvas->object());
  }
  if (worldHit) {
    if (camera) *camera = worldCamera;
    return HandlerFor(*worldHit, worldCanvas->object());
  }
  return nullptr;
}

bool UiSystem::Owns(const Object& object) const {
  return object.GetComponent<RectTransform>() || object.GetComponent<Button>();
}

void UiSystem::Press(Object& target, const PointerEvent& e) {
  if (Button* b = target.GetComponent<Button>()) {
    if (std::find(b->holders_.begin(), b->holders_.end(), e.pointerId) == b->holders_.end()) {
      b->holders_.push_back(e.pointerId);
    }
  }
  target.SendPointerDown(OnCanvas(target, e));
}

void UiSystem::Drag(Object& target, const PointerEvent& e) { target.SendPointerDrag(OnCanvas(target, e)); }

void UiSystem::Release(Object& target, const PointerEvent& e) {
  const PointerEvent ev = OnCanvas(target, e);
  Ref<Button> button(target.GetComponent<Button>());
  bool wasHeld = false;
  if (button) {
    wasHeld = std::erase(button->holders_, e.pointerId) > 0;
  }
  target.SendPointerUp(ev);
  // The release handlers may have removed or hidden the button.
  Button* b = button.get();
  if (!b || !wasHeld || !b->object().activeInHierarchy()) return;
  // A scripted tap names the button itself, wherever its pointer stands.
  const Input::Pointer* pointer = scene_.engine().input().Find(e.pointerId);
  const bool scripted = pointer && pointer->forced;
  const RectTransform* rt = b->object().GetComponent<RectTransform>();
  if (scripted || (rt && rt->ContainsScreenPoint(ev.position, ev.camera))) b->Click();
}

}  // namespace engine
