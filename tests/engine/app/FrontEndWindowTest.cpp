// The windowed front end over the real mission: it stands still behind the pause panel while the
// player is away from the window and goes on from exactly there when they tap Resume (the menus
// keep running), and a gamepad drives the joystick and the turn buttons.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/ads/OfflineAds.h"
#include "engine/app/SdlFrontEnd.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/render/Renderer.h"
#include "engine/store/ProfileStore.h"
#include "engine/ui/PausePanel.h"
#include "engine/ui/Slider.h"
#include "menu/SceneNames.h"
#include "scenes/Scenes.h"
#include "state/DataCenter.h"
#include "support/HiddenWindow.h"

namespace {
using namespace engine;

class FrontEndWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetLogToStderr(false);
    DataCenter = SharedState{};
    std::string error;
    const auto profile = std::filesystem::path(::testing::TempDir()) / "pause-profile.db";
    std::filesystem::remove(profile);
    engine_ = std::make_unique<Engine>(5);
    engine_->SetStore(ProfileStore::Open(profile, &error));
    engine_->Provide<AudioDevice>(std::make_unique<RecordingAudio>());
    engine_->Provide<AdServices>(std::make_unique<OfflineAds>(*engine_, false));
    scenes::RegisterAll(*engine_);
    // A hidden window never has the focus; SDL drops pad input without it unless told.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    front_ = testing_support::OpenHiddenWindow(*engine_, &error);
    if (!front_) GTEST_SKIP() << "no window can be opened here: " << error;
    front_->SetPauseRule(scenes::PausesWhenAway);
    front_->keys().SetBindings(scenes::Controls());
  }
  void TearDown() override {
    front_.reset();
    engine_.reset();
    DataCenter = SharedState{};
    SetLogToStderr(true);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) front_->RunFrame();
  }
  float TimeLeft() {
    Object* timer = engine_->activeScene()->Find("Timer");
    return timer ? timer->GetComponent<Slider>()->value() : -1.0f;
  }
  void Window(SDL_WindowEventID what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(what);
    front_->Handle(e);
  }
  // A left click at a point of the drawable (pixels from the bottom-left corner); the window's
  // points are its pixels here.
  void Click(glm::vec2 at) {
    SDL_Event e{};
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<int>(at.x);
    e.button.y = front_->drawableSize().y - static_cast<int>(at.y);
    e.type = SDL_MOUSEBUTTONDOWN;
    front_->Handle(e);
    e.type = SDL_MOUSEBUTTONUP;
    front_->Handle(e);
  }
  glm::vec2 ResumeButton() { return PausePanel::ResumeRect(glm::vec2(front_->drawableSize())).centre(); }

  std::unique_ptr<Engine> engine_;
  std::unique_ptr<SdlFrontEnd> front_;
};

TEST_F(FrontEndWindowTest, AMissionFreezesWhileAwayAndResumesWhereItStood) {
  engine_->scenes().LoadNow(std::string(SceneNames::Play));
  Frames(5);
  const float before = TimeLeft();
  ASSERT_GT(before, 0.0f);

  Window(SDL_WINDOWEVENT_FOCUS_LOST);
  EXPECT_TRUE(front_->paused());
  EXPECT_TRUE(front_->renderer().pausePanel());
  const long frames = engine_->time().frameCount();
  Frames(20);
  EXPECT_FLOAT_EQ(TimeLeft(), before) << "the mission clock ran while the player was away";
  EXPECT_EQ(engine_->time().frameCount(), frames);
  EXPECT_FLOAT_EQ(engine_->time().timeScale(), 1.0f);

  SDL_Delay(400);  // away for a while
  Window(SDL_WINDOWEVENT_FOCUS_GAINED);
  Frames(3);
  EXPECT_TRUE(front_->paused()) << "coming back shows the panel until the player taps Resume";
  Click({5.0f, 5.0f});  // beside the button: still paused
  EXPECT_TRUE(front_->paused());
  Click(ResumeButton());
  EXPECT_FALSE(front_->paused());
  EXPECT_FALSE(front_->renderer().pausePanel());
  // The mission runs on by the frames it runs, not by the time it stood.
  float ran = 0.0f;
  for (int i = 0; i < 4; ++i) {
    front_->RunFrame();
    ran += engine_->time().deltaTime();
  }
  EXPECT_LT(TimeLeft(), before);
  EXPECT_NEAR(TimeLeft(), before - ran, 1e-3f) << "the time away must not count";
}

TEST_F(FrontEndWindowTest, TheTimeScaleComesBackAsItWasEvenUnderTheFailPopUp) {
  engine_->scenes().LoadNow(std::string(SceneNames::Play));
  Frames(3);
  engine_->time().setTimeScale(0.0f);  // the fail pop-up waits for an answer
  Window(SDL_WINDOWEVENT_MINIMIZED);
  ASSERT_TRUE(front_->paused());
  Frames(5);
  Click(ResumeButton());
  EXPECT_FALSE(front_->paused());
  EXPECT_FLOAT_EQ(engine_->time().timeScale(), 0.0f);
}

TEST_F(FrontEndWindowTest, TheMenusKeepRunning) {
  engine_->scenes().LoadNow(std::string(SceneNames::Main));
  Frames(2);
  Window(SDL_WINDOWEVENT_FOCUS_LOST);
  EXPECT_FALSE(front_->paused());
  const long frames = engine_->time().frameCount();
  Frames(3);
  EXPECT_EQ(engine_->time().frameCount(), frames + 3);
}

TEST_F(FrontEndWindowTest, AGamepadDrivesTheStickAndTheTurnButtons) {
  engine_->scenes().LoadNow(std::string(SceneNames::Play));
  Frames(3);
  // Plugged in while the game runs: the front end picks it up from SDL's device event.
  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                              SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(index, 0) << SDL_GetError();
  SDL_Joystick* pad = SDL_JoystickOpen(index);
  ASSERT_NE(pad, nullptr) << SDL_GetError();
  ASSERT_TRUE(SDL_IsGameController(index));
  Frames(2);

  Scene& play = *engine_->activeScene();
  const glm::vec3 start = play.Find("Rig")->transform().position();
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, -32767);  // pushed away from the player
  Frames(30);
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, 0);
  Frames(2);
  EXPECT_GT(glm::length(play.Find("Rig")->transform().position() - start), 1.0f) << "the rig did not drive";
  for (const Input::Pointer& p : engine_->input().pointers()) EXPECT_FALSE(p.down) << "left held: " << p.id;

  const float yaw = play.Find("CameraPo")->transform().eulerAngles().y;
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 1);
  Frames(10);
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 0);
  Frames(2);
  EXPECT_GT(std::abs(play.Find("CameraPo")->transform().eulerAngles().y - yaw), 1.0f) << "the view did not turn";

  // Unplugged with the shoulder held: nothing stays down.
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 1);
  Frames(2);
  SDL_JoystickClose(pad);
  SDL_JoystickDetachVirtual(index);
  Frames(2);
  for (const Input::Pointer& p : engine_->input().pointers()) EXPECT_FALSE(p.down) << "left held: " << p.id;
}

}  // namespace
