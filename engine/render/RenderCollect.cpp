#include "engine/render/RendererImpl.h"

namespace engine {
namespace {
// Shadows sit this far over the ground, with a polygon offset, so they never flicker into it.
constexpr float kShadowLift = 0.03f;

// The fade of a see-through solid eases in quickly (the thing behind shows at once) and out
// slowly (the solid does not flicker back while a walker grazes its edge).
constexpr float kFadeInPerFrame = 0.34f;
constexpr float kFadeOutPerFrame = 0.1f;
// The line of sight ends this short of the thing itself, so that the wall it stands against does
// not count as in the way; and a solid counts as in the way a little before the line meets it.
constexpr float kSightEnd = 0.97f;
constexpr float kSightMargin = 0.4f;

// Whether the segment from a to b (in the box's space) passes through the box before `end`.
bool SegmentHits(glm::vec3 a, glm::vec3 b, glm::vec3 lo, glm::vec3 hi, float end) {
  float enter = 0.0f, leave = end;
  const glm::vec3 d = b - a;
  for (int i = 0; i < 3; ++i) {
    if (std::abs(d[i]) < 1e-6f) {
      if (a[i] < lo[i] || a[i] > hi[i]) return false;
      continue;
    }
    float t0 = (lo[i] - a[i]) / d[i], t1 = (hi[i] - a[i]) / d[i];
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    if (enter > leave) return false;
  }
  return true;
}

float MaxScale(const glm::mat4& m) {
  return std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
}
}  // namespace

Renderer::Impl::Part Renderer::Impl::PartOf(const Component& c) {
  // Each kind of component is sorted once: this runs for every component of the scene each frame.
  const std::type_info* type = &typeid(c);
  if (auto it = parts.find(type); it != parts.end()) return it->second;
  Part part = Part::None;
  if (dynamic_cast<const MeshRenderer*>(&c)) part = Part::Mesh;
  else if (dynamic_cast<const SeeThrough*>(&c)) part = Part::Blocker;
  else if (dynamic_cast<const KeepInSight*>(&c)) part = Part::Sight;
  else if (dynamic_cast<const BlobShadow*>(&c)) part = Part::Shadow;
  else if (dynamic_cast<const Camera*>(&c)) part = Part::Camera;
  else if (dynamic_cast<const RigidBody*>(&c)) part = Part::Body;
  else if (dynamic_cast<const DrawnWith*>(&c)) part = Part::DrawnWith;
  else if (dynamic_cast<const RectTransform*>(&c)) part = Part::Widget;
  else if (dynamic_cast<const Canvas*>(&c)) part = Part::Canvas;
  else if (dynamic_cast<const TextMesh*>(&c)) part = Part::Text;
  else if (dynamic_cast<const BadgeKeepOut*>(&c)) part = Part::KeepOut;
  parts.emplace(type, part);
  return part;
}

void Renderer::Impl::Collect(Scene& scene) {
  items.clear();
  shadows.clear();
  cameras.clear();
  blockers.clear();
  sights.clear();
  widgets.clear();
  texts.clear();
  keepOut.clear();
  keepOutBoxes.clear();
  const float blend = scene.engine().time().physicsBlend();
  // One walk down the tree, each object's placement from its parent's: no object is placed twice,
  // and everything a frame draws is gathered here (widgets and 3D text too).
  std::vector<WalkFrame>& stack = walkStack;
  stack.clear();
  for (auto it = scene.roots().rbegin(); it != scene.roots().rend(); ++it)
    stack.push_back({it->get(), glm::mat4(1.0f), glm::vec3(0.0f), -1, nullptr});
  std::vector<std::pair<Component*, Part>>& found = walkParts;
  while (!stack.empty()) {
    WalkFrame f = stack.back();
    stack.pop_back();
    Object& o = *f.object;
    if (!o.activeSelf()) continue;
    const Transform& t = o.transform();
    glm::mat4 model =
        glm::scale(glm::translate(f.parent, t.localPosition()) * glm::mat4_cast(t.localRotation()), t.localScale());
    found.clear();
    // A moving body is drawn between its last two steps; what is drawn with it follows.
    const RigidBody* body = nullptr;
    const DrawnWith* with = nullptr;
    for (const auto& c : o.components()) {
      if (!c->alive()) continue;
      const Part part = PartOf(*c);
      if (part == Part::None) continue;
      found.emplace_back(c.get(), part);
      if (part == Part::Body && !body) body = static_cast<const RigidBody*>(c.get());
      if (part == Part::DrawnWith && !with) with = static_cast<const DrawnWith*>(c.get());
    }
    if (!body && with) body = with->body.get();
    if (body && body->object().activeInHierarchy()) {
      const glm::vec3 shift = body->DrawnPosition(blend) - body->object().transform().position();
      model = glm::translate(glm::mat4(1.0f), shift - f.shift) * model;
      f.shift = shift;
    }
    RectTransform* widget = nullptr;
    Canvas* canvasHere = nullptr;
    const TextMesh* text = nullptr;
    const BadgeKeepOut* keep = nullptr;
    for (const auto& [c, part] : found) {
      switch (part) {
        case Part::Mesh: {
          const auto* mr = static_cast<const MeshRenderer*>(c);
          if (!mr->visible || !mr->mesh || mr->colour.a <= 0.0f) break;
          items.push_back(
              WorldItem{mr, model, glm::vec3(model[3]), mr->mesh->boundingRadius() * MaxScale(model), f.blocker});
          break;
        }
        case Part::Blocker: {
          const auto* see = static_cast<const SeeThrough*>(c);
          const glm::mat4 box = glm::scale(glm::translate(model, see->centre), see->size);
          const float radius =
              0.5f * std::sqrt(glm::dot(glm::vec3(box[0]), glm::vec3(box[0])) + glm::dot(glm::vec3(box[1]), glm::vec3(box[1])) +
                               glm::dot(glm::vec3(box[2]), glm::vec3(box[2])));
          blockers.push_back({see, glm::inverse(box), glm::vec3(box[3]), radius});
          f.blocker = static_cast<int>(blockers.size()) - 1;
          break;
        }
        case Part::Sight: {
          const auto* mark = static_cast<const KeepInSight*>(c);
          if (mark->on) sights.push_back(SightMarkOf(o, *mark, glm::vec3(model[3]) + glm::vec3(0, mark->height, 0)));
          break;
        }
        case Part::Shadow: {
          const auto* blob = static_cast<const BlobShadow*>(c);
          const float height = model[3].y - blob->groundHeight;
          const float fade = std::clamp(1.0f - height / BlobShadow::kFadeHeight, 0.0f, 1.0f);
          if (fade > 0.0f && blob->radius > 0.0f && blob->opacity > 0.0f) {
            shadows.push_back({glm::vec4(model[3].x, blob->groundHeight + kShadowLift, model[3].z, blob->radius),
                               glm::vec4(std::min(blob->opacity, 1.0f) * fade, 0, 0, 0)});
          }
          break;
        }
        case Part::Camera:
          cameras.push_back({static_cast<Camera*>(c), f.shift});
          break;
        case Part::Widget:
          if (!widget) widget = static_cast<RectTransform*>(c);
          break;
        case Part::Canvas:
          if (!canvasHere) canvasHere = static_cast<Canvas*>(c);
          break;
        case Part::Text:
          if (!text) text = static_cast<const TextMesh*>(c);
          break;
        case Part::KeepOut:
          if (!keep) keep = static_cast<const BadgeKeepOut*>(c);
          break;
        default:
          break;
      }
    }
    if (canvasHere) f.canvas = canvasHere;
    if (widget && f.canvas) widgets.push_back({widget, f.canvas});
    if (text && !text->text().empty()) texts.push_back({text, model});
    if (keep) {
      if (widget) {
        if (f.canvas) keepOut.push_back(widget->screenRect());
      } else {
        keepOutBoxes.push_back(glm::scale(glm::translate(model, keep->centre), keep->size));
      }
    }
    for (auto it = o.children().rbegin(); it != o.children().rend(); ++it)
      stack.push_back({it->get(), model, f.shift, f.blocker, f.canvas});
  }
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](const DrawnCamera& a, const DrawnCamera& b) { return a.camera->depth < b.camera->depth; });
}

void Renderer::Impl::UpdateFades(const Frustum& frustum, glm::vec3 eye) {
  blocked.assign(blockers.size(), 0);
  // A solid can stand in the way of a point in the view only where the view is: the line from the
  // eye to it lies wholly inside.
  inView.clear();
  for (size_t i = 0; i < blockers.size(); ++i) {
    const Blocker& b = blockers[i];
    if (!frustum.MayContain(b.centre, b.radius)) continue;
    Near n;
    n.index = i;
    n.eye = glm::vec3(b.toLocal * glm::vec4(eye, 1.0f));
    // The margin in the box's own units: the box is the unit cube there.
    for (int r = 0; r < 3; ++r)
      n.margin[r] = kSightMargin * glm::length(glm::vec3(b.toLocal[0][r], b.toLocal[1][r], b.toLocal[2][r]));
    inView.push_back(n);
  }
  for (const SightMark& s : sights) {
    if (!frustum.MayContain(s.at, 0.0f)) continue;
    for (const Near& n : inView) {
      if (blocked[n.index]) continue;
      const glm::vec3 z = glm::vec3(blockers[n.index].toLocal * glm::vec4(s.at, 1.0f));
      if (SegmentHits(n.eye, z, glm::vec3(-0.5f) - n.margin, glm::vec3(0.5f) + n.margin, kSightEnd)) blocked[n.index] = 1;
    }
  }
  for (size_t i = 0; i < blockers.size(); ++i) {
    float& fade = blockers[i].mark->fade;
    fade = blocked[i] ? std::min(1.0f, fade + kFadeInPerFrame) : std::max(0.0f, fade - kFadeOutPerFrame);
  }
}

}  // namespace engine
