#include "engine/render/RendererImpl.h"

namespace engine {
namespace {
constexpr float kOverlayDepth = 1e5f;

// The screen rectangle (pixels from the bottom left) round a unit box placed by `toClip`;
// nothing when part of it is behind the camera.
std::optional<Rect> ScreenArea(const glm::mat4& toClip, glm::vec2 screen) {
  glm::vec2 lo(1e30f), hi(-1e30f);
  for (int i = 0; i < 8; ++i) {
    const glm::vec4 corner(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f, 1.0f);
    const glm::vec4 clip = toClip * corner;
    if (clip.w <= 1e-4f) return std::nullopt;
    const glm::vec2 at = (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * screen;
    lo = glm::min(lo, at);
    hi = glm::max(hi, at);
  }
  return Rect{lo, hi - lo};
}
}  // namespace

GLuint Renderer::Impl::TextureFor(const QuadTexture& t) {
  if (t.kind == QuadTexture::Kind::Solid || !t.source) return white.id();
  auto it = textures.find(t.source);
  if (it != textures.end()) {
    it->second.lastFrame = frames;
    return it->second.texture.id();
  }
  gl::Texture tex = gl::Texture::Make();
  glBindTexture(GL_TEXTURE_2D, tex.id());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (t.kind == QuadTexture::Kind::Glyphs) {
    const auto* atlas = static_cast<const FontAtlas*>(t.source);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas->width(), atlas->height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                 atlas->pixels().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    fonts.ReleasePixels(atlas);
  } else {
    // Premultiplied, so that filtering never bleeds the colour of see-through pixels into edges,
    // and bottom row first, as texture coordinates count (pictures are stored top row first).
    // A picture whose pixels were let go when its last texture was made is painted again.
    const auto* pic = static_cast<const Picture*>(t.source);
    if (!PictureLibrary::Repaint(pic) &&
        pic->rgba.size() != static_cast<size_t>(pic->width) * static_cast<size_t>(pic->height) * 4) {
      return white.id();
    }
    const size_t row = static_cast<size_t>(pic->width) * 4;
    std::vector<uint8_t> px(pic->rgba.size());
    for (size_t y = 0; y < static_cast<size_t>(pic->height); ++y) {
      const uint8_t* src = &pic->rgba[(static_cast<size_t>(pic->height) - 1 - y) * row];
      uint8_t* dst = &px[y * row];
      for (size_t i = 0; i < row; i += 4) {
        for (size_t k = 0; k < 3; ++k) dst[i + k] = static_cast<uint8_t>((src[i + k] * src[i + 3] + 127) / 255);
        dst[i + 3] = src[i + 3];
      }
    }
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pic->width, pic->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    PictureLibrary::ReleasePixels(pic);  // the texture holds them now
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  const GLuint id = tex.id();
  textures.emplace(t.source, draw::QuadTextureEntry{std::move(tex), t.kind == QuadTexture::Kind::Glyphs, frames});
  return id;
}

void Renderer::Impl::SweepTextures() {
  const size_t before = textures.size();
  std::erase_if(textures, [this](const auto& entry) {
    if (entry.second.lastFrame >= sceneStart) return false;
    // An atlas gives its coverage up once uploaded: it goes with its texture, and is baked anew
    // should text of its size come back.
    if (entry.second.glyphs) fonts.Forget(static_cast<const FontAtlas*>(entry.first));
    return true;
  });
  if (textures.size() != before) ReturnFreeMemory();
}

void Renderer::Impl::DrawQuads(const glm::mat4& projection, bool depthTest) {
  if (quads.empty()) return;
  stats.quads += static_cast<int>(quads.quadCount());
  const size_t needed = quads.quadCount();
  glBindVertexArray(quadVao.id());
  if (needed > quadIndexCapacity) {
    size_t capacity = std::max<size_t>(quadIndexCapacity * 2, 1024);
    while (capacity < needed) capacity *= 2;
    std::vector<uint32_t> idx(capacity * 6);
    for (uint32_t q = 0; q < capacity; ++q) {
      const uint32_t b = q * 4;
      const uint32_t quad[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
      std::memcpy(&idx[q * 6], quad, sizeof quad);
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(),
                 GL_STATIC_DRAW);
    quadIndexCapacity = capacity;
  }
  Stream(quads.vertices().data(), quads.vertices().size() * sizeof(QuadVertex));
  auto attrib = [](GLuint index, GLint count, size_t offset) {
    glVertexAttribPointer(index, count, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), reinterpret_cast<const void*>(offset));
  };
  attrib(0, 3, offsetof(QuadVertex, position));
  attrib(1, 2, offsetof(QuadVertex, uv));
  attrib(2, 4, offsetof(QuadVertex, colour));
  attrib(3, 4, offsetof(QuadVertex, local));   // local and half, side by side
  attrib(4, 2, offsetof(QuadVertex, radius));  // radius and kind, side by side
  glUseProgram(quadProgram->id());
  glUniformMatrix4fv(quadProgram->Uniform("uProjection"), 1, GL_FALSE, glm::value_ptr(projection));
  glUniform1i(quadProgram->Uniform("uTexture"), 0);
  glActiveTexture(GL_TEXTURE0);
  glDisable(GL_CULL_FACE);
  if (depthTest) {
    glEnable(GL_DEPTH_TEST);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);  // the quad shader writes premultiplied colour
  for (const QuadList::Run& run : quads.runs()) {
    glBindTexture(GL_TEXTURE_2D, TextureFor(run.texture));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.quadCount * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(run.firstQuad * 6 * sizeof(uint32_t)));
    ++stats.drawCalls;
  }
  glBindVertexArray(0);
}

void Renderer::Impl::DrawWorldUi(const CameraView& view) {
  quads.Clear();
  painter.PaintWorld(widgets, texts, *view.camera, view.screen, quads);
  DrawQuads(view.viewProjection, true);
}

void Renderer::Impl::DrawScreen(Scene& scene, glm::ivec2 drawable) {
  quads.Clear();
  if (!cameras.empty()) {
    const Camera& main = *cameras.front().camera;
    const glm::vec3 eye = main.object().transform().position() + cameras.front().shift;
    // The controls standing in the world keep the badges off where the camera shows them.
    for (const glm::mat4& box : keepOutBoxes) {
      if (const auto area = ScreenArea(mainViewProjection * box, glm::vec2(drawable))) keepOut.push_back(*area);
    }
    badges = PaintSightBadges(sights, mainViewProjection, eye, glm::vec2(drawable), keepOut, painter, quads);
    stats.badges = static_cast<int>(badges.size());
  }
  painter.PaintOverlays(widgets, quads);
  for (const OverlayPainter& paint : overlayPainters) paint(scene, glm::vec2(drawable), painter, quads);
  if (paused) pausePainter.Paint(glm::vec2(drawable), quads);
  // A widget turned about x or y (a spinning timer picture) reaches out of the screen's plane: the
  // depth range is wide enough that no part of it is clipped.
  DrawQuads(glm::ortho(0.0f, static_cast<float>(drawable.x), 0.0f, static_cast<float>(drawable.y), -kOverlayDepth,
                       kOverlayDepth),
            false);
}

}  // namespace engine
