/*
 * Draws the gathered meshes in instanced batches, once for each camera. BatchMeshes culls the
 * items, settles their colour and level of detail, and streams all instances into one buffer.
 * DrawOpaque and DrawTransparent then take their share of the same batches and pass each to
 * DrawBatch, which uploads a mesh when it is first drawn. DrawTransparent leans on the uniforms,
 * depth test and winding that DrawOpaque set, so it must come later in the same camera's pass.
 * Uploads are cached by mesh id until SweepMeshes finds their source gone.
 */
#include "engine/render/RendererImpl.h"

namespace engine {

draw::GpuMesh* Renderer::Impl::Upload(const std::shared_ptr<const Mesh>& mesh) {
  auto it = meshes.find(mesh->id());
  if (it != meshes.end()) return &it->second;
  GpuMesh g;
  g.vao = gl::VertexArray::Make();
  g.vertices = gl::Buffer::Make();
  g.indices = gl::Buffer::Make();
  g.indexCount = static_cast<GLsizei>(mesh->indices().size());
  g.source = mesh;
  glBindVertexArray(g.vao.id());
  glBindBuffer(GL_ARRAY_BUFFER, g.vertices.id());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->vertices().size() * sizeof(MeshVertex)),
               mesh->vertices().data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
  // The index buffer binding is part of the vertex array's state, so it has to be made while that
  // array is bound; DrawBatch then needs only the array.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indices.id());
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices().size() * sizeof(uint32_t)),
               mesh->indices().data(), GL_STATIC_DRAW);
  // Attributes 2 to 7 advance once per instance. Their pointers are left unset here, because the
  // buffer and offset differ with every batch: DrawBatch sets them.
  for (GLuint i = 2; i <= 7; ++i) {
    glEnableVertexAttribArray(i);
    glVertexAttribDivisor(i, 1);
  }
  glBindVertexArray(0);
  return &meshes.emplace(mesh->id(), std::move(g)).first->second;
}

void Renderer::Impl::SweepMeshes() {
  // The cache holds its source weakly, so an entry never keeps a mesh alive by itself.
  std::erase_if(meshes, [](const auto& entry) { return entry.second.source.expired(); });
}

// Returns the buffer that holds the instances, or 0 when nothing is in view; in that case there
// are no instances to draw.
GLuint Renderer::Impl::BatchMeshes(const CameraView& view) {
  batcher.Clear();
  for (const WorldItem& item : items) {
    if (!view.frustum.MayContain(item.centre, item.radius)) {
      ++stats.culled;
      continue;
    }
    glm::vec4 colour = item.renderer->colour;
    // At fade 0 the colour is untouched, at fade 1 its alpha is multiplied by kFadedAlpha. The
    // index points into this frame's blockers, so Collect must have run, and UpdateFades before
    // this for the fade to be current.
    if (item.blocker >= 0) colour.a *= 1.0f - (1.0f - SeeThrough::kFadedAlpha) * blockers[size_t(item.blocker)].mark->fade;
    // Distance along the view direction, not straight to the eye; it is negative behind the
    // camera, which the test below has to rule out.
    const float depth = glm::dot(item.centre - view.eye, view.forward);
    const Mesh& mesh = *item.renderer->mesh;
    // A round shape whose round part is small on the screen is drawn by its plainer copy.
    const bool distant = mesh.distant() && depth > 0.0f &&
                         item.radius * mesh.roundRadius() * view.pixelsPerMetre <
                             Mesh::kDistantPixels * depth * mesh.boundingRadius();
    // The test above is roundRadius * scale * pixelsPerMetre / depth < kDistantPixels with the
    // divisions multiplied out, since item.radius is boundingRadius * scale. A round part of 1 m
    // at depth 100, with 600 pixels per metre, comes to 6 pixels.
    batcher.Add(distant ? mesh.distant() : item.renderer->mesh, item.model, colour, item.renderer->emissive, depth,
                item.radius);
  }
  batcher.Build();
  stats.instances += static_cast<int>(batcher.instances().size());

  GLuint instances = 0;
  if (!batcher.instances().empty()) {
    Stream(batcher.instances().data(), batcher.instances().size() * sizeof(InstanceData));
    GLint bound = 0;
    // Stream does not say which buffer it used, so the binding is asked for. The id must be kept:
    // DrawShadows streams again before DrawTransparent reads these instances, which is why the
    // ring needs more than one buffer.
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &bound);
    instances = static_cast<GLuint>(bound);
  }
  return instances;
}

void Renderer::Impl::DrawOpaque(const CameraView& view, GLuint instances) {
  const Lighting& l = lighting;
  // A zero direction cannot be normalised (it would give NaN), so the sun then stands straight
  // overhead.
  const glm::vec3 sun = glm::length(l.towardsSun) > 0.0f ? glm::normalize(l.towardsSun) : glm::vec3(0, 1, 0);
  glUseProgram(meshProgram->id());
  glUniformMatrix4fv(meshProgram->Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(view.viewProjection));
  glUniform3fv(meshProgram->Uniform("uCameraPosition"), 1, glm::value_ptr(view.eye));
  glUniform3fv(meshProgram->Uniform("uCameraForward"), 1, glm::value_ptr(view.forward));
  glUniform3fv(meshProgram->Uniform("uSunDirection"), 1, glm::value_ptr(sun));
  glUniform3fv(meshProgram->Uniform("uSunColour"), 1, glm::value_ptr(l.sunColour));
  glUniform3fv(meshProgram->Uniform("uSkyAmbient"), 1, glm::value_ptr(l.skyAmbient));
  glUniform3fv(meshProgram->Uniform("uGroundAmbient"), 1, glm::value_ptr(l.groundAmbient));
  glUniform3fv(meshProgram->Uniform("uFogColour"), 1, glm::value_ptr(view.camera->background));
  // The fog is kept at least one unit deep: start 50 and end 50 are sent as 50 and 51, so the
  // range never has zero width.
  glUniform2f(meshProgram->Uniform("uFogRange"), l.fogStart, std::max(l.fogEnd, l.fogStart + 1.0f));

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // The view matrix mirrors the engine's left-handed world into GL's right-handed view space,
  // which turns every triangle's winding round on the screen.
  glFrontFace(GL_CW);
  glDisable(GL_BLEND);

  for (const InstanceBatch& b : batcher.batches()) {
    if (!b.transparent) DrawBatch(b, instances);
  }
}

// Leaves the GL state alone when no batch is transparent. Otherwise culling is turned on again, as
// DrawShadows turns it off, and depth writes are off: these surfaces are hidden by opaque ones but
// do not hide each other through the depth buffer.
void Renderer::Impl::DrawTransparent(GLuint instances) {
  bool anyTransparent = false;
  for (const InstanceBatch& b : batcher.batches()) anyTransparent = anyTransparent || b.transparent;
  if (!anyTransparent) return;
  glUseProgram(meshProgram->id());
  glEnable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  for (const InstanceBatch& b : batcher.batches()) {
    if (b.transparent) DrawBatch(b, instances);
  }
}

void Renderer::Impl::DrawBatch(const InstanceBatch& b, GLuint instances) {
  GpuMesh* g = Upload(b.mesh);
  glBindVertexArray(g->vao.id());
  glBindBuffer(GL_ARRAY_BUFFER, instances);
  // The batch's first instance is reached by shifting the attribute pointers, as OpenGL ES 3.0 has
  // no draw call with a base instance. The model matrix takes four attributes, 2 to 5, one per
  // column.
  const size_t base = b.first * sizeof(InstanceData);
  for (GLuint i = 0; i < 4; ++i) {
    glVertexAttribPointer(
        2 + i, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
        reinterpret_cast<const void*>(base + offsetof(InstanceData, model) + i * sizeof(glm::vec4)));
  }
  glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                        reinterpret_cast<const void*>(base + offsetof(InstanceData, colour)));
  glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                        reinterpret_cast<const void*>(base + offsetof(InstanceData, params)));
  glDrawElementsInstanced(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(b.count));
  ++stats.drawCalls;
  stats.triangles += static_cast<int>(b.count) * g->indexCount / 3;
}

}  // namespace engine
