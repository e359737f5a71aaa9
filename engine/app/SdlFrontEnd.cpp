#include "engine/app/SdlFrontEnd.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <glm/common.hpp>
#include <optional>

#include "engine/ads/AdOverlayPainter.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/render/Renderer.h"
#include "engine/store/ProfileStore.h"
#include "engine/ui/PausePanel.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

constexpr int kMousePointer = 0;
// Before the first frame there is no measured delta: take one frame of the cap (or of 60 Hz).
constexpr float kFirstFrameRate = 60.0f;
// A pad's stick rests a little off its middle; nearer than this counts as let go.
constexpr float kStickDeadZone = 0.2f;
// Sleeping is coarse: sleep until this close to the deadline, then yield the rest.
constexpr double kSpinSeconds = 0.002;

// The contexts asked for, in order. On X11 a software rasteriser's frames reach the X server
// through shared memory under GLX but through the socket under EGL: a 2560x1440 mission frame on
// llvmpipe took about 13 ms through GLX and 26 ms through EGL, and both open as fast. EGL is the
// fallback for an X server whose GLX offers no ES context. The window itself is single-sampled:
// the renderer smooths edges in a target of its own where the GPU makes that cheap.
struct ContextAttempt {
  bool es;
  int major, minor;
  bool egl;
};
constexpr ContextAttempt kAttempts[] = {{true, 3, 0, false}, {true, 3, 0, true}, {false, 3, 3, false}};

// SDL's own messages are library chatter: they go to the detail log, not to the player.
void RouteSdlLog() {
  SDL_LogSetOutputFunction(
      [](void*, int, SDL_LogPriority, const char* message) { DetailLog(std::string("SDL: ") + message); }, nullptr);
}

// On a Linux desktop with neither an X nor a Wayland display there is nothing to open, and asking
// SDL anyway makes the display libraries print their own complaints first.
bool NoDisplayAtAll() {
#if defined(__linux__) && !defined(__ANDROID__)
  const auto set = [](const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
  };
  return !set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("SDL_VIDEODRIVER");
#else
  return false;
#endif
}

std::string NoDisplay(const std::string& why) {
  return "cannot open a window (" + why + "); run with --headless to play without a display";
}

}  // namespace

// --- Keyboard helpers ------------------------------------------------------------------------

std::unique_ptr<SdlFrontEnd> SdlFrontEnd::Open(Engine& engine, const WindowOptions& options, std::string* error) {
  auto fail = [&](std::string why) -> std::unique_ptr<SdlFrontEnd> {
    if (error) *error = std::move(why);
    return nullptr;
  };
  // The phone's back key comes as SDL_SCANCODE_AC_BACK only when trapped; mouse events must not
  // come back as touches, or a tap would count twice.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  RouteSdlLog();
  if (NoDisplayAtAll()) return fail(NoDisplay("no display"));
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(NoDisplay(std::string("no display: ") + SDL_GetError()));
  const char* driver = SDL_GetCurrentVideoDriver();
  // SDL falls back on a window nobody can see when there is no display; only take that when asked.
  const bool invisibleDriver = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
  if (invisibleDriver && !std::getenv("SDL_VIDEODRIVER")) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return fail(NoDisplay("no display"));
  }
  if (options.width <= 0 || options.height <= 0) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return fail("the window size must be positive");
  }

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  std::string lastError = "no GL context";
  for (const ContextAttempt& a : kAttempts) {
    // Destroying a failed window unloads the GL library, so each attempt loads the one it asks for.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, a.egl ? "1" : "0");
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.minor);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          options.width, options.height, flags);
    if (!window) {
      lastError = SDL_GetError();
      continue;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
      lastError = SDL_GetError();
      SDL_DestroyWindow(window);
      continue;
    }
    std::unique_ptr<SdlFrontEnd> front(new SdlFrontEnd(engine, window, context));
    std::string why;
    // The linked programs are kept beside the profile; a profile in memory keeps none.
    const std::filesystem::path& profile = engine.store().path();
    front->renderer_ = Renderer::Create(&why, profile.empty() ? profile : profile.parent_path() / "programs");
    if (!front->renderer_) {
      lastError = why;
      continue;  // the destructor frees this window and context
    }
    AddAdOverlayPainter(*front->renderer_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);  // the front end holds its own
    return front;
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return fail("cannot make an OpenGL ES 3.0 or OpenGL 3.3 context: " + lastError);
}

SdlFrontEnd::SdlFrontEnd(Engine& engine, SDL_Window* window, void* context)
    : engine_(engine), window_(window), context_(context) {
  // Each front end holds the video subsystem once, and the pads' (SDL's controller database maps
  // them; pads already plugged in arrive as device events); its destructor lets both go.
  SDL_InitSubSystem(SDL_INIT_VIDEO);
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) DetailLog(std::string("no gamepads: ") + SDL_GetError());
  UpdateSize();
  engine_.SetRenderHook([this](Scene& scene) {
    if (!renderer_) return;
    renderer_->Draw(scene, drawable_);
    drew_ = true;
  });
}

SdlFrontEnd::~SdlFrontEnd() {
  engine_.SetRenderHook({});
  ReleaseAllPointers();
  renderer_.reset();
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  // The last user of SDL turns it off, which also lets go of what SDL opened for itself (its
  // D-Bus connection). Audio, if it runs on SDL, keeps it alive and turns it off itself.
  if (SDL_WasInit(0) == 0) SDL_Quit();
}

const std::string& SdlFrontEnd::description() const { return renderer_->description(); }

void SdlFrontEnd::UpdateSize() {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  drawable_ = {w, h};
  SDL_GetWindowSize(window_, &w, &h);
  windowSize_ = {w, h};
  // A minimised window has no pixels; the engine keeps the last real size for its layouts.
  if (drawable_.x > 0 && drawable_.y > 0) engine_.setScreenSize(glm::vec2(drawable_));
}

glm::vec2 SdlFrontEnd::FromWindowPoint(int x, int y) const {
  // Mouse positions come in window points from the top-left; screen points are drawable pixels
  // from the bottom-left.
  const float sx = windowSize_.x > 0 ? static_cast<float>(drawable_.x) / static_cast<float>(windowSize_.x) : 1.0f;
  const float sy = windowSize_.y > 0 ? static_cast<float>(drawable_.y) / static_cast<float>(windowSize_.y) : 1.0f;
  return {(static_cast<float>(x) + 0.5f) * sx, static_cast<float>(drawable_.y) - (static_cast<float>(y) + 0.5f) * sy};
}

int SdlFrontEnd::FingerPointer(int64_t finger, bool create) {
  for (size_t i = 0; i < fingers_.size(); ++i) {
    if (fingers_[i] == finger) return static_cast<int>(i) + 1;
  }
  if (!create) return -1;
  // Reuse the lowest free slot, so that ids stay small however many touches a session has.
  for (size_t i = 0; i < fingers_.size(); ++i) {
    if (fingers_[i] == -1) {
      fingers_[i] = finger;
      return static_cast<int>(i) + 1;
    }
  }
  fingers_.push_back(finger);
  return static_cast<int>(fingers_.size());
}

void SdlFrontEnd::ReleaseAllPointers() {
  Input& input = engine_.input();
  if (mouseDown_)
    input.PointerUp(kMousePointer, input.Find(kMousePointer) ? input.Find(kMousePointer)->position : glm::vec2(0.0f));
  mouseDown_ = false;
  for (size_t i = 0; i < fingers_.size(); ++i) {
    if (fingers_[i] == -1) continue;
    const int id = static_cast<int>(i) + 1;
    input.PointerUp(id, input.Find(id) ? input.Find(id)->position : glm::vec2(0.0f));
    fingers_[i] = -1;
  }
  keys_.ReleaseAll();
}

void SdlFrontEnd::Pause() {
  const Scene* scene = engine_.activeScene();
  if (paused_ || !pauseRule_ || !scene || !pauseRule_(*scene)) return;
  paused_ = true;
  resumePressed_ = false;
  if (renderer_) renderer_->SetPausePanel(true);
}

void SdlFrontEnd::Resume() {
  paused_ = false;
  if (renderer_) renderer_->SetPausePanel(false);
  // The time away is no frame of the game's: the next frame is one ordinary beat long.
  lastFrameStart_ = 0;
  nextDeadline_ = 0;
}

bool SdlFrontEnd::HandlePausedEvent(const SDL_Event& e) {
  const auto onResume = [&](glm::vec2 at) { return PausePanel::ResumeRect(glm::vec2(drawable_)).Contains(at); };
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
      const bool inside = onResume(FromWindowPoint(e.button.x, e.button.y));
      if (e.type == SDL_MOUSEBUTTONDOWN) resumePressed_ = inside;
      else if (resumePressed_ && inside) Resume();
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERUP: {
      const glm::vec2 at(e.tfinger.x * static_cast<float>(drawable_.x),
                         (1.0f - e.tfinger.y) * static_cast<float>(drawable_.y));
      if (e.type == SDL_FINGERDOWN) resumePressed_ = onResume(at);
      else if (resumePressed_ && onResume(at)) Resume();
      return true;
    }
    case SDL_KEYDOWN:
      if (e.key.keysym.scancode == SDL_SCANCODE_RETURN || e.key.keysym.scancode == SDL_SCANCODE_KP_ENTER) Resume();
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
      if (e.cbutton.button == SDL_CONTROLLER_BUTTON_A || e.cbutton.button == SDL_CONTROLLER_BUTTON_START) Resume();
      return true;
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION:
      return true;
    case SDL_MOUSEMOTION:
    case SDL_FINGERMOTION:
    case SDL_KEYUP:
      return true;  // the game hears nothing while it stands still
    default:
      return false;
  }
}

void SdlFrontEnd::HandleEvent(const SDL_Event& e) {
  Input& input = engine_.input();
  if (paused_ && HandlePausedEvent(e)) return;
  switch (e.type) {
    case SDL_QUIT:
      closed_ = true;
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      ReleaseAllPointers();
      Pause();
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) closed_ = true;
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateSize();
      // Nothing stays held down while the player is elsewhere, and a mission waits for them.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
        ReleaseAllPointers();
        Pause();
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
      // Touches come as fingers below; SDL's mouse copies of them are ignored here.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      input.PointerDown(kMousePointer, FromWindowPoint(e.button.x, e.button.y));
      mouseDown_ = true;
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
      input.PointerMove(kMousePointer, FromWindowPoint(e.motion.x, e.motion.y));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
      input.PointerUp(kMousePointer, FromWindowPoint(e.button.x, e.button.y));
      mouseDown_ = false;
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const glm::vec2 at(e.tfinger.x * static_cast<float>(drawable_.x),
                         (1.0f - e.tfinger.y) * static_cast<float>(drawable_.y));
      const int id = FingerPointer(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      if (id < 0) break;
      if (e.type == SDL_FINGERDOWN) input.PointerDown(id, at);
      if (e.type == SDL_FINGERMOTION) input.PointerMove(id, at);
      if (e.type == SDL_FINGERUP) {
        input.PointerUp(id, at);
        fingers_[static_cast<size_t>(id - 1)] = -1;
      }
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const bool down = e.type == SDL_KEYDOWN;
      const SDL_Scancode sc = e.key.keysym.scancode;
      if (down && !e.key.repeat && (sc == SDL_SCANCODE_ESCAPE || sc == SDL_SCANCODE_AC_BACK) && engine_.isAndroid()) {
        input.BackKey();
      }
      switch (sc) {
        case SDL_SCANCODE_W:
        case SDL_SCANCODE_UP:
          keys_.Set(KeyPad::kUp, down);
          break;
        case SDL_SCANCODE_S:
        case SDL_SCANCODE_DOWN:
          keys_.Set(KeyPad::kDown, down);
          break;
        case SDL_SCANCODE_A:
        case SDL_SCANCODE_LEFT:
          keys_.Set(KeyPad::kLeft, down);
          break;
        case SDL_SCANCODE_D:
        case SDL_SCANCODE_RIGHT:
          keys_.Set(KeyPad::kRight, down);
          break;
        case SDL_SCANCODE_Q:
          keys_.Set(KeyPad::kTurnLeft, down);
          break;
        case SDL_SCANCODE_E:
          keys_.Set(KeyPad::kTurnRight, down);
          break;
        case SDL_SCANCODE_1:
          keys_.Set(KeyPad::kAction1, down);
          break;
        case SDL_SCANCODE_2:
          keys_.Set(KeyPad::kAction2, down);
          break;
        default:
          break;
      }
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERAXISMOTION:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      HandlePad(e);
      break;
    default:
      break;
  }
}

void SdlFrontEnd::HandlePad(const SDL_Event& e) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
      if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
        pads_.push_back(pad);
        DetailLog(std::string("gamepad: ") + (SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "?"));
      }
      break;
    case SDL_CONTROLLERDEVICEREMOVED: {
      SDL_GameController* pad = SDL_GameControllerFromInstanceID(e.cdevice.which);
      if (!pad) break;
      pads_.erase(std::remove(pads_.begin(), pads_.end(), pad), pads_.end());
      SDL_GameControllerClose(pad);
      // Nothing stays held by a pad that has gone.
      for (int k = 0; k < KeyPad::kKeyCount; ++k) keys_.Set(static_cast<KeyPad::Key>(k), false, KeyPad::kGamepad);
      padStick_ = glm::vec2(0.0f);
      keys_.SetAnalog(padStick_);
      break;
    }
    case SDL_CONTROLLERAXISMOTION: {
      const float v = std::clamp(static_cast<float>(e.caxis.value) / 32767.0f, -1.0f, 1.0f);
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) padStick_.x = v;
      else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) padStick_.y = -v;  // SDL's y points down
      else break;
      keys_.SetAnalog(glm::length(padStick_) < kStickDeadZone ? glm::vec2(0.0f) : padStick_);
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
      switch (e.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
          keys_.Set(KeyPad::kTurnLeft, down, KeyPad::kGamepad);
          break;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
          keys_.Set(KeyPad::kTurnRight, down, KeyPad::kGamepad);
          break;
        case SDL_CONTROLLER_BUTTON_A:
          keys_.Set(KeyPad::kAction1, down, KeyPad::kGamepad);
          break;
        case SDL_CONTROLLER_BUTTON_B:
          keys_.Set(KeyPad::kAction2, down, KeyPad::kGamepad);
          break;
        case SDL_CONTROLLER_BUTTON_START:
          if (down && engine_.isAndroid()) engine_.input().BackKey();
          break;
        default:
          break;
      }
      break;
    }
    default:
      break;
  }
}

void SdlFrontEnd::Pace() {
  const int fps = engine_.time().targetFrameRate();
  // With a cap the clock paces the frames (a 40 fps cap cannot ride a 60 Hz vsync evenly);
  // without one, vsync keeps an uncapped game from spinning.
  const int wantInterval = fps > 0 ? 0 : 1;
  if (wantInterval != swapInterval_) {
    SDL_GL_SetSwapInterval(wantInterval);
    swapInterval_ = wantInterval;
  }
  if (fps <= 0) return;
  const uint64_t freq = SDL_GetPerformanceFrequency();
  const uint64_t period = freq / static_cast<uint64_t>(fps);
  uint64_t now = SDL_GetPerformanceCounter();
  if (nextDeadline_ == 0 || now > nextDeadline_ + period) {
    nextDeadline_ = now + period;  // fell behind (or first frame): start the beat again from here
  }
  const uint64_t spin = static_cast<uint64_t>(kSpinSeconds * static_cast<double>(freq));
  while (now + spin < nextDeadline_) {
    SDL_Delay(static_cast<Uint32>((nextDeadline_ - now - spin) * 1000 / freq));
    now = SDL_GetPerformanceCounter();
  }
  while (now < nextDeadline_) {
    SDL_Delay(0);
    now = SDL_GetPerformanceCounter();
  }
  nextDeadline_ += period;
}

void SdlFrontEnd::RunFrame() {
  const uint64_t freq = SDL_GetPerformanceFrequency();
  const uint64_t start = SDL_GetPerformanceCounter();
  float delta;
  if (lastFrameStart_ == 0) {
    const int fps = engine_.time().targetFrameRate();
    delta = 1.0f / (fps > 0 ? static_cast<float>(fps) : kFirstFrameRate);
  } else {
    delta = static_cast<float>(static_cast<double>(start - lastFrameStart_) / static_cast<double>(freq));
  }
  lastFrameStart_ = start;

  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(e);
  UpdateSize();
  if (paused_) {
    // The frozen scene under the panel: drawn, never stepped.
    Scene* scene = engine_.activeScene();
    if (scene && renderer_) renderer_->Draw(*scene, drawable_);
    else if (renderer_) renderer_->DrawEmpty(drawable_);
    SDL_GL_SwapWindow(window_);
    Pace();
    return;
  }
  keys_.Feed(engine_);

  drew_ = false;
  engine_.Frame(delta);
  if (!drew_ && renderer_) renderer_->DrawEmpty(drawable_);
  SDL_GL_SwapWindow(window_);
  Pace();
}

}  // namespace engine
