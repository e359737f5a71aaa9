// The browser's front end: the page's canvas with a WebGL 2 context, touch (several fingers at
// once), mouse and keys through emscripten's html5.h, the canvas kept at the window's size times
// the device pixel ratio, the page's visibility pausing a mission as a lost focus does on the
// desktop, and frames on the browser's animation frames, held to the engine's frame cap.
#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/FrontEnd.h"
#include "engine/app/KeyPad.h"

struct EmscriptenTouchEvent;
struct EmscriptenMouseEvent;
struct EmscriptenKeyboardEvent;

namespace engine {

class Engine;
class Renderer;
class Scene;

class WebFrontEnd : public FrontEnd {
 public:
  // The canvas the page gives the game.
  static constexpr const char* kCanvas = "#canvas";

  // Nullptr and a reason when the page has no WebGL 2.
  static std::unique_ptr<WebFrontEnd> Open(Engine& engine, std::string* error);
  ~WebFrontEnd() override;
  WebFrontEnd(const WebFrontEnd&) = delete;
  WebFrontEnd& operator=(const WebFrontEnd&) = delete;

  // One animation frame of the browser: runs an engine frame when the frame cap says one is due,
  // on the time that has really passed, and draws it.
  void RunFrame() override;
  // One console frame: exactly 1/40 s, as a headless run takes it; drawn only when asked, since
  // nobody watches the frames of a wait.
  void StepFixedFrame(bool draw);
  // Draws what is there without running a frame.
  void Redraw();

  // As on the desktop: which scenes freeze behind the pause panel when the page is hidden.
  void SetPauseRule(std::function<bool(const Scene&)> rule) { pauseRule_ = std::move(rule); }
  bool paused() const { return paused_; }
  // The phone's back gesture, handed over by the page.
  void Back();

  Renderer& renderer() { return *renderer_; }
  KeyPad& keys() { return keys_; }

 private:
  WebFrontEnd(Engine& engine, int context);
  void UpdateSize();
  glm::vec2 FromCanvasPoint(double cssX, double cssY) const;
  int FingerPointer(int identifier, bool create);
  void ReleaseAllPointers();
  void Pause();
  void Resume();
  void Present();

  bool OnTouch(int type, const EmscriptenTouchEvent& e);
  bool OnMouse(int type, const EmscriptenMouseEvent& e);
  bool OnKey(int type, const EmscriptenKeyboardEvent& e);
  void OnVisibility(bool hidden);

  Engine& engine_;
  int context_;
  std::unique_ptr<Renderer> renderer_;
  glm::ivec2 drawable_{0};
  glm::vec2 cssSize_{0.0f};
  bool drew_ = false;
  bool skipDraw_ = false;  // a console wait's frame
  bool liveFrame_ = false;  // inside RunFrame's engine frame
  bool drewOnce_ = false;   // the canvas holds a picture of the game
  bool mouseDown_ = false;
  std::vector<int> fingers_;  // touch identifiers by pointer slot (pointer id = slot + 1); -1 free
  KeyPad keys_;
  double lastFrameMs_ = 0.0;   // when the last engine frame ran; 0: none yet (or just resumed)
  double nextDeadlineMs_ = 0.0;
  std::function<bool(const Scene&)> pauseRule_;
  bool paused_ = false;
  bool resumePressed_ = false;
};

}  // namespace engine
