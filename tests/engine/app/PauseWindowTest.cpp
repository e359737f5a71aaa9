// A mission stands still behind the pause panel while the player is away from the window, and
// goes on from exactly there when they tap Resume; the menus keep running.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/ads/OfflineAds.h"
#include "engine/app/SdlFrontEnd.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"
#include "engine/store/ProfileStore.h"
#include "engine/ui/PausePanel.h"
#include "engine/ui/Slider.h"
#include "menu/SceneNames.h"
#include "scenes/Scenes.h"
#include "state/DataCenter.h"

namespace {
using namespace engine;

// Runs a hidden SDL front end over a real engine with a recording audio device and offline ads,
// and feeds it hand-made SDL events instead of waiting for a window system. Each test loads a
// scene, sends a window event through Handle, runs frames with RunFrame, and compares the frame
// counter, the time scale or the Timer slider before and after. The fixture's engine and front end
// are shared by its helpers, which need a successful SetUp and, for TimeLeft, a loaded scene.
class PauseWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetLogToStderr(false);
    DataCenter = SharedState{};
    std::string error;
    const auto profile = std::filesystem::path(::testing::TempDir()) / "pause-profile.db";
    // The path is the same for each test, so a profile left by an earlier one must go before the
    // store opens.
    std::filesystem::remove(profile);
    engine_ = std::make_unique<Engine>(5);
    engine_->SetStore(ProfileStore::Open(profile, &error));
    engine_->Provide<AudioDevice>(std::make_unique<RecordingAudio>());
    engine_->Provide<AdServices>(std::make_unique<OfflineAds>(*engine_, false));
    scenes::RegisterAll(*engine_);
    WindowOptions w;
    w.hidden = true;
    front_ = SdlFrontEnd::Open(*engine_, w, &error);
    // Skipping in SetUp keeps the test body from running with a null front end; TearDown still
    // runs, and resetting an empty pointer does nothing.
    if (!front_) GTEST_SKIP() << "no window can be opened here: " << error;
    front_->SetPauseRule(scenes::PausesWhenAway);
  }
  void TearDown() override {
    // The front end was opened on a reference to the engine, so it has to be destroyed first.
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
    // With no Timer in the scene the result is -1, which fails the ASSERT_GT against zero instead
    // of passing for a stopped clock.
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
    // SDL counts y down from the top: in a drawable 720 high, a point 5 above the bottom is sent
    // as 715.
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

TEST_F(PauseWindowTest, AMissionFreezesWhileAwayAndResumesWhereItStood) {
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
  // The freeze leaves the scale alone, so a scale of zero set by the game stays distinguishable
  // from a pause.
  EXPECT_FLOAT_EQ(engine_->time().timeScale(), 1.0f);

  Window(SDL_WINDOWEVENT_FOCUS_GAINED);
  Frames(3);
  EXPECT_TRUE(front_->paused()) << "coming back shows the panel until the player taps Resume";
  Click({5.0f, 5.0f});  // beside the button: still paused
  EXPECT_TRUE(front_->paused());
  Click(ResumeButton());
  EXPECT_FALSE(front_->paused());
  EXPECT_FALSE(front_->renderer().pausePanel());
  Frames(4);
  EXPECT_LT(TimeLeft(), before);
  // With 60 left before the pause, the four frames must leave more than 59.8 but less than 60.
  EXPECT_GT(TimeLeft(), before - 0.2f) << "the time away must not count";
}

TEST_F(PauseWindowTest, TheTimeScaleComesBackAsItWasEvenUnderTheFailPopUp) {
  engine_->scenes().LoadNow(std::string(SceneNames::Play));
  Frames(3);
  // Set before the pause, so a resume that simply wrote 1 would fail the last check.
  engine_->time().setTimeScale(0.0f);  // the fail pop-up waits for an answer
  Window(SDL_WINDOWEVENT_MINIMIZED);
  ASSERT_TRUE(front_->paused());
  Frames(5);
  Click(ResumeButton());
  EXPECT_FALSE(front_->paused());
  EXPECT_FLOAT_EQ(engine_->time().timeScale(), 0.0f);
}

TEST_F(PauseWindowTest, TheMenusKeepRunning) {
  engine_->scenes().LoadNow(std::string(SceneNames::Main));
  Frames(2);
  Window(SDL_WINDOWEVENT_FOCUS_LOST);
  // The same event pauses the Play scene; here the pause rule lets Main run on.
  EXPECT_FALSE(front_->paused());
  const long frames = engine_->time().frameCount();
  Frames(3);
  EXPECT_EQ(engine_->time().frameCount(), frames + 3);
}

}  // namespace
