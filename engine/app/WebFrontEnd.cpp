/*
 * Ties the engine to a browser canvas through emscripten's html5 callbacks. Open creates the WebGL
 * 2 context and then the renderer, while the constructor installs the engine's render hook and the
 * event callbacks, which carry a raw pointer to the object. Events arriving between frames update
 * the input, the key pad or the pause state; RunFrame and StepFixedFrame then refresh the canvas
 * size, feed the keys and step the engine, which draws through the hook. The flags skipDraw_,
 * liveFrame_, drew_ and drewOnce_ carry the drawing decision between those methods and the hook.
 */
#ifdef __EMSCRIPTEN__
#include "engine/app/WebFrontEnd.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <cstring>

#include "engine/ads/AdOverlayPainter.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/render/Renderer.h"
#include "engine/ui/PausePanel.h"

namespace engine {
namespace {

constexpr int kMousePointer = 0;
// 25 ms: the step used when there is no earlier frame to measure from, at the start and after a
// resume.
constexpr double kFirstFrameMs = 1000.0 / 40.0;
// The browser's animation frames come at the display's rate; a frame is due when its deadline is
// less than this much of a 60 Hz tick away, so a 40 fps cap rides a 60 Hz display evenly.
constexpr double kHalfTickMs = 8.0;

// The callbacks are captureless lambdas, as a C function pointer requires, so the object travels
// in the user pointer given at registration.
WebFrontEnd* Self(void* user) { return static_cast<WebFrontEnd*>(user); }

}  // namespace

std::unique_ptr<WebFrontEnd> WebFrontEnd::Open(Engine& engine, std::string* error) {
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = false;
  attributes.depth = true;
  attributes.stencil = true;
  attributes.antialias = true;  // the renderer draws straight onto the canvas
  attributes.premultipliedAlpha = false;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kCanvas, &attributes);
  if (context <= 0) {
    if (error) *error = "this browser cannot draw WebGL 2, which the game needs";
    return nullptr;
  }
  // The renderer makes its GL objects in whichever context is current, so this has to come before
  // Renderer::Create.
  emscripten_webgl_make_context_current(context);
  std::unique_ptr<WebFrontEnd> front(new WebFrontEnd(engine, static_cast<int>(context)));
  std::string why;
  front->renderer_ = Renderer::Create(&why);
  // Returning here destroys front, whose destructor takes back the render hook, the listeners and
  // the context, so a failed Open leaves nothing pointing at a dead object.
  if (!front->renderer_) {
    if (error) *error = "the browser's WebGL 2 cannot run the game's renderer: " + why;
    return nullptr;
  }
  AddAdOverlayPainter(*front->renderer_);
  return front;
}

WebFrontEnd::WebFrontEnd(Engine& engine, int context) : engine_(engine), context_(context) {
  UpdateSize();
  // drew_ reports back to the method that started the frame whether a scene reached the canvas;
  // without it StepFixedFrame would paint an empty picture over a drawn one.
  engine_.SetRenderHook([this](Scene& scene) {
    if (!renderer_ || skipDraw_) return;
    // A live frame that built or switched to a scene has been long already: the canvas keeps its
    // last picture, and the next frame draws, so the page never stands still for both at once.
    if (liveFrame_ && drewOnce_ && engine_.scenes().builtSceneThisFrame()) return;
    drewOnce_ = true;
    renderer_->Draw(scene, drawable_);
    drew_ = true;
  });
  auto touch = [](int type, const EmscriptenTouchEvent* e, void* user) -> EM_BOOL {
    return Self(user)->OnTouch(type, *e);
  };
  emscripten_set_touchstart_callback(kCanvas, this, true, touch);
  emscripten_set_touchmove_callback(kCanvas, this, true, touch);
  emscripten_set_touchend_callback(kCanvas, this, true, touch);
  emscripten_set_touchcancel_callback(kCanvas, this, true, touch);
  auto mouse = [](int type, const EmscriptenMouseEvent* e, void* user) -> EM_BOOL {
    return Self(user)->OnMouse(type, *e);
  };
  emscripten_set_mousedown_callback(kCanvas, this, true, mouse);
  emscripten_set_mousemove_callback(kCanvas, this, true, mouse);
  emscripten_set_mouseup_callback(kCanvas, this, true, mouse);
  emscripten_set_mouseleave_callback(kCanvas, this, true, mouse);
  auto key = [](int type, const EmscriptenKeyboardEvent* e, void* user) -> EM_BOOL {
    return Self(user)->OnKey(type, *e);
  };
  // Keys are listened for on the window because a canvas receives key events only while it has the
  // focus.
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, key);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, key);
  emscripten_set_visibilitychange_callback(
      this, true, [](int, const EmscriptenVisibilityChangeEvent* e, void* user) -> EM_BOOL {
        Self(user)->OnVisibility(e->hidden != 0);
        return false;
      });
  // The canvas follows the window; its size is read again at every frame, so a resize or a turn
  // of the phone needs nothing more than the next frame.
  emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true,
                                 [](int, const EmscriptenUiEvent*, void* user) -> EM_BOOL {
                                   Self(user)->UpdateSize();
                                   return false;
                                 });
  emscripten_set_orientationchange_callback(this, true,
                                            [](int, const EmscriptenOrientationChangeEvent*, void* user) -> EM_BOOL {
                                              Self(user)->UpdateSize();
                                              return false;
                                            });
}

// The hook and the listeners hold this object's address, so they go first. The renderer is
// released while its context still exists, since its GL objects belong to that context.
WebFrontEnd::~WebFrontEnd() {
  engine_.SetRenderHook({});
  emscripten_html5_remove_all_event_listeners();
  ReleaseAllPointers();
  renderer_.reset();
  emscripten_webgl_destroy_context(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(context_));
}

void WebFrontEnd::UpdateSize() {
  double cssW = 0.0, cssH = 0.0;
  emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
  // A ratio below 1, as when the page is zoomed out, counts as 1, so the canvas keeps at least one
  // pixel per CSS pixel.
  const double ratio = std::max(1.0, emscripten_get_device_pixel_ratio());
  const glm::ivec2 want(static_cast<int>(std::lround(cssW * ratio)), static_cast<int>(std::lround(cssH * ratio)));
  cssSize_ = glm::vec2(static_cast<float>(cssW), static_cast<float>(cssH));
  if (want.x <= 0 || want.y <= 0) return;  // a page laid out with no room yet
  // Setting a canvas's size clears it and reallocates its buffer even when the numbers are the
  // same, so it is done only on a real change.
  if (want != drawable_) {
    emscripten_set_canvas_element_size(kCanvas, want.x, want.y);
    drawable_ = want;
  }
  engine_.setScreenSize(glm::vec2(drawable_));
}

// Turns CSS pixels counted from the canvas's top left into drawable pixels counted from its bottom
// left. With an 800x600 CSS canvas at ratio 2 the drawable is 1600x1200, and the point (100, 50)
// becomes (200, 1100). A side with no CSS size yet is scaled by 1 to avoid dividing by zero.
glm::vec2 WebFrontEnd::FromCanvasPoint(double cssX, double cssY) const {
  const float sx = cssSize_.x > 0.0f ? static_cast<float>(drawable_.x) / cssSize_.x : 1.0f;
  const float sy = cssSize_.y > 0.0f ? static_cast<float>(drawable_.y) / cssSize_.y : 1.0f;
  return {static_cast<float>(cssX) * sx, static_cast<float>(drawable_.y) - static_cast<float>(cssY) * sy};
}

// Maps the browser's touch identifier to a small pointer id that stays fixed while the finger is
// down. Ids start at 1 because 0 is the mouse. If identifiers 7 and 9 hold ids 1 and 2 and 7
// lifts, a new finger 12 takes id 1 while 9 keeps 2. Without create, an unknown finger gives -1.
int WebFrontEnd::FingerPointer(int identifier, bool create) {
  for (size_t i = 0; i < fingers_.size(); ++i) {
    if (fingers_[i] == identifier) return static_cast<int>(i) + 1;
  }
  if (!create) return -1;
  for (size_t i = 0; i < fingers_.size(); ++i) {
    if (fingers_[i] == -1) {
      fingers_[i] = identifier;
      return static_cast<int>(i) + 1;
    }
  }
  fingers_.push_back(identifier);
  return static_cast<int>(fingers_.size());
}

// Lifts each held pointer where it was last seen. Clearing the slots also makes later move and end
// events of those fingers unknown to FingerPointer, so OnTouch ignores them until a new touch
// starts.
void WebFrontEnd::ReleaseAllPointers() {
  Input& input = engine_.input();
  const auto lift = [&](int id) {
    const Input::Pointer* p = input.Find(id);
    input.PointerUp(id, p ? p->position : glm::vec2(0.0f));
  };
  if (mouseDown_) lift(kMousePointer);
  mouseDown_ = false;
  for (size_t i = 0; i < fingers_.size(); ++i) {
    if (fingers_[i] == -1) continue;
    lift(static_cast<int>(i) + 1);
    fingers_[i] = -1;
  }
  keys_.ReleaseAll();
}

// Without a rule, without an active scene, or when the rule turns the scene down, the game is not
// paused.
void WebFrontEnd::Pause() {
  const Scene* scene = engine_.activeScene();
  if (paused_ || !pauseRule_ || !scene || !pauseRule_(*scene)) return;
  paused_ = true;
  resumePressed_ = false;
  if (renderer_) renderer_->SetPausePanel(true);
}

void WebFrontEnd::Resume() {
  paused_ = false;
  if (renderer_) renderer_->SetPausePanel(false);
  // Zeroed times make the next RunFrame behave like a first one: it steps 25 ms instead of the
  // whole time spent paused, and starts a new deadline.
  lastFrameMs_ = 0.0;
  nextDeadlineMs_ = 0.0;
}

void WebFrontEnd::Back() {
  if (paused_) return;  // the panel stands until the player taps it
  if (engine_.isAndroid()) engine_.input().BackKey();
}

void WebFrontEnd::OnVisibility(bool hidden) {
  if (!hidden) return;
  // Nothing stays held down while the player is elsewhere, and a mission waits for them.
  ReleaseAllPointers();
  Pause();
}

bool WebFrontEnd::OnTouch(int type, const EmscriptenTouchEvent& e) {
  Input& input = engine_.input();
  for (int i = 0; i < e.numTouches; ++i) {
    const EmscriptenTouchPoint& t = e.touches[i];
    // The event lists the other fingers still on the screen too; only those that changed are acted
    // on.
    if (!t.isChanged) continue;
    const glm::vec2 at = FromCanvasPoint(static_cast<double>(t.targetX), static_cast<double>(t.targetY));
    if (paused_) {
      const bool inside = PausePanel::ResumeRect(glm::vec2(drawable_)).Contains(at);
      // Resuming takes a press that both starts and ends inside the button, so a finger sliding in
      // or out does nothing.
      if (type == EMSCRIPTEN_EVENT_TOUCHSTART) resumePressed_ = inside;
      else if (type == EMSCRIPTEN_EVENT_TOUCHEND && resumePressed_ && inside) Resume();
      continue;
    }
    const int id = FingerPointer(t.identifier, type == EMSCRIPTEN_EVENT_TOUCHSTART);
    if (id < 0) continue;
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART) input.PointerDown(id, at);
    if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) input.PointerMove(id, at);
    if (type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL) {
      input.PointerUp(id, at);
      fingers_[static_cast<size_t>(id - 1)] = -1;
    }
  }
  return true;  // no mouse copies of the touches, no scrolling or zooming of the page
}

bool WebFrontEnd::OnMouse(int type, const EmscriptenMouseEvent& e) {
  const glm::vec2 at = FromCanvasPoint(static_cast<double>(e.targetX), static_cast<double>(e.targetY));
  if (paused_) {
    const bool inside = PausePanel::ResumeRect(glm::vec2(drawable_)).Contains(at);
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN && e.button == 0) resumePressed_ = inside;
    if (type == EMSCRIPTEN_EVENT_MOUSEUP && e.button == 0 && resumePressed_ && inside) Resume();
    return true;
  }
  Input& input = engine_.input();
  switch (type) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
      if (e.button != 0) return false;
      input.PointerDown(kMousePointer, at);
      mouseDown_ = true;
      return true;
    case EMSCRIPTEN_EVENT_MOUSEMOVE:
      if (mouseDown_) input.PointerMove(kMousePointer, at);
      return mouseDown_;
    case EMSCRIPTEN_EVENT_MOUSEUP:
    // Leaving the canvas ends the press as a release does, because a button let go outside would
    // not be reported to the canvas.
    case EMSCRIPTEN_EVENT_MOUSELEAVE:
      if (!mouseDown_ || (type == EMSCRIPTEN_EVENT_MOUSEUP && e.button != 0)) return false;
      input.PointerUp(kMousePointer, at);
      mouseDown_ = false;
      return true;
    default:
      return false;
  }
}

bool WebFrontEnd::OnKey(int type, const EmscriptenKeyboardEvent& e) {
  const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
  // The code names the physical key, so the WASD block stays in the same place on other keyboard
  // layouts.
  const std::string_view code = e.code;
  if (paused_) {
    if (down && (code == "Enter" || code == "NumpadEnter")) Resume();
    return true;
  }
  // Auto-repeat is left out, so holding Escape counts as one Back.
  if (down && !e.repeat && code == "Escape") {
    Back();
    return true;
  }
  struct Binding {
    const char* code;
    KeyPad::Key key;
  };
  static constexpr Binding kBindings[] = {
      {"KeyW", KeyPad::kUp},           {"ArrowUp", KeyPad::kUp},         {"KeyS", KeyPad::kDown},
      {"ArrowDown", KeyPad::kDown},    {"KeyA", KeyPad::kLeft},          {"ArrowLeft", KeyPad::kLeft},
      {"KeyD", KeyPad::kRight},        {"ArrowRight", KeyPad::kRight},   {"KeyQ", KeyPad::kTurnLeft},
      {"KeyE", KeyPad::kTurnRight},    {"Digit1", KeyPad::kAction1},     {"Digit2", KeyPad::kAction2},
  };
  for (const Binding& b : kBindings) {
    if (code == b.code) {
      keys_.Set(b.key, down);
      return true;
    }
  }
  return false;  // the browser keeps its own keys (reload, developer tools)
}

void WebFrontEnd::Redraw() {
  UpdateSize();
  Scene* scene = engine_.activeScene();
  if (!renderer_) return;
  if (scene) renderer_->Draw(*scene, drawable_);
  else renderer_->DrawEmpty(drawable_);
}

// liveFrame_ stays false here, so a frame that builds a scene is drawn too when drawing is asked
// for.
void WebFrontEnd::StepFixedFrame(bool draw) {
  UpdateSize();
  keys_.Feed(engine_);
  skipDraw_ = !draw;
  drew_ = false;
  engine_.Frame(HeadlessFrontEnd::kFrameTime);
  skipDraw_ = false;
  if (draw && !drew_ && renderer_) renderer_->DrawEmpty(drawable_);
}

void WebFrontEnd::RunFrame() {
  const double now = emscripten_get_now();
  UpdateSize();
  if (paused_) {
    Redraw();  // the frozen scene under the panel: drawn, never stepped
    return;
  }
  const int fps = engine_.time().targetFrameRate();
  if (fps > 0 && lastFrameMs_ > 0.0) {
    const double period = 1000.0 / fps;
    // At 40 fps on a 60 Hz display, after a frame at 0 the deadline is 25. The tick at 16.7 is
    // skipped (24.7 < 25), 33.3 runs and moves the deadline to 50, 50 runs, 66.7 is skipped and
    // 83.3 runs: gaps of 33 and 17 ms, 25 on average.
    if (now + kHalfTickMs < nextDeadlineMs_) return;  // not due yet: the canvas keeps the last frame
    // The deadline advances by whole periods, so a late tick does not slow the mean rate. More
    // than one period behind, it restarts from now instead of running a burst: with a deadline of
    // 100 and now at 200, the next is 225.
    nextDeadlineMs_ = now > nextDeadlineMs_ + period ? now + period : nextDeadlineMs_ + period;
  } else {
    nextDeadlineMs_ = now + (fps > 0 ? 1000.0 / fps : 0.0);
  }
  const double deltaMs = lastFrameMs_ > 0.0 ? now - lastFrameMs_ : kFirstFrameMs;
  lastFrameMs_ = now;
  keys_.Feed(engine_);
  drew_ = false;
  liveFrame_ = true;
  engine_.Frame(static_cast<float>(deltaMs / 1000.0));
  liveFrame_ = false;
  // Only needed until the first scene is drawn; after that an undrawn frame leaves the previous
  // picture standing.
  if (!drew_ && !drewOnce_ && renderer_) renderer_->DrawEmpty(drawable_);
}

}  // namespace engine
#endif  // __EMSCRIPTEN__
