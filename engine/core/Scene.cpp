/*
 * Runs one scene: owns the object tree through roots_ and each object's children_, and drives its
 * behaviours through flat lists of raw pointers beside that tree. GoLive wakes the objects, Awoken
 * queues behaviours in pendingStart_, and RunStarts sets started_, without which RunFixedUpdates
 * and RunUpdates pass a behaviour over. Removal during a frame only marks or queues: Unregister
 * nulls list slots and Destroy fills destroyQueue_. FlushDestroys then frees objects and closes
 * the gaps, and must run when no Walk is alive.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Assert.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefetch.h"

namespace engine {

Scene::Scene(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {}

// OnDestroy runs for the whole tree before any object is freed, so a callback can still reach
// memory elsewhere in the scene. The behaviour lists hold raw pointers and are emptied before
// roots_ frees what they point to; the systems go after the objects.
Scene::~Scene() {
  ENGINE_ASSERT(!walking(), "a scene was dropped from inside one of its own callbacks; load scenes with "
                            "LoadScene, which switches at the start of the next frame");
  tearingDown_ = true;
  timers_.Clear();
  ForEachObject([](Object& o) {
    for (auto& c : o.components_) {
      if (c->alive()) c->OnDestroy();
      c->alive_ = false;
      c->life_.expire();
    }
    o.life_.expire();
  });
  updates_.clear();
  fixedUpdates_.clear();
  pendingStart_.clear();
  roots_.clear();
  systems_.clear();
}

Object& Scene::CreateObject(std::string name, Object* parent) {
  auto owned = std::make_unique<Object>(*this, std::move(name));
  Object& o = *owned;
  o.parent_ = parent;
  // A child takes its parent's state, so one created under an inactive parent starts inactive.
  o.activeInHierarchy_ = parent ? parent->activeInHierarchy_ : true;
  (parent ? parent->children_ : roots_).push_back(std::move(owned));
  return o;
}

Object& Scene::Instantiate(const Object& original, Object* parent) {
  // The copy is built inactive, so that no callback sees it half made; activating it at the end
  // runs Awake and OnEnable in scene order as for any object.
  Object& root = CreateObject(std::string(original.name()) + std::string(kCloneSuffix), parent);
  root.activeInHierarchy_ = false;
  if (parent) {
    root.transform().setLocalPosition(original.transform().localPosition());
    root.transform().setLocalRotation(original.transform().localRotation());
    root.transform().setLocalScale(original.transform().localScale());
  } else {
    root.transform().setLocalPosition(original.transform().position());
    root.transform().setLocalRotation(original.transform().rotation());
    root.transform().setLocalScale(original.transform().lossyScale());
  }
  // Two passes: the whole tree of copies exists before the first component is cloned onto it.
  std::vector<std::pair<const Object*, Object*>> made;  // in scene order
  auto copyInto = [&](auto& self, const Object& from, Object& to) -> void {
    to.setTag(from.tag());
    // The copy keeps the original's own switch, while the hierarchy flag stays false until
    // RefreshActiveInHierarchy works it out for the finished tree.
    to.activeSelf_ = from.activeSelf();
    to.activeInHierarchy_ = false;
    made.emplace_back(&from, &to);
    for (const auto& child : from.children()) {
      Object& c = CreateObject(child->name(), &to);
      c.transform().setLocalPosition(child->transform().localPosition());
      c.transform().setLocalRotation(child->transform().localRotation());
      c.transform().setLocalScale(child->transform().localScale());
      self(self, *child, c);
    }
  };
  copyInto(copyInto, original, root);
  for (auto& [from, to] : made) {
    for (const auto& comp : from->components()) {
      if (!comp->alive()) continue;
      if (auto clone = comp->Clone()) to->Attach(std::move(clone));
    }
  }
  root.RefreshActiveInHierarchy(parent ? parent->activeInHierarchy() : true);
  return root;
}

// The pending flag keeps an object from being queued twice, and FlushDestroys reads it to find
// queued ancestors.
void Scene::Destroy(Object& object) {
  if (object.destroyPending_) return;
  object.destroyPending_ = true;
  destroyQueue_.emplace_back(&object);
}

Object* Scene::Find(std::string_view name) const {
  Object* found = nullptr;
  // The visit cannot stop early, so the test on found keeps the first match while the rest of the
  // tree goes by.
  ForEachObject([&](Object& o) {
    if (!found && o.activeInHierarchy() && o.name() == name) found = &o;
  });
  return found;
}

// An explicit stack, filled in reverse so that the first child is popped first: roots A and B,
// with A1 and A2 under A, come out as A, A1, A2, B. Children are read after the visit, so those
// the visitor adds to the current object are visited too; new roots are not.
void Scene::ForEachObject(const std::function<void(Object&)>& visit) const {
  Walk walk(*this, true);
  std::vector<Object*> stack;
  for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(it->get());
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    visit(*o);
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(it->get());
  }
}

void Scene::AddSystem(std::unique_ptr<SceneSystem> system) {
  systems_.push_back(std::move(system));
  // Stable, so systems of equal order keep the order in which they were added.
  std::stable_sort(systems_.begin(), systems_.end(),
                   [](const auto& a, const auto& b) { return a->order() < b->order(); });
}

namespace {
// Takes `b` out of `list` (its slot goes null until the list is compacted); true if it was there.
bool Unlist(std::vector<Behaviour*>& list, int& index, const Behaviour& b) {
  // The slot must still hold this very behaviour, which makes a second call, or one with index -1,
  // a no-op.
  const bool listed = index >= 0 && static_cast<size_t>(index) < list.size() && list[static_cast<size_t>(index)] == &b;
  // Erasing would shift later entries under a pass that is running by index.
  if (listed) list[static_cast<size_t>(index)] = nullptr;
  index = -1;
  return listed;
}

// Asks early for the behaviour `ahead` steps on and for the object of the one half as far.
void PrefetchAhead(const std::vector<Behaviour*>& list, size_t i, size_t n) {
  // Two stages, because finding the object means reading the behaviour first. Were kPrefetchAhead
  // 8, step 0 would ask for behaviour 8, step 4 would read it to ask for its object, and step 8
  // would run it.
  if (i + kPrefetchAhead < n && list[i + kPrefetchAhead]) Prefetch(list[i + kPrefetchAhead]);
  if (i + kPrefetchAhead / 2 < n && list[i + kPrefetchAhead / 2]) Prefetch(&list[i + kPrefetchAhead / 2]->object());
}

// Slides the survivors down in place and rewrites their stored indices: [A, null, B] becomes [A,
// B], and B's index goes from 2 to 1. Order is kept.
void CompactList(std::vector<Behaviour*>& list, int Behaviour::*index) {
  size_t out = 0;
  for (Behaviour* b : list) {
    if (!b) continue;
    b->*index = static_cast<int>(out);
    list[out++] = b;
  }
  list.resize(out);
}
}  // namespace

void Scene::Register(Behaviour& b) {
  b.updateIndex_ = b.hasUpdate_ ? static_cast<int>(updates_.size()) : -1;
  if (b.hasUpdate_) updates_.push_back(&b);
  b.fixedIndex_ = b.hasFixedUpdate_ ? static_cast<int>(fixedUpdates_.size()) : -1;
  if (b.hasFixedUpdate_) fixedUpdates_.push_back(&b);
  b.registered_ = true;
  ++behaviourCount_;
}

void Scene::Unregister(Behaviour& b) {
  if (Unlist(updates_, b.updateIndex_, b)) behavioursHaveHoles_ = true;
  if (Unlist(fixedUpdates_, b.fixedIndex_, b)) behavioursHaveHoles_ = true;
  // Guarded so that a repeated call does not lower the count twice.
  if (b.registered_) --behaviourCount_;
  b.registered_ = false;
  std::erase(pendingStart_, &b);
}

void Scene::GoLive() {
  if (live_) return;
  live_ = true;
  Walk walk(*this, false);
  std::vector<Ref<Object>> order;
  // A snapshot of weak references, since the callbacks below may create or drop objects. The tree
  // walk is over by then, so walkingObjects() is false while walking() stays true.
  ForEachObject([&](Object& o) { order.emplace_back(&o); });
  for (auto& ref : order) {
    Object* o = ref.get();
    if (!o || !o->activeInHierarchy()) continue;
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      if (c.alive()) o->ActivateComponents(c);
      // A callback may have deactivated its own object; its remaining components are then left
      // asleep.
      if (!o->activeInHierarchy()) break;
    }
  }
}

void Scene::RunStarts() {
  Walk walk(*this, false);
  // Index loop: a Start may wake further behaviours, which then start in this same pass.
  std::vector<Behaviour*> waiting;  // awake but inactive: they start once activated
  for (size_t i = 0; i < pendingStart_.size(); ++i) {
    Behaviour* b = pendingStart_[i];
    if (!b || !b->alive()) continue;
    if (!b->object().activeInHierarchy()) {
      waiting.push_back(b);
      continue;
    }
    b->started_ = true;
    b->Start();
  }
  // A later Start may have ended a behaviour already set aside here, and Unregister erases from
  // pendingStart_ only, not from this local list.
  std::erase_if(waiting, [](Behaviour* b) { return !b->alive(); });
  pendingStart_ = std::move(waiting);
}

void Scene::RunFixedUpdates() {
  Walk walk(*this, false);
  // The count is fixed up front: behaviours registered during the pass wait for the next one.
  // Access is by index because such a registration may reallocate the list.
  const size_t n = fixedUpdates_.size();
  for (size_t i = 0; i < n; ++i) {
    PrefetchAhead(fixedUpdates_, i, n);
    Behaviour* b = fixedUpdates_[i];
    if (b && b->started_ && b->object().activeInHierarchy()) b->FixedUpdate();
  }
}

void Scene::RunUpdates() {
  Walk walk(*this, false);
  const size_t n = updates_.size();
  for (size_t i = 0; i < n; ++i) {
    PrefetchAhead(updates_, i, n);
    Behaviour* b = updates_[i];
    // An inactive behaviour keeps its slot, and so its place in the order, for when it is active
    // again.
    if (b && b->started_ && b->object().activeInHierarchy()) b->Update();
  }
}

void Scene::FlushDestroys() {
  ENGINE_ASSERT(!walking(), "FlushDestroys frees objects; it runs at the end of the frame. Call Destroy, "
                            "which queues the object until then");
  // Destroys queued by OnDestroy callbacks are flushed in the same pass. A queued object whose
  // ancestor is queued too goes with the ancestor; one already gone reads as null.
  for (size_t i = 0; i < destroyQueue_.size(); ++i) {
    Object* o = destroyQueue_[i].get();
    if (!o) continue;
    bool ancestorQueued = false;
    for (Object* a = o->parent_; a && !ancestorQueued; a = a->parent_) ancestorQueued = a->destroyPending_;
    if (ancestorQueued) continue;
    // Children before parents, each subtree in order: a parent's OnDestroy still finds itself
    // whole, and its children have said goodbye first.
    std::vector<std::pair<Object*, size_t>> stack{{o, 0}};
    while (!stack.empty()) {
      auto& [s, next] = stack.back();
      if (next < s->children_.size()) {
        // The index must advance before the emplace_back below, which may reallocate the stack and
        // leave s and next dangling.
        Object* child = s->children_[next++].get();
        stack.emplace_back(child, 0);
        continue;
      }
      for (auto& c : s->components_) s->RemoveComponent(*c);
      s->life_.expire();
      stack.pop_back();
    }
    auto& list = o->parent_ ? o->parent_->children_ : roots_;
    // Frees the whole subtree at once through its owning pointers, after every object in it has
    // expired its references.
    std::erase_if(list, [o](const std::unique_ptr<Object>& p) { return p.get() == o; });
  }
  destroyQueue_.clear();
  // Comes after the destroys, whose callbacks may remove components from surviving objects;
  // objects freed above read as null here.
  for (const Ref<Object>& ref : objectsWithRemovedComponents_) {
    if (Object* o = ref.get()) o->CollectGarbage();
  }
  objectsWithRemovedComponents_.clear();
  if (behavioursHaveHoles_) Compact();
}

// Moves entries to new indices, so no pass over either list may be under way; a running one would
// skip behaviours.
void Scene::Compact() {
  CompactList(updates_, &Behaviour::updateIndex_);
  CompactList(fixedUpdates_, &Behaviour::fixedIndex_);
  behavioursHaveHoles_ = false;
}

}  // namespace engine
