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
  // Pointer ids of the keyboard helpers, apart from the mouse (0), fingers and the console's.
  static constexpr int kKeyStickPointer = 2000;
  static constexpr int kKeyTurnLeftPointer = 2001;
  static constexpr int kKeyTurnRightPointer = 2002;

  static constexpr int kKeyAction1Pointer = 2003;
  static constexpr int kKeyAction2Pointer = 2004;
  using Bindings = ControlBindings;
  // WASD, the arrows or a pad's left stick hold the joystick over; Q and E or the pad's shoulders
  // hold the turn buttons down; 1 and 2 or the pad's face buttons press the two actions: the same
  // pointer events a finger would make on the bound objects of the running scene.
  class KeyPad {
   public:
    enum Key { kUp, kDown, kLeft, kRight, kTurnLeft, kTurnRight, kAction1, kAction2, kKeyCount };
    enum Source { kKeyboard, kGamepad, kSourceCount };
    // How far from its middle (its pivot) the thumb sits, in fractions of the joystick's width
    // and height: far enough for a full deflection in every direction.
    static constexpr float kReachX = 0.5f;
    static constexpr float kReachY = 0.67f;

    KeyPad() = default;
    explicit KeyPad(Bindings bindings) : bindings_(std::move(bindings)) {}
    void SetBindings(Bindings bindings) { bindings_ = std::move(bindings); }
    void Set(Key key, bool down, Source from = kKeyboard) { held_[from][key] = down; }
    // A pad's analog stick, each axis from -1 to 1 with y up; (0, 0) leaves the keys in charge.
    void SetAnalog(glm::vec2 deflection) { analog_ = deflection; }
    void ReleaseAll() {
      for (auto& keys : held_) keys.fill(false);
      analog_ = glm::vec2(0.0f);
    }
    // Once a frame, before the engine's frame: presses, moves and releases for what changed.
    void Feed(Engine& engine);

   private:
    bool Held(Key k) const { return held_[kKeyboard][k] || held_[kGamepad][k]; }
    void FeedStick(Engine& engine);
    void FeedButton(Engine& engine, bool want, int pointer, const std::string& name, bool& held);
    Bindings bindings_;
    std::array<std::array<bool, kKeyCount>, kSourceCount> held_{};
    glm::vec2 analog_{0.0f};
    bool stickHeld_ = false;
    glm::vec2 stickAt_{0.0f};
    bool turnLeftHeld_ = false;
    bool turnRightHeld_ = false;
    bool action1Held_ = false;
    bool action2Held_ = false;
  };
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
