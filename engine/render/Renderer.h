// The GL renderer: draws the running scene from every live camera in rising depth (meshes lit by
// one sun, blob shadows, world-space widgets and 3D text), then the screen canvases and the ad
// overlay on top. It needs a current OpenGL ES 3.0 (or desktop GL 3.3 core) context; nothing in
// its header pulls in GL.
#pragma once

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/SightBadges.h"

namespace engine {

class FontLibrary;
class QuadList;
class Scene;
class WidgetPainter;

struct RenderStats {
  int drawCalls = 0;
  int cameras = 0;
  int instances = 0;  // mesh copies drawn, after culling
  int culled = 0;     // mesh copies skipped as out of view
  int triangles = 0;
  int shadows = 0;
  int quads = 0;  // widget, picture and glyph quads
  int badges = 0;  // edge badges pointing to things off the screen
};

// One sun and a sky. Tuned so that a face turned to the sky shows its colour as given (sky plus
// sun add up to about one), faces towards the camera somewhat darker, faces away darker still.
struct Lighting {
  glm::vec3 towardsSun{-0.35f, 0.85f, -0.4f};  // normalised when drawn
  glm::vec3 sunColour{0.5f, 0.48f, 0.44f};
  glm::vec3 skyAmbient{0.58f, 0.6f, 0.64f};
  glm::vec3 groundAmbient{0.36f, 0.34f, 0.32f};
  // Depth along the camera's view where fog begins and where everything is the sky's colour.
  float fogStart = 70.0f;
  float fogEnd = 190.0f;
};

// A frame read back from the GPU: RGB, top row first.
struct FrameImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;
  // The pixel at (x, y) counted from the bottom-left corner, as the engine's screen points are.
  glm::vec3 At(int x, int y) const;
};

class Renderer {
 public:
  // Nullptr and a reason when the context lacks what the renderer needs. With a folder, the
  // linked programs are kept there and loaded from it the next time.
  static std::unique_ptr<Renderer> Create(std::string* error, const std::filesystem::path& programFolder = {});
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Draws the scene into the bound framebuffer, `drawable` pixels large.
  void Draw(Scene& scene, glm::ivec2 drawable);
  // A frame with no scene to show.
  void DrawEmpty(glm::ivec2 drawable);
  // Draws the scene once more into an offscreen image and reads it back, so that the picture is
  // the current frame whatever the window system did with its buffers since.
  std::optional<FrameImage> Capture(Scene& scene, glm::ivec2 size, std::string* error);

  // Paints over every frame, over the screen's canvases and under the pause panel: how a module
  // that shows something over the game (the ads' overlay) has it drawn.
  using OverlayPainter = std::function<void(const Scene& scene, glm::vec2 screen, WidgetPainter& painter, QuadList& out)>;
  void AddOverlayPainter(OverlayPainter paint);

  // The pause panel (PausePanel) over every frame while shown.
  void SetPausePanel(bool shown);
  bool pausePanel() const;

  // Whether a frame has been drawn yet (a screenshot needs one).
  bool hasFrame() const;
  // The first camera's view and projection as the last frame drew it (blended between physics
  // steps), mapping the world to clip space.
  const glm::mat4& lastViewProjection() const;
  glm::ivec2 lastSize() const;
  // Where the last frame put its badges at the screen's edge (pixels from the bottom left).
  const std::vector<BadgePlace>& lastBadges() const;
  const RenderStats& stats() const;
  Lighting& lighting();
  FontLibrary& fonts();
  // What the GL driver says it is ("OpenGL ES 3.2 Mesa 22.3.6, llvmpipe").
  const std::string& description() const;

 private:
  struct Impl;
  explicit Renderer(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
