#include "engine/render/Renderer.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <map>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/AdOverlayPainter.h"
#include "engine/render/PausePainter.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/Frustum.h"
#include "engine/render/GlObjects.h"
#include "engine/render/InstanceBatcher.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PictureLibrary.h"
#include "engine/render/QuadList.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Shaders.h"
#include "engine/render/Sight.h"
#include "engine/render/SightBadges.h"
#include "engine/render/WidgetPainter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextMesh.h"

namespace engine {
namespace {

// Shadows sit this far over the ground, with a polygon offset, so they never flicker into it.
constexpr float kShadowLift = 0.03f;
// Drop GPU copies of meshes nobody holds any more, every this many frames.
constexpr long kMeshSweepFrames = 600;
// Edges are smoothed by drawing with this many samples a pixel on GPUs, where it is cheap; a
// software rasteriser pays for every sample, so there the screen gets one ($DOGWATCH_MSAA sets
// the count). Screenshots always get at least this many.
constexpr int kHardwareSamples = 4;
constexpr int kCaptureSamples = 4;
constexpr float kOverlayDepth = 1e5f;
constexpr size_t kStreamBuffers = 12;  // a few uploads a camera, over two frames
// A frame with no scene: a dark slate rather than whatever was in the buffer.
constexpr glm::vec3 kEmptyColour{0.12f, 0.13f, 0.16f};

struct GpuMesh {
  gl::VertexArray vao;
  gl::Buffer vertices;
  gl::Buffer indices;
  GLsizei indexCount = 0;
  std::weak_ptr<const Mesh> source;
};

// A mesh copy found in the scene this frame, placed in the world.
struct WorldItem {
  const MeshRenderer* renderer;
  glm::mat4 model;
  glm::vec3 centre;
  float radius;
  int blocker;  // the see-through solid it belongs to, or -1
};

// A solid that fades while it stands between the camera and something kept in sight.
struct Blocker {
  const SeeThrough* mark;
  glm::mat4 toLocal;  // world to the box's object space
  glm::vec3 centre;   // the box's middle in the world, and a sphere round it
  float radius;
};

// An object on the renderer's walk down the scene, with what it takes from its parent.
struct WalkFrame {
  Object* object;
  glm::mat4 parent;
  glm::vec3 shift;  // how far the parent is drawn from where it stands (between physics steps)
  int blocker;      // the see-through solid above, or -1
  Canvas* canvas;   // the nearest canvas above, or nullptr
};

// A camera as drawn: shifted with the body it follows, between two physics steps.
struct DrawnCamera {
  Camera* camera;
  glm::vec3 shift;
};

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

// A framebuffer of our own: multisampled for drawing, or plain for reading back.
struct Target {
  gl::Framebuffer fbo;
  gl::Renderbuffer colour, depth;
  glm::ivec2 size{0};
  int samples = 0;

  // False when the GPU cannot make it.
  bool Ensure(glm::ivec2 want, int wantSamples, bool withDepth) {
    if (fbo && size == want && samples == wantSamples) return true;
    fbo = gl::Framebuffer::Make();
    colour = gl::Renderbuffer::Make();
    depth = gl::Renderbuffer();
    glBindRenderbuffer(GL_RENDERBUFFER, colour.id());
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, wantSamples, GL_RGBA8, want.x, want.y);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo.id());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour.id());
    if (withDepth) {
      depth = gl::Renderbuffer::Make();
      glBindRenderbuffer(GL_RENDERBUFFER, depth.id());
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, wantSamples, GL_DEPTH24_STENCIL8, want.x, want.y);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth.id());
    }
    size = want;
    samples = wantSamples;
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      fbo.Reset();
      return false;
    }
    return true;
  }
};

GLuint CurrentFramebuffer() {
  GLint id = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &id);
  return static_cast<GLuint>(id);
}

void Blit(GLuint from, GLuint to, glm::ivec2 size) {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
  glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

struct ShadowDisc {
  glm::vec4 disc;   // centre x, y, z and radius
  glm::vec4 shade;  // x: opacity
};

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

float MaxScale(const glm::mat4& m) {
  return std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
}

}  // namespace

glm::vec3 FrameImage::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return glm::vec3(0.0f);
  const size_t row = static_cast<size_t>(height - 1 - y);
  const uint8_t* p = &rgb[(row * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3];
  return glm::vec3(p[0], p[1], p[2]) / 255.0f;
}

struct Renderer::Impl {
  bool es = true;
  std::string description;
  std::optional<ShaderProgram> meshProgram, shadowProgram, quadProgram;
  // Per-frame data goes round these in turn: a software rasteriser would otherwise stop to finish
  // drawing with a buffer before it could be filled again.
  std::array<gl::Buffer, kStreamBuffers> stream;
  size_t nextStream = 0;
  gl::Buffer shadowCorners, quadIndices;
  gl::VertexArray shadowVao, quadVao;
  size_t quadIndexCapacity = 0;  // quads the index buffer covers
  gl::Texture white;
  std::unordered_map<uint64_t, GpuMesh> meshes;
  std::map<const void*, gl::Texture> textures;  // font atlases and pictures
  FontLibrary fonts;
  WidgetPainter painter{fonts};
  AdOverlayPainter adPainter{painter};
  PausePainter pausePainter{painter};
  bool paused = false;  // the pause panel shows over the frame
  InstanceBatcher batcher;
  QuadList quads;
  std::vector<WorldItem> items;
  std::vector<ShadowDisc> shadows, visibleShadows;
  std::vector<DrawnCamera> cameras;
  std::vector<Blocker> blockers;
  std::vector<SightMark> sights;
  std::vector<char> blocked;
  // A see-through solid inside the view, with the eye and the margin in its box's units.
  struct Near {
    size_t index;
    glm::vec3 eye;
    glm::vec3 margin;
  };
  std::vector<Near> inView;
  std::vector<WidgetToPaint> widgets;
  std::vector<TextToPaint> texts;
  std::vector<Rect> keepOut;             // screen areas the badges keep off
  std::vector<glm::mat4> keepOutBoxes;   // the same for controls in the world, unit boxes placed
  std::vector<BadgePlace> badges;        // where the last frame put them
  // What kind of part a component is to the renderer, by its exact type.
  enum class Part : uint8_t { None, Mesh, Blocker, Sight, Shadow, Camera, Body, DrawnWith, Widget, Canvas, Text, KeepOut };
  std::unordered_map<const std::type_info*, Part> parts;
  Part PartOf(const Component& c);
  std::vector<WalkFrame> walkStack;
  std::vector<std::pair<Component*, Part>> walkParts;
  glm::mat4 mainViewProjection{1.0f};
  Lighting lighting;
  RenderStats stats;
  bool drewFrame = false;
  glm::ivec2 size{0};
  long frames = 0;
  GLint maxSamples = 0;
  int screenSamples = 1;
  Target screenTarget, resolveTarget;
  bool toldOfErrors = false;

  bool Init(std::string* error);
  void Stream(const void* data, size_t bytes);
  GpuMesh* Upload(const std::shared_ptr<const Mesh>& mesh);
  GLuint TextureFor(const QuadTexture& t);
  void Collect(Scene& scene);
  void DrawFrame(Scene& scene, glm::ivec2 drawable);
  void DrawCamera(const DrawnCamera& drawn, bool main, glm::ivec2 drawable);
  // Fades the solids in the way of what is kept in sight, as seen from `eye`.
  void UpdateFades(const Frustum& frustum, glm::vec3 eye);
  void DrawQuads(const glm::mat4& projection, bool depthTest);
  void SweepMeshes();
  // Tells of the first GL error of the run (a driver that refuses something), once.
  void CheckErrors();
};

void Renderer::Impl::CheckErrors() {
  const GLenum e = glGetError();
  if (e == GL_NO_ERROR || toldOfErrors) return;
  toldOfErrors = true;
  DebugLog("render: GL error " + std::to_string(e) + " while drawing a frame (told once)");
  while (glGetError() != GL_NO_ERROR) {
  }
}

bool Renderer::Impl::Init(std::string* error) {
#ifdef __EMSCRIPTEN__
  // A WebGL 2 context is OpenGL ES 3.0; the front end asked for nothing less.
  es = true;
  const int version = 30;
#else
  es = !epoxy_is_desktop_gl();
  const int version = epoxy_gl_version();
#endif
  if ((es && version < 30) || (!es && version < 33)) {
    if (error) *error = "the GL context is too old (need OpenGL ES 3.0 or OpenGL 3.3)";
    return false;
  }
  const char* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const char* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  description = std::string(v ? v : "?") + ", " + (r ? r : "?");
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  const std::string renderer = r ? r : "";
  const bool software =
      renderer.find("llvmpipe") != std::string::npos || renderer.find("softpipe") != std::string::npos ||
      renderer.find("SwiftShader") != std::string::npos || renderer.find("swrast") != std::string::npos;
  screenSamples = software ? 1 : kHardwareSamples;
  if (const char* env = std::getenv("DOGWATCH_MSAA")) screenSamples = std::atoi(env);
  screenSamples = std::clamp(screenSamples, 1, std::max(1, static_cast<int>(maxSamples)));
#ifdef __EMSCRIPTEN__
  // The browser antialiases the page's canvas itself (the front end asks for it), and a
  // multisampled target could not be copied onto a canvas of another pixel format anyway.
  screenSamples = 1;
#endif

  std::string log;
  meshProgram = ShaderProgram::Build("mesh", shaders::kMeshVertex, shaders::kMeshFragment, es, &log);
  if (meshProgram)
    shadowProgram = ShaderProgram::Build("shadow", shaders::kShadowVertex, shaders::kShadowFragment, es, &log);
  if (shadowProgram) quadProgram = ShaderProgram::Build("quad", shaders::kQuadVertex, shaders::kQuadFragment, es, &log);
  if (!quadProgram) {
    if (error) *error = "cannot build the shaders: " + log;
    return false;
  }

  for (gl::Buffer& b : stream) b = gl::Buffer::Make();

  // Blob shadows: one unit square, stretched per disc.
  shadowVao = gl::VertexArray::Make();
  shadowCorners = gl::Buffer::Make();
  glBindVertexArray(shadowVao.id());
  const float corners[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
  glBindBuffer(GL_ARRAY_BUFFER, shadowCorners.id());
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  for (GLuint i = 1; i <= 2; ++i) {
    glEnableVertexAttribArray(i);
    glVertexAttribDivisor(i, 1);
  }

  quadVao = gl::VertexArray::Make();
  quadIndices = gl::Buffer::Make();
  glBindVertexArray(quadVao.id());
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndices.id());
  for (GLuint i = 0; i <= 4; ++i) glEnableVertexAttribArray(i);
  glBindVertexArray(0);

  white = gl::Texture::Make();
  glBindTexture(GL_TEXTURE_2D, white.id());
  const uint8_t px[4] = {255, 255, 255, 255};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  if (const GLenum e = glGetError(); e != GL_NO_ERROR) {
    if (error) *error = "GL error " + std::to_string(e) + " while setting up the renderer";
    return false;
  }
  return true;
}

void Renderer::Impl::Stream(const void* data, size_t bytes) {
  const gl::Buffer& b = stream[nextStream];
  nextStream = (nextStream + 1) % stream.size();
  glBindBuffer(GL_ARRAY_BUFFER, b.id());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, GL_STREAM_DRAW);
}

GpuMesh* Renderer::Impl::Upload(const std::shared_ptr<const Mesh>& mesh) {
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
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indices.id());
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices().size() * sizeof(uint32_t)),
               mesh->indices().data(), GL_STATIC_DRAW);
  for (GLuint i = 2; i <= 7; ++i) {
    glEnableVertexAttribArray(i);
    glVertexAttribDivisor(i, 1);
  }
  glBindVertexArray(0);
  return &meshes.emplace(mesh->id(), std::move(g)).first->second;
}

void Renderer::Impl::SweepMeshes() {
  std::erase_if(meshes, [](const auto& entry) { return entry.second.source.expired(); });
}

GLuint Renderer::Impl::TextureFor(const QuadTexture& t) {
  if (t.kind == QuadTexture::Kind::Solid || !t.source) return white.id();
  auto it = textures.find(t.source);
  if (it != textures.end()) return it->second.id();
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
    const auto* pic = static_cast<const Picture*>(t.source);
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
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  const GLuint id = tex.id();
  textures.emplace(t.source, std::move(tex));
  return id;
}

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

void Renderer::Impl::DrawCamera(const DrawnCamera& drawn, bool main, glm::ivec2 drawable) {
  const Camera& camera = *drawn.camera;
  const glm::vec2 screen(drawable);
  const glm::mat4 viewProjection =
      camera.projection(screen.x / screen.y) * camera.view() * glm::translate(glm::mat4(1.0f), -drawn.shift);
  const Frustum frustum(viewProjection);
  const Transform& ct = camera.object().transform();
  const glm::vec3 eye = ct.position() + drawn.shift, forward = ct.forward();
  if (main) {
    mainViewProjection = viewProjection;
    UpdateFades(frustum, eye);
  }

  if (camera.clearColour) {
    glClearColor(camera.background.r, camera.background.g, camera.background.b, 1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else {
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
  }

  batcher.Clear();
  for (const WorldItem& item : items) {
    if (!frustum.MayContain(item.centre, item.radius)) {
      ++stats.culled;
      continue;
    }
    glm::vec4 colour = item.renderer->colour;
    if (item.blocker >= 0) colour.a *= 1.0f - (1.0f - SeeThrough::kFadedAlpha) * blockers[size_t(item.blocker)].mark->fade;
    batcher.Add(item.renderer->mesh, item.model, colour, item.renderer->emissive, glm::dot(item.centre - eye, forward),
                item.radius);
  }
  batcher.Build();
  stats.instances += static_cast<int>(batcher.instances().size());

  const Lighting& l = lighting;
  const glm::vec3 sun = glm::length(l.towardsSun) > 0.0f ? glm::normalize(l.towardsSun) : glm::vec3(0, 1, 0);
  glUseProgram(meshProgram->id());
  glUniformMatrix4fv(meshProgram->Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniform3fv(meshProgram->Uniform("uCameraPosition"), 1, glm::value_ptr(eye));
  glUniform3fv(meshProgram->Uniform("uCameraForward"), 1, glm::value_ptr(forward));
  glUniform3fv(meshProgram->Uniform("uSunDirection"), 1, glm::value_ptr(sun));
  glUniform3fv(meshProgram->Uniform("uSunColour"), 1, glm::value_ptr(l.sunColour));
  glUniform3fv(meshProgram->Uniform("uSkyAmbient"), 1, glm::value_ptr(l.skyAmbient));
  glUniform3fv(meshProgram->Uniform("uGroundAmbient"), 1, glm::value_ptr(l.groundAmbient));
  glUniform3fv(meshProgram->Uniform("uFogColour"), 1, glm::value_ptr(camera.background));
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

  GLuint instances = 0;
  if (!batcher.instances().empty()) {
    Stream(batcher.instances().data(), batcher.instances().size() * sizeof(InstanceData));
    GLint bound = 0;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &bound);
    instances = static_cast<GLuint>(bound);
  }
  auto drawBatch = [&](const InstanceBatch& b) {
    GpuMesh* g = Upload(b.mesh);
    glBindVertexArray(g->vao.id());
    glBindBuffer(GL_ARRAY_BUFFER, instances);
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
  };
  for (const InstanceBatch& b : batcher.batches()) {
    if (!b.transparent) drawBatch(b);
  }

  // Shadows over the ground, under anything see-through.
  visibleShadows.clear();
  for (const ShadowDisc& s : shadows) {
    if (frustum.MayContain(glm::vec3(s.disc), s.disc.w)) visibleShadows.push_back(s);
  }
  if (!visibleShadows.empty()) {
    glUseProgram(shadowProgram->id());
    glUniformMatrix4fv(shadowProgram->Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(shadowProgram->Uniform("uCameraPosition"), 1, glm::value_ptr(eye));
    glUniform3fv(shadowProgram->Uniform("uCameraForward"), 1, glm::value_ptr(forward));
    glUniform2f(shadowProgram->Uniform("uFogRange"), l.fogStart, std::max(l.fogEnd, l.fogStart + 1.0f));
    glBindVertexArray(shadowVao.id());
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
    glPolygonOffset(-1.0f, -2.0f);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(visibleShadows.size()));
    glDisable(GL_POLYGON_OFFSET_FILL);
    ++stats.drawCalls;
    stats.shadows += static_cast<int>(visibleShadows.size());
    glBindVertexArray(0);
  }

  bool anyTransparent = false;
  for (const InstanceBatch& b : batcher.batches()) anyTransparent = anyTransparent || b.transparent;
  if (anyTransparent) {
    glUseProgram(meshProgram->id());
    glEnable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const InstanceBatch& b : batcher.batches()) {
      if (b.transparent) drawBatch(b);
    }
  }

  quads.Clear();
  painter.PaintWorld(widgets, texts, camera, screen, quads);
  DrawQuads(viewProjection, true);
  glDepthMask(GL_TRUE);
}

void Renderer::Impl::DrawFrame(Scene& scene, glm::ivec2 drawable) {
  stats = RenderStats{};
  size = drawable;
  glViewport(0, 0, drawable.x, drawable.y);
  Collect(scene);
  badges.clear();
  if (cameras.empty()) {
    glClearColor(kEmptyColour.r, kEmptyColour.g, kEmptyColour.b, 1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  for (size_t i = 0; i < cameras.size(); ++i) {
    DrawCamera(cameras[i], i == 0, drawable);
    ++stats.cameras;
  }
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
  adPainter.Paint(scene, glm::vec2(drawable), quads);
  if (paused) pausePainter.Paint(glm::vec2(drawable), quads);
  // A widget turned about x or y (a spinning timer picture) reaches out of the screen's plane: the
  // depth range is wide enough that no part of it is clipped.
  DrawQuads(glm::ortho(0.0f, static_cast<float>(drawable.x), 0.0f, static_cast<float>(drawable.y), -kOverlayDepth,
                       kOverlayDepth),
            false);
  glDepthMask(GL_TRUE);
  if (++frames % kMeshSweepFrames == 0) SweepMeshes();
  drewFrame = true;
}

std::unique_ptr<Renderer> Renderer::Create(std::string* error) {
  auto impl = std::make_unique<Impl>();
  if (!impl->Init(error)) return nullptr;
  return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

Renderer::Renderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Renderer::~Renderer() = default;

void Renderer::Draw(Scene& scene, glm::ivec2 drawable) {
  if (drawable.x <= 0 || drawable.y <= 0) return;  // a minimised window
  if (impl_->screenSamples > 1) {
    const GLuint window = CurrentFramebuffer();
    if (impl_->screenTarget.Ensure(drawable, impl_->screenSamples, true) &&
        impl_->resolveTarget.Ensure(drawable, 0, false)) {
      impl_->DrawFrame(scene, drawable);
      // Resolved into a plain target of the same format first: ES only resolves between equal
      // formats, and the window's need not be ours.
      Blit(impl_->screenTarget.fbo.id(), impl_->resolveTarget.fbo.id(), drawable);
      Blit(impl_->resolveTarget.fbo.id(), window, drawable);
      glBindFramebuffer(GL_FRAMEBUFFER, window);
      impl_->CheckErrors();
      return;
    }
    // No multisampled target to be had: plain edges from now on.
    impl_->screenSamples = 1;
    glBindFramebuffer(GL_FRAMEBUFFER, window);
  }
  impl_->DrawFrame(scene, drawable);
  impl_->CheckErrors();
}

void Renderer::DrawEmpty(glm::ivec2 drawable) {
  if (drawable.x <= 0 || drawable.y <= 0) return;
  glViewport(0, 0, drawable.x, drawable.y);
  glClearColor(kEmptyColour.r, kEmptyColour.g, kEmptyColour.b, 1.0f);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

std::optional<FrameImage> Renderer::Capture(Scene& scene, glm::ivec2 size, std::string* error) {
  if (size.x <= 0 || size.y <= 0) {
    if (error) *error = "there is no frame to capture";
    return std::nullopt;
  }
  while (glGetError() != GL_NO_ERROR) {
  }  // only this capture's own errors count below
  const GLuint previous = CurrentFramebuffer();
  const int samples =
      std::clamp(std::max(impl_->screenSamples, kCaptureSamples), 1, std::max(1, static_cast<int>(impl_->maxSamples)));
  // Drawn into a multisampled target, then resolved into a plain one to read.
  Target drawn, resolved;
  if (!drawn.Ensure(size, samples, true) || !resolved.Ensure(size, 0, false)) {
    glBindFramebuffer(GL_FRAMEBUFFER, previous);
    if (error)
      *error = "the GPU cannot make an offscreen frame of " + std::to_string(size.x) + "x" + std::to_string(size.y);
    return std::nullopt;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, drawn.fbo.id());
  const RenderStats kept = impl_->stats;  // a capture is not a frame of the game's
  impl_->DrawFrame(scene, size);
  impl_->stats = kept;
  Blit(drawn.fbo.id(), resolved.fbo.id(), size);
  glBindFramebuffer(GL_FRAMEBUFFER, resolved.fbo.id());

  std::vector<uint8_t> rgba(static_cast<size_t>(size.x) * static_cast<size_t>(size.y) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  glBindFramebuffer(GL_FRAMEBUFFER, previous);
  if (const GLenum e = glGetError(); e != GL_NO_ERROR) {
    if (error) *error = "GL error " + std::to_string(e) + " while reading the frame back";
    return std::nullopt;
  }

  // GL reads bottom row first; images are stored top row first.
  FrameImage image{size.x, size.y, std::vector<uint8_t>(static_cast<size_t>(size.x) * static_cast<size_t>(size.y) * 3)};
  for (int y = 0; y < size.y; ++y) {
    const uint8_t* src = &rgba[static_cast<size_t>(size.y - 1 - y) * static_cast<size_t>(size.x) * 4];
    uint8_t* dst = &image.rgb[static_cast<size_t>(y) * static_cast<size_t>(size.x) * 3];
    for (int x = 0; x < size.x; ++x) std::memcpy(dst + x * 3, src + x * 4, 3);
  }
  return image;
}

void Renderer::SetPausePanel(bool shown) { impl_->paused = shown; }
bool Renderer::pausePanel() const { return impl_->paused; }

bool Renderer::hasFrame() const { return impl_->drewFrame; }
const glm::mat4& Renderer::lastViewProjection() const { return impl_->mainViewProjection; }
glm::ivec2 Renderer::lastSize() const { return impl_->size; }
const std::vector<BadgePlace>& Renderer::lastBadges() const { return impl_->badges; }
const RenderStats& Renderer::stats() const { return impl_->stats; }
Lighting& Renderer::lighting() { return impl_->lighting; }
FontLibrary& Renderer::fonts() { return impl_->fonts; }
const std::string& Renderer::description() const { return impl_->description; }

}  // namespace engine
