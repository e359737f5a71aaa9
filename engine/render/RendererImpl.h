// The renderer's inside, shared by its files and by nothing else: Renderer.cpp sets up GL and runs
// a frame camera by camera; the scene collector (RenderCollect.cpp) gathers in one walk what the
// frame draws; then the passes: the meshes, opaque and see-through (RenderMeshes.cpp), the blob
// shadows (RenderShadows.cpp), and the quads of the world's widgets and 3D text, the screen's
// canvases, the badges and the overlays (RenderQuads.cpp).
#pragma once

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
#include "engine/core/FreeMemory.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/physics/RigidBody.h"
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
namespace draw {

// Edges are smoothed by drawing with this many samples a pixel on GPUs, where it is cheap; a
// software rasteriser pays for every sample, so there the screen gets one ($DOGWATCH_MSAA sets
// the count). Screenshots always get at least this many.
constexpr int kHardwareSamples = 4;
constexpr int kCaptureSamples = 4;
constexpr size_t kStreamBuffers = 12;  // a few uploads a camera, over two frames
// This many frames into a new scene, the textures it has not drawn with (the last screen's
// atlases and pictures) are let go; they are made again if it ever asks for them.
constexpr long kSceneTextureFrames = 30;

// A font atlas's or a picture's texture, and the frame that last drew with it.
struct QuadTextureEntry {
  gl::Texture texture;
  bool glyphs = false;
  long lastFrame = 0;
};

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

struct ShadowDisc {
  glm::vec4 disc;   // centre x, y, z and radius
  glm::vec4 shade;  // x: opacity
};

// One camera's view of this frame, as every pass of it draws.
struct CameraView {
  const Camera* camera;
  glm::vec2 screen;
  glm::mat4 viewProjection;
  Frustum frustum;
  glm::vec3 eye, forward;
  float pixelsPerMetre;  // on the screen, for something a metre along the view from the eye
};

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

}  // namespace draw

struct Renderer::Impl {
  using GpuMesh = draw::GpuMesh;
  using WorldItem = draw::WorldItem;
  using Blocker = draw::Blocker;
  using WalkFrame = draw::WalkFrame;
  using DrawnCamera = draw::DrawnCamera;
  using ShadowDisc = draw::ShadowDisc;
  using CameraView = draw::CameraView;
  using Target = draw::Target;

  bool es = true;
  std::string description;
  std::optional<ShaderProgram> meshProgram, shadowProgram, quadProgram;
  // Per-frame data goes round these in turn: a software rasteriser would otherwise stop to finish
  // drawing with a buffer before it could be filled again.
  std::array<gl::Buffer, draw::kStreamBuffers> stream;
  size_t nextStream = 0;
  gl::Buffer shadowCorners, quadIndices;
  gl::VertexArray shadowVao, quadVao;
  size_t quadIndexCapacity = 0;  // quads the index buffer covers
  gl::Texture white;
  std::unordered_map<uint64_t, GpuMesh> meshes;
  std::map<const void*, draw::QuadTextureEntry> textures;  // font atlases and pictures, by their address
  const Scene* lastScene = nullptr;  // the scene of the last frame, and the frame it began on
  long sceneStart = 0;
  FontLibrary fonts;
  WidgetPainter painter{fonts};
  std::vector<OverlayPainter> overlayPainters;  // the modules' own, in the order they came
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

  // Set up and the frame (Renderer.cpp).
  bool Init(std::string* error, const std::filesystem::path& programFolder);
  // Tells of the first GL error of the run (a driver that refuses something), once.
  void CheckErrors();
  // Hands per-frame data to the next of the stream buffers, bound as the array buffer.
  void Stream(const void* data, size_t bytes);
  void DrawFrame(Scene& scene, glm::ivec2 drawable);
  void DrawCamera(const DrawnCamera& drawn, bool main, glm::ivec2 drawable);

  // The scene collector (RenderCollect.cpp).
  Part PartOf(const Component& c);
  void Collect(Scene& scene);
  // Fades the solids in the way of what is kept in sight, as seen from `eye`.
  void UpdateFades(const Frustum& frustum, glm::vec3 eye);

  // Meshes (RenderMeshes.cpp): the copies in view batched by mesh, their per-copy data streamed
  // (the buffer, or 0 for none), then the opaque batches, and after the shadows the see-through.
  GpuMesh* Upload(const std::shared_ptr<const Mesh>& mesh);
  void SweepMeshes();
  GLuint BatchMeshes(const CameraView& view);
  void DrawOpaque(const CameraView& view, GLuint instances);
  void DrawTransparent(GLuint instances);
  void DrawBatch(const InstanceBatch& batch, GLuint instances);

  // Blob shadows on the ground (RenderShadows.cpp).
  void DrawShadows(const CameraView& view);

  // Quads (RenderQuads.cpp): the world's widgets and 3D text in a camera's view, then over every
  // camera the badges, the screen's canvases, the ad overlay and the pause panel.
  GLuint TextureFor(const QuadTexture& t);
  // Lets go of the textures (and atlases) not drawn with since the scene began.
  void SweepTextures();
  void DrawQuads(const glm::mat4& projection, bool depthTest);
  void DrawWorldUi(const CameraView& view);
  void DrawScreen(Scene& scene, glm::ivec2 drawable);
};

}  // namespace engine
