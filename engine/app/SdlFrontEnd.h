// The windowed front end: an SDL2 window with an OpenGL ES 3.0 context (desktop GL 3.3 core when
// ES cannot be had), mouse and touch as pointers, the back key, keyboard and gamepad helpers for
// desktop players, the renderer in the engine's render slot, and frames paced on the clock to the
// engine's target frame rate.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/FrontEnd.h"
#include "engine/app/KeyPad.h"

struct SDL_Window;
struct _SDL_GameController;
union SDL_Event;

namespace engine {

class Engine;
class Renderer;
class Scene;

struct WindowOptions {
  int width = 1280;  // window points; the drawable may have more pixels on a high-DPI screen
  int height = 720;
  bool fullscreen = false;
  bool hidden = false;  // a window nobody sees (tests, benchmarks)
  std::string title = "Dogwatch";
};

class SdlFrontEnd : public FrontEnd {
 public:
  using KeyPad = engine::KeyPad;
  using Bindings = ControlBindings;
  // Pointer ids of the keyboard helpers, apart from the mouse (0), fingers and the console's.
  static constexpr int kKeyStickPointer = KeyPad::kKeyStickPointer;
  static constexpr int kKeyTurnLeftPointer = KeyPad::kKeyTurnLeftPointer;
  static constexpr int kKeyTurnRightPointer = KeyPad::kKeyTurnRightPointer;
  static constexpr int kKeyAction1Pointer = KeyPad::kKeyAction1Pointer;
  static constexpr int kKeyAction2Pointer = KeyPad::kKeyAction2Pointer;
  // Nullptr and a reason (naming --headless when there is no display) when no window opens.
  static std::unique_ptr<SdlFrontEnd> Open(Engine& engine, const WindowOptions& options, std::string* error);
  ~SdlFrontEnd() override;
  SdlFrontEnd(const SdlFrontEnd&) = delete;
  SdlFrontEnd& operator=(const SdlFrontEnd&) = delete;

  void RunFrame() override;

  // Which scenes freeze behind the pause panel when the player goes elsewhere (the window loses
  // its focus or is minimised, the phone sends the game to the background): the game's missions.
  // While paused the engine runs no frame at all, so the game clock, physics and timers stand
  // still without the time scale being touched; a tap on the panel's resume button (or Return)
  // goes on from exactly there. No rule: nothing pauses (console runs).
  void SetPauseRule(std::function<bool(const Scene&)> rule) { pauseRule_ = std::move(rule); }
  bool paused() const { return paused_; }
  // Handles one SDL event as the frame loop does (tests hand in synthetic ones).
  void Handle(const SDL_Event& e) { HandleEvent(e); }
  bool closed() const override { return closed_; }

  Renderer& renderer() { return *renderer_; }
  SDL_Window* window() const { return window_; }
  glm::ivec2 drawableSize() const { return drawable_; }
  KeyPad& keys() { return keys_; }
  // What GL context the window got ("OpenGL ES 3.2 Mesa ..., llvmpipe").
  const std::string& description() const;

 private:
  SdlFrontEnd(Engine& engine, SDL_Window* window, void* context);
  void HandleEvent(const SDL_Event& e);
  void UpdateSize();
  glm::vec2 FromWindowPoint(int x, int y) const;
  int FingerPointer(int64_t finger, bool create);
  void ReleaseAllPointers();
  void Pace();
  void Pause();
  void Resume();
  // While paused, the pointer, key and pad events that answer the panel; true when the event was one.
  bool HandlePausedEvent(const SDL_Event& e);
  void HandlePad(const SDL_Event& e);

  Engine& engine_;
  SDL_Window* window_;
  void* context_;
  std::unique_ptr<Renderer> renderer_;  // goes before the context it draws with
  glm::ivec2 drawable_{0};
  glm::ivec2 windowSize_{0};
  bool closed_ = false;
  bool drew_ = false;
  bool mouseDown_ = false;
  std::vector<int64_t> fingers_;  // SDL finger ids by pointer slot (pointer id = slot + 1)
  KeyPad keys_;
  uint64_t lastFrameStart_ = 0;
  uint64_t nextDeadline_ = 0;
  int swapInterval_ = -1;
  std::function<bool(const Scene&)> pauseRule_;
  bool paused_ = false;
  bool resumePressed_ = false;  // a press began on the resume button
  std::vector<_SDL_GameController*> pads_;  // every pad plugged in; any of them plays
  glm::vec2 padStick_{0.0f};
};

}  // namespace engine
