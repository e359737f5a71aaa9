// Groups what a camera sees by mesh, so that every copy of a mesh goes to the GPU in one
// instanced draw call: the whole crowd of a city costs a handful of calls, not thousands.
#pragma once

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <vector>

#include "engine/render/Mesh.h"

namespace engine {

// One copy of a mesh, as the instance buffer holds it.
struct InstanceData {
  glm::mat4 model{1.0f};
  glm::vec4 colour{1.0f};
  glm::vec4 params{0.0f};  // x: 1 for emissive; y, z, w spare
};

struct InstanceBatch {
  std::shared_ptr<const Mesh> mesh;
  size_t first = 0;  // index of its first instance in instances()
  size_t count = 0;
  bool transparent = false;
};

class InstanceBatcher {
 public:
  void Clear();
  // `viewDepth` is the distance of the copy's middle along the camera's view axis, `reach` how far
  // the copy extends round its middle.
  void Add(std::shared_ptr<const Mesh> mesh, const glm::mat4& model, const glm::vec4& colour, bool emissive,
           float viewDepth, float reach = 0.0f);
  // One batch per mesh and kind: every solid batch first, its copies near to far by their far
  // side (the depth test then spares what they hide, and a slab under everything, the ground,
  // comes after what stands on it), then the see-through ones (alpha below one) with their copies
  // far to near by their middles, so that they blend over each other correctly. Equal depths keep
  // the order of Add.
  void Build();

  const std::vector<InstanceBatch>& batches() const { return batches_; }
  const std::vector<InstanceData>& instances() const { return sorted_; }
  size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    std::shared_ptr<const Mesh> mesh;  // keeps a one-off mesh alive until the frame is drawn
    InstanceData data;
    float depth;
    bool transparent;
  };
  std::vector<Entry> entries_;
  std::vector<uint32_t> order_;
  std::vector<InstanceData> sorted_;
  std::vector<InstanceBatch> batches_;
};

}  // namespace engine
