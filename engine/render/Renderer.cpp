/*
 * Sets up the GL resources, runs each frame from start to end and offers the public Renderer
 * interface over Impl. DrawFrame gathers the scene once, draws every camera in depth order, lays
 * the screen's quads over them and now and then sweeps unused textures and meshes. It draws into
 * whichever framebuffer is bound, which lets Capture use it for an offscreen image. Results such
 * as the main view projection, badges and stats stay in Impl for the accessors until a later frame
 * replaces them.
 */
#include "engine/render/RendererImpl.h"

namespace engine {
namespace {
using namespace draw;

// Drop GPU copies of meshes nobody holds any more, every this many frames.
constexpr long kMeshSweepFrames = 600;
// A frame with no scene: a dark slate rather than whatever was in the buffer.
constexpr glm::vec3 kEmptyColour{0.12f, 0.13f, 0.16f};

// The window's framebuffer is asked for rather than taken to be 0, so that it can be bound again
// after drawing elsewhere.
GLuint CurrentFramebuffer() {
  GLint id = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &id);
  return static_cast<GLuint>(id);
}

// Copies colour only, at equal size; from a multisampled source this also resolves the samples.
// The read and draw bindings stay changed, so callers bind their own framebuffer again afterwards.
void Blit(GLuint from, GLuint to, glm::ivec2 size) {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
  glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}
}  // namespace

// Counts y from the bottom although the rows are stored top first: in an image 4 high, y 0 reads
// row 3. Outside the image the answer is black.
glm::vec3 FrameImage::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return glm::vec3(0.0f);
  const size_t row = static_cast<size_t>(height - 1 - y);
  const uint8_t* p = &rgb[(row * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3];
  return glm::vec3(p[0], p[1], p[2]) / 255.0f;
}

// Reports the first error only, then empties GL's queue of the others raised with it. Once told,
// it takes at most one error per call and stays silent.
void Renderer::Impl::CheckErrors() {
  const GLenum e = glGetError();
  if (e == GL_NO_ERROR || toldOfErrors) return;
  toldOfErrors = true;
  DebugLog("render: GL error " + std::to_string(e) + " while drawing a frame (told once)");
  while (glGetError() != GL_NO_ERROR) {
  }
}

bool Renderer::Impl::Init(std::string* error, const std::filesystem::path& programFolder) {
#ifdef __EMSCRIPTEN__
  // A WebGL 2 context is OpenGL ES 3.0; the front end asked for nothing less.
  es = true;
  const int version = 30;
#else
  es = !epoxy_is_desktop_gl();
  const int version = epoxy_gl_version();
#endif
  // Versions are ten times the major number plus the minor, so 33 is OpenGL 3.3.
  if ((es && version < 30) || (!es && version < 33)) {
    if (error) *error = "the GL context is too old (need OpenGL ES 3.0 or OpenGL 3.3)";
    return false;
  }
  const char* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const char* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  description = std::string(v ? v : "?") + ", " + (r ? r : "?");
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  const std::string renderer = r ? r : "";
  // Software rasterisers are known by name and get one sample, since multisampling there costs
  // processor time.
  const bool software =
      renderer.find("llvmpipe") != std::string::npos || renderer.find("softpipe") != std::string::npos ||
      renderer.find("SwiftShader") != std::string::npos || renderer.find("swrast") != std::string::npos;
  screenSamples = software ? 1 : kHardwareSamples;
  // The variable overrides the choice above. Text that is no number reads as 0, which the clamp
  // below lifts to 1.
  if (const char* env = std::getenv("DOGWATCH_MSAA")) screenSamples = std::atoi(env);
  // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
  // not allow.
  screenSamples = std::clamp(screenSamples, 1, std::max(1, static_cast<int>(maxSamples)));
#ifdef __EMSCRIPTEN__
  // The browser antialiases the page's canvas itself (the front end asks for it), and a
  // multisampled target could not be copied onto a canvas of another pixel format anyway.
  screenSamples = 1;
#endif

  std::string log;
  ProgramCache cache(programFolder);
  meshProgram = ShaderProgram::Build("mesh", shaders::kMeshVertex, shaders::kMeshFragment, es, &log, &cache);
  // Each program is built only if the one before it was, so testing quadProgram alone covers all
  // three and the log ends at the first failure.
  if (meshProgram)
    shadowProgram = ShaderProgram::Build("shadow", shaders::kShadowVertex, shaders::kShadowFragment, es, &log, &cache);
  if (shadowProgram)
    quadProgram = ShaderProgram::Build("quad", shaders::kQuadVertex, shaders::kQuadFragment, es, &log, &cache);
  if (!quadProgram) {
    if (error) *error = "cannot build the shaders: " + log;
    return false;
  }
  // Every program the renderer draws with is linked: the driver may let its GLSL compiler go (Mesa
  // frees about 6 MB that it otherwise keeps for the life of the context on a first start).
  glReleaseShaderCompiler();

  for (gl::Buffer& b : stream) b = gl::Buffer::Make();

  // Blob shadows: one unit square, stretched per disc.
  shadowVao = gl::VertexArray::Make();
  shadowCorners = gl::Buffer::Make();
  glBindVertexArray(shadowVao.id());
  // Two triangles that make a square from -1 to 1; the draw call takes all six corners for each
  // disc.
  const float corners[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
  glBindBuffer(GL_ARRAY_BUFFER, shadowCorners.id());
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  // Position and shade advance once per disc. Their pointers are set in DrawShadows, after the
  // discs are streamed.
  for (GLuint i = 1; i <= 2; ++i) {
    glEnableVertexAttribArray(i);
    glVertexAttribDivisor(i, 1);
  }

  quadVao = gl::VertexArray::Make();
  quadIndices = gl::Buffer::Make();
  glBindVertexArray(quadVao.id());
  // Recorded in quadVao while still empty: DrawQuads fills and grows it through this binding, and
  // sets the vertex pointers on each draw.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndices.id());
  for (GLuint i = 0; i <= 4; ++i) glEnableVertexAttribArray(i);
  glBindVertexArray(0);

  // Stands in wherever a quad has no picture, so that solid quads go through the same shader as
  // textured ones.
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

// Takes the next buffer of the ring, so that data a draw may still be reading is less likely to be
// overwritten. The buffer stays bound to GL_ARRAY_BUFFER, which callers count on when they set
// attribute pointers.
void Renderer::Impl::Stream(const void* data, size_t bytes) {
  const gl::Buffer& b = stream[nextStream];
  nextStream = (nextStream + 1) % stream.size();
  glBindBuffer(GL_ARRAY_BUFFER, b.id());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, GL_STREAM_DRAW);
}

void Renderer::Impl::DrawCamera(const DrawnCamera& drawn, bool main, glm::ivec2 drawable) {
  const Camera& camera = *drawn.camera;
  const glm::vec2 screen(drawable);
  // Moving the world by -shift is the same as moving the camera by +shift, so the picture agrees
  // with the eye position below when the camera rides on an interpolated body.
  const glm::mat4 viewProjection =
      camera.projection(screen.x / screen.y) * camera.view() * glm::translate(glm::mat4(1.0f), -drawn.shift);
  const Frustum frustum(viewProjection);
  const Transform& ct = camera.object().transform();
  const glm::vec3 eye = ct.position() + drawn.shift, forward = ct.forward();
  // Fades move one step per frame, so only the main camera updates them, and it does so before
  // BatchMeshes reads them. Later cameras draw with the same fades.
  if (main) {
    mainViewProjection = viewProjection;
    UpdateFades(frustum, eye);
  }

  if (camera.clearColour) {
    glClearColor(camera.background.r, camera.background.g, camera.background.b, 1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else {
    // The colour of earlier cameras stays and only depth is cleared, so this camera draws over
    // them. The mask must be on first, as glClear leaves depth alone while writes are off.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
  }

  // Pixels covered by one metre at a depth of one metre: a screen 1080 high with a 90 degree field
  // of view gives 540 / tan(45°) = 540. Divide by the depth for things farther off.
  const float pixelsPerMetre = screen.y * 0.5f / std::tan(glm::radians(camera.fieldOfView) * 0.5f);
  const CameraView view{&camera, screen, viewProjection, frustum, eye, forward, pixelsPerMetre};
  const GLuint instances = BatchMeshes(view);
  // Opaque meshes fill the depth buffer first; shadows, see-through meshes and world widgets then
  // blend over them, tested against that depth but not writing to it.
  DrawOpaque(view, instances);
  DrawShadows(view);
  DrawTransparent(instances);
  DrawWorldUi(view);
  glDepthMask(GL_TRUE);
}

void Renderer::Impl::DrawFrame(Scene& scene, glm::ivec2 drawable) {
  stats = RenderStats{};
  size = drawable;
  // sceneStart marks the frame at which this scene took over; SweepTextures drops what was last
  // used before it.
  if (&scene != lastScene) {
    lastScene = &scene;
    sceneStart = frames;
  }
  glViewport(0, 0, drawable.x, drawable.y);
  Collect(scene);
  // DrawScreen fills the badges only when there is a camera, so without this a frame with none
  // would keep the old ones.
  badges.clear();
  if (cameras.empty()) {
    glClearColor(kEmptyColour.r, kEmptyColour.g, kEmptyColour.b, 1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  for (size_t i = 0; i < cameras.size(); ++i) {
    // Collect sorted the cameras by depth, so the first, with the lowest, is the main one.
    DrawCamera(cameras[i], i == 0, drawable);
    ++stats.cameras;
  }
  DrawScreen(scene, drawable);
  glDepthMask(GL_TRUE);
  // Equality makes this happen once per scene, after it has had kSceneTextureFrames frames to
  // touch the textures it shares with the one before.
  if (frames - sceneStart == kSceneTextureFrames) SweepTextures();
  if (++frames % kMeshSweepFrames == 0) SweepMeshes();
  drewFrame = true;
}

// Returns null when Init fails, with the reason in error if the caller gave one.
std::unique_ptr<Renderer> Renderer::Create(std::string* error, const std::filesystem::path& programFolder) {
  auto impl = std::make_unique<Impl>();
  if (!impl->Init(error, programFolder)) return nullptr;
  return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

Renderer::Renderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here, where Impl is a complete type, as the unique_ptr needs that to delete it.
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

// Draws the scene once more at the given size and reads it back. Failure returns nothing, and the
// caller's framebuffer is bound again on every way out. The stats are put back, but lastSize,
// lastBadges and lastViewProjection then describe the capture, and its DrawFrame also advances the
// frame count and the fades.
std::optional<FrameImage> Renderer::Capture(Scene& scene, glm::ivec2 size, std::string* error) {
  if (size.x <= 0 || size.y <= 0) {
    if (error) *error = "there is no frame to capture";
    return std::nullopt;
  }
  while (glGetError() != GL_NO_ERROR) {
  }  // only this capture's own errors count below
  const GLuint previous = CurrentFramebuffer();
  // At least kCaptureSamples are asked for even when the screen itself uses one, within what the
  // driver allows.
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
  // Pixels cannot be read straight from a multisampled framebuffer, hence the resolved copy.
  glBindFramebuffer(GL_FRAMEBUFFER, resolved.fbo.id());

  std::vector<uint8_t> rgba(static_cast<size_t>(size.x) * static_cast<size_t>(size.y) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // RGBA bytes are a format ES always accepts for reading such a target; the alpha is dropped
  // below.
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  glBindFramebuffer(GL_FRAMEBUFFER, previous);
  if (const GLenum e = glGetError(); e != GL_NO_ERROR) {
    if (error) *error = "GL error " + std::to_string(e) + " while reading the frame back";
    return std::nullopt;
  }

  // GL reads bottom row first; images are stored top row first.
  FrameImage image{size.x, size.y, std::vector<uint8_t>(static_cast<size_t>(size.x) * static_cast<size_t>(size.y) * 3)};
  for (int y = 0; y < size.y; ++y) {
    // With a height of 4, image row 0 comes from GL row 3.
    const uint8_t* src = &rgba[static_cast<size_t>(size.y - 1 - y) * static_cast<size_t>(size.x) * 4];
    uint8_t* dst = &image.rgb[static_cast<size_t>(y) * static_cast<size_t>(size.x) * 3];
    for (int x = 0; x < size.x; ++x) std::memcpy(dst + x * 3, src + x * 4, 3);
  }
  return image;
}

// Painters run in the order added, after the widget overlays and before the pause panel.
void Renderer::AddOverlayPainter(OverlayPainter paint) { impl_->overlayPainters.push_back(std::move(paint)); }
void Renderer::SetPausePanel(bool shown) { impl_->paused = shown; }
bool Renderer::pausePanel() const { return impl_->paused; }

// Set by DrawFrame, so a capture counts as a frame and DrawEmpty does not.
bool Renderer::hasFrame() const { return impl_->drewFrame; }
// Keeps the value of the last frame that had a camera.
const glm::mat4& Renderer::lastViewProjection() const { return impl_->mainViewProjection; }
glm::ivec2 Renderer::lastSize() const { return impl_->size; }
const std::vector<BadgePlace>& Renderer::lastBadges() const { return impl_->badges; }
const RenderStats& Renderer::stats() const { return impl_->stats; }
// Handed out for changing in place; the next frame drawn reads it.
Lighting& Renderer::lighting() { return impl_->lighting; }
FontLibrary& Renderer::fonts() { return impl_->fonts; }
const std::string& Renderer::description() const { return impl_->description; }

}  // namespace engine
