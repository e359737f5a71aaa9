/*
 * Draws the blob shadows one camera can see as a single instanced call, stretching a shared square
 * for each disc. It runs between the opaque and transparent meshes and relies on the depth test
 * DrawOpaque enabled.
 */
#include "engine/render/RendererImpl.h"

namespace engine {

// Over the ground, under anything see-through.
void Renderer::Impl::DrawShadows(const CameraView& view) {
  const Lighting& l = lighting;
  visibleShadows.clear();
  for (const ShadowDisc& s : shadows) {
    // The disc is culled as a sphere: xyz is its centre and w its radius.
    if (view.frustum.MayContain(glm::vec3(s.disc), s.disc.w)) visibleShadows.push_back(s);
  }
  if (visibleShadows.empty()) return;
  glUseProgram(shadowProgram->id());
  glUniformMatrix4fv(shadowProgram->Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(view.viewProjection));
  glUniform3fv(shadowProgram->Uniform("uCameraPosition"), 1, glm::value_ptr(view.eye));
  glUniform3fv(shadowProgram->Uniform("uCameraForward"), 1, glm::value_ptr(view.forward));
  glUniform2f(shadowProgram->Uniform("uFogRange"), l.fogStart, std::max(l.fogEnd, l.fogStart + 1.0f));
  glBindVertexArray(shadowVao.id());
  // Stream leaves its buffer bound, and the two pointers below attach to that binding, so it must
  // come first.
  Stream(visibleShadows.data(), visibleShadows.size() * sizeof(ShadowDisc));
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ShadowDisc),
                        reinterpret_cast<const void*>(offsetof(ShadowDisc, disc)));
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(ShadowDisc),
                        reinterpret_cast<const void*>(offsetof(ShadowDisc, shade)));
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Negative values pull the discs towards the viewer in depth, so they win against the ground
  // they lie on.
  glPolygonOffset(-1.0f, -2.0f);
  glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(visibleShadows.size()));
  glDisable(GL_POLYGON_OFFSET_FILL);
  ++stats.drawCalls;
  stats.shadows += static_cast<int>(visibleShadows.size());
  glBindVertexArray(0);
}

}  // namespace engine
