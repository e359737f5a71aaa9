#include "engine/render/InstanceBatcher.h"

#include <algorithm>
#include <numeric>

namespace engine {
namespace {
// Anything this close to opaque draws with the solid pass.
constexpr float kOpaqueAlpha = 0.999f;
}  // namespace

void InstanceBatcher::Clear() {
  entries_.clear();
  sorted_.clear();
  batches_.clear();
}

void InstanceBatcher::Add(std::shared_ptr<const Mesh> mesh, const glm::mat4& model, const glm::vec4& colour,
                          bool emissive, float viewDepth, float reach) {
  if (!mesh || mesh->indices().empty()) return;
  const bool transparent = colour.a < kOpaqueAlpha;
  entries_.push_back(Entry{std::move(mesh), InstanceData{model, colour, {emissive ? 1.0f : 0.0f, 0, 0, 0}},
                           transparent ? viewDepth : viewDepth + reach, transparent});
}

void InstanceBatcher::Build() {
  order_.resize(entries_.size());
  std::iota(order_.begin(), order_.end(), 0u);
  std::sort(order_.begin(), order_.end(), [&](uint32_t a, uint32_t b) {
    const Entry& x = entries_[a];
    const Entry& y = entries_[b];
    if (x.transparent != y.transparent) return !x.transparent;
    if (x.mesh->id() != y.mesh->id()) return x.mesh->id() < y.mesh->id();
    // Solid copies near to far, so that the depth test spares the pixels they hide; see-through
    // ones far to near, so that they blend over each other.
    if (x.depth != y.depth) return x.transparent ? x.depth > y.depth : x.depth < y.depth;
    return a < b;  // scene order within a batch, so a frame draws the same way every time
  });
  sorted_.clear();
  sorted_.reserve(entries_.size());
  batches_.clear();
  for (uint32_t i : order_) {
    const Entry& e = entries_[i];
    if (batches_.empty() || batches_.back().mesh != e.mesh || batches_.back().transparent != e.transparent) {
      batches_.push_back(InstanceBatch{e.mesh, sorted_.size(), 0, e.transparent});
    }
    ++batches_.back().count;
    sorted_.push_back(e.data);
  }
}

}  // namespace engine
