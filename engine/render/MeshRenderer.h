// Draws a mesh at its object's placement in one flat colour. Many renderers share one mesh, and
// the renderer draws all of a mesh's copies in a single instanced call.
#pragma once

#include <glm/vec4.hpp>
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshRenderer : public Cloneable<MeshRenderer> {
 public:
  MeshRenderer() = default;
  MeshRenderer(std::shared_ptr<const Mesh> shape, glm::vec4 rgba, bool glows = false)
      : mesh(std::move(shape)), colour(rgba), emissive(glows) {}

  std::shared_ptr<const Mesh> mesh;
  // RGBA in [0, 1]; an alpha below 1 draws see-through, after everything solid.
  glm::vec4 colour{1.0f, 1.0f, 1.0f, 1.0f};
  // Lit from within (a window at night, a lamp, a marker): full colour, no shading.
  bool emissive = false;
  // Hidden without deactivating the object (its behaviours keep running).
  bool visible = true;
};

}  // namespace engine
