// The training room as the player meets it: the real scene, headless, with a finger on its
// objects. The script runs on time alone until the fallen citizen is up, then each task opens
// the next, and the find ends the room in the menu.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "city/BombCount.h"
#include "control/CameraMoveControl.h"
#include "engine/anim/Animator.h"
#include "engine/app/ObjectPath.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/audio/SoundLog.h"
#include "engine/core/Camera.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "scenes/TrainingScene.h"
#include "sound/SoundManager.h"
#include "state/DataCenter.h"
#include "support/Harness.h"
#include "training/ClickCitizenTraining.h"
#include "training/TrainingRoomManager.h"

namespace {

constexpr float kFrame = testing_support::Harness::kFrame;
constexpr float kNever = -1.0f;
constexpr int kFinger = 4;

class TrainingRoomTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SetLogToStderr(false);
    DataCenter = SharedState{};
    h.engine.Provide<engine::AudioDevice>(std::make_unique<engine::RecordingAudio>());
    h.engine.scenes().Register("Main", [](engine::Scene& s) { s.CreateObject("Menu"); });
    Enter();
  }
  void TearDown() override { DataCenter = SharedState{}; }

  // Loads the room and runs its first frame, in which it starts.
  void Enter() {
    h.Load(scenes::BuildTrainingScene, "TrainingRoom");
    h.Frames(1);
    startFrame = h.engine.time().frameCount();
  }
  float Elapsed() { return float(h.engine.time().frameCount() - startFrame) * kFrame; }
  // Runs frames until `seconds` have passed since the room started.
  void RunTo(float seconds) {
    while (Elapsed() + kFrame / 2 < seconds) h.Frames(1);
  }

  engine::Object& Get(const std::string& path) {
    std::string reason;
    engine::Object* o = engine::ResolvePath(h.scene(), path, &reason);
    if (!o) {
      std::fprintf(stderr, "%s\n", reason.c_str());
      std::abort();
    }
    return *o;
  }
  bool Active(const std::string& path) { return Get(path).activeSelf(); }
  std::string Text(const std::string& path) { return Get(path).GetComponent<engine::Label>()->text(); }
  // A finger down on the object in one frame and up in the next, as the console's `tap`.
  void Tap(const std::string& path) { h.Tap(Get(path)); }
  int Sounds(engine::AudioSource* SoundManager::*effect) const {
    return engine::SoundLog::Count((SoundManager::instance.get()->*effect)->object());
  }

  // The steps of the room, each reached the way a player would.
  void ReachRevive() { RunTo(15.0f); }
  void ReachBomb() {
    ReachRevive();
    Tap("DieCitizen");
    h.Seconds(1.0f);
  }
  void ReachBadGuy() {
    ReachBomb();
    Tap("Bomb");
    h.Seconds(1.0f);
  }
  void ReachFind() {
    ReachBadGuy();
    for (int i = 0; i < 10; ++i) Tap("BadGuy");
    h.Seconds(1.0f);
  }

  testing_support::Harness h;
  long startFrame = 0;
};

TEST_F(TrainingRoomTest, WithoutATapTheHintsRunOnTimeAndTheFallenCitizenThenWaitsForever) {
  EXPECT_EQ(Text("TrainingStart"), "Training \n Start");
  for (const char* count :
       {"MissionReviveCitizenCount", "MissionRemoveBombCount", "MissionREmoveBadGuyCount", "MissionFindCitizenCount"}) {
    EXPECT_EQ(Text(count), "1") << count;
  }
  // When each object turns on and off, in seconds from the start; the later tasks never show.
  struct Window {
    const char* name;
    float on;
    float off;
  };
  std::vector<Window> expected = {
      {"TrainingStart", 0, 2}, {"TouchHere1", 2, 4},       {"TouchHere2", 4, 6},
      {"TouchHere3", 6, 8},    {"TouchHere4", 8, 10},      {"TouchHere5", 10, 12},
      {"TouchHere6", 12, 15},  {"DieCitizen", 15, kNever}, {"ReviveTxt", 15, kNever},
  };
  for (const char* name : {"Bomb", "RemoveBombTxt", "BadGuy", "BadGuyTxt", "FindCitizen", "FindCitizen2",
                           "FindCitizen3", "FindCitizenTxt", "Result"}) {
    expected.push_back({name, kNever, kNever});
  }
  std::map<std::string, bool> state;
  std::map<std::string, std::vector<float>> flips;
  for (const Window& w : expected) {
    state[w.name] = Active(w.name);
    EXPECT_EQ(state[w.name], w.on == 0) << w.name << " at the start";
  }
  while (Elapsed() < 60.0f) {
    h.Frames(1);
    for (const Window& w : expected) {
      const bool now = Active(w.name);
      if (now != state[w.name]) flips[w.name].push_back(Elapsed());
      state[w.name] = now;
    }
  }
  for (const Window& w : expected) {
    std::vector<float> want;
    if (w.on > 0) want.push_back(w.on);
    if (w.off > 0) want.push_back(w.off);
    const std::vector<float>& got = flips[w.name];
    ASSERT_EQ(got.size(), want.size()) << w.name;
    for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], kFrame / 2) << w.name;
  }
  EXPECT_EQ(Get("DieCitizen").GetComponent<engine::Animator>()->requested(), "f_death_B");
  EXPECT_EQ(h.scene().name(), "TrainingRoom");
}

TEST_F(TrainingRoomTest, TheTargetDisplayIsAStillTurningCopyWhoseNameFindsOnlyTheCitizenToFind) {
  auto* manager = Get("TrainingRoomManager").GetComponent<TrainingRoomManager>();
  engine::Object* display = manager->targetDisplay();
  ASSERT_NE(display, nullptr);
  EXPECT_EQ(DataCenter.FindCitizenName, display->name());
  EXPECT_EQ(display->parent(), &Get("Camera"));
  EXPECT_EQ(display->transform().localScale(), glm::vec3(0.25f));
  EXPECT_LT(glm::distance(display->transform().position(), Get("FindCitizenPos").transform().position()), 1e-4f);
  EXPECT_TRUE(display->activeInHierarchy());
  EXPECT_EQ(display->GetComponent<engine::Animator>(), nullptr);
  EXPECT_EQ(display->GetComponent<engine::BoxCollider>(), nullptr);
  EXPECT_EQ(display->GetComponent<engine::NavAgent>(), nullptr);
  EXPECT_EQ(display->GetComponent<ClickCitizenTraining>(), nullptr);

  // One degree a frame about its own vertical axis.
  const glm::quat before = display->transform().localRotation();
  h.Frames(30);
  const glm::quat turn = glm::inverse(before) * display->transform().localRotation();
  EXPECT_NEAR(glm::degrees(glm::angle(turn)), 30.0f, 0.01f);
  EXPECT_NEAR(std::abs(glm::axis(turn).y), 1.0f, 1e-4f);

  // The name test strips fourteen characters: what is left must pick out the citizen to find.
  const std::string& name = DataCenter.FindCitizenName;
  ASSERT_GT(name.size(), ClickCitizenTraining::kStrippedLength);
  const std::string base = name.substr(0, name.size() - ClickCitizenTraining::kStrippedLength);
  EXPECT_NE(Get("FindCitizen").name().find(base), std::string::npos) << base;
  int others = 0;
  h.scene().ForEachObject([&](engine::Object& o) {
    if (&o == &Get("FindCitizen") || !o.GetComponent<ClickCitizenTraining>()) return;
    ++others;
    EXPECT_EQ(o.name().find(base), std::string::npos) << o.name() << " would count as found";
  });
  EXPECT_GE(others, 1) << "the fallen citizen answers taps too";
}

TEST_F(TrainingRoomTest, AHintLetsAFingerThroughToWhatItPointsAt) {
  // Real fingers on the screen of the headless 1280x720 run, not taps on named objects.
  RunTo(2.5f);
  ASSERT_TRUE(Active("TouchHere1"));
  const glm::vec2 stickCentre{155, 145};  // the joystick's middle
  h.engine.input().PointerDown(kFinger, stickCentre + glm::vec2(57.5f, 0));
  h.Frames(1);
  EXPECT_TRUE(DataCenter.isPointOn);
  EXPECT_NEAR(CameraMoveControl::CMC->inputVector().x, 0.5f, 1e-3f);
  h.engine.input().PointerUp(kFinger, stickCentre);
  h.Frames(1);

  RunTo(4.5f);
  ASSERT_TRUE(Active("TouchHere2"));
  const float yaw = DataCenter.MoveVector.y;
  const engine::Camera* camera = Get("Camera").GetComponent<engine::Camera>();
  const auto button = camera->WorldToScreenPoint(Get("LeftTurnBtn").transform().position(), {1280, 720});
  ASSERT_TRUE(button.has_value());
  h.engine.input().PointerDown(kFinger, *button);
  h.Frames(1);
  h.engine.input().PointerUp(kFinger, *button);
  h.Frames(1);
  EXPECT_NE(DataCenter.MoveVector.y, yaw);
}

TEST_F(TrainingRoomTest, TapsOutOfTurnDoNothing) {
  const char* later[] = {"DieCitizen", "Bomb", "BadGuy", "FindCitizen", "FindCitizen2", "FindCitizen3"};
  RunTo(5.0f);
  // During the hints: neither the hint nor the hidden tasks answer, and the hints keep their time.
  Tap("TouchHere2");
  for (const char* name : later) Tap(name);
  RunTo(6.0f - kFrame);
  EXPECT_TRUE(Active("TouchHere2"));
  EXPECT_FALSE(Active("TouchHere3"));
  ReachRevive();
  for (const char* name : later) {
    if (std::string(name) != "DieCitizen") Tap(name);
  }
  for (const char* count : {"MissionRemoveBombCount", "MissionREmoveBadGuyCount", "MissionFindCitizenCount"}) {
    EXPECT_EQ(Text(count), "1") << count;
  }
  const auto* log = h.scene().FindSystem<engine::SoundLog>();
  EXPECT_EQ(log ? log->total() : 0, 0);

  // The revived citizen, tapped again before it leaves, is neither dead nor the one to find.
  Tap("DieCitizen");
  Tap("DieCitizen");
  EXPECT_EQ(Sounds(&SoundManager::ReviveCitizen), 1);
  EXPECT_EQ(Sounds(&SoundManager::FindCitizen), 0);
  EXPECT_EQ(Get("DieCitizen").tag(), "Citizen");

  // The two others of the find task are not the one shown.
  h.Seconds(1.0f);
  Tap("Bomb");
  h.Seconds(1.0f);
  for (int i = 0; i < 10; ++i) Tap("BadGuy");
  h.Seconds(1.0f);
  Tap("FindCitizen2");
  Tap("FindCitizen3");
  EXPECT_TRUE(Active("FindCitizen2"));
  EXPECT_TRUE(Active("FindCitizenTxt"));
  EXPECT_FALSE(Active("Result"));
  EXPECT_EQ(Text("MissionFindCitizenCount"), "1");
  EXPECT_EQ(Sounds(&SoundManager::FindCitizen), 0);
}

TEST_F(TrainingRoomTest, ReviveThenBombOpenTheNextTaskASecondLater) {
  ReachRevive();
  Tap("DieCitizen");
  EXPECT_EQ(Sounds(&SoundManager::ReviveCitizen), 1);
  EXPECT_EQ(Get("DieCitizen").tag(), "Citizen");
  EXPECT_EQ(Get("DieCitizen").GetComponent<engine::Animator>()->requested(), "f_idle_A");
  EXPECT_EQ(Text("MissionReviveCitizenCount"), "0");
  const glm::vec3 at = Get("DieCitizen").transform().position();
  EXPECT_EQ(Get("TimeUp").transform().position(), glm::vec3(at.x, 4, at.z));
  h.Seconds(0.3f + kFrame);
  EXPECT_EQ(Get("TimeUp").transform().position(), DataCenter.TimeUpBase);
  h.Seconds(0.7f - 2 * kFrame);
  EXPECT_TRUE(Active("DieCitizen"));
  EXPECT_FALSE(Active("Bomb"));
  h.Frames(2);
  EXPECT_FALSE(Active("DieCitizen"));
  EXPECT_FALSE(Active("ReviveTxt"));
  EXPECT_TRUE(Active("Bomb"));
  EXPECT_TRUE(Active("RemoveBombTxt"));

  // Even a bomb that something had armed stays defused once tapped.
  Get("Bomb/Counter").GetComponent<BombCount>()->TimeSet();
  Tap("Bomb");
  EXPECT_EQ(Sounds(&SoundManager::RemoveBomb), 1);
  EXPECT_FALSE(Active("Bomb"));
  EXPECT_EQ(Text("MissionRemoveBombCount"), "0");
  h.Seconds(1.0f - 2 * kFrame);
  EXPECT_FALSE(Active("BadGuy"));
  h.Frames(2);
  EXPECT_FALSE(Active("RemoveBombTxt"));
  EXPECT_TRUE(Active("BadGuy"));
  EXPECT_TRUE(Active("BadGuyTxt"));
  h.Seconds(float(DataCenter.BombBurstTime) + 2.0f);
  EXPECT_EQ(Sounds(&SoundManager::BombBurst), 0);

  // The room counts on its labels only.
  EXPECT_EQ(DataCenter.ReviveCitizenCount + DataCenter.RemoveBombCount + DataCenter.TotalReviveCitizen +
                DataCenter.TotalRemoveBomb,
            0);
}

TEST_F(TrainingRoomTest, TheBadGuyFallsAtTheTenthTapAndHisBarShowsThreeSecondsAfterAHit) {
  ReachBadGuy();
  engine::Object& bar = Get("BadGuy/HPBar");
  const auto* slider = bar.child(0)->GetComponent<engine::Slider>();
  EXPECT_EQ(slider->maximum(), 10.0f);
  EXPECT_FALSE(bar.activeSelf());

  // Hits during the three seconds keep the first hit's timing.
  Tap("BadGuy");
  long shown = h.engine.time().frameCount();
  EXPECT_TRUE(bar.activeSelf());
  EXPECT_EQ(slider->value(), 9.0f);
  for (int i = 0; i < 3; ++i) {
    h.Seconds(0.7f);
    Tap("BadGuy");
  }
  auto framesSince = [&](long frame) { return h.engine.time().frameCount() - frame; };
  h.Frames(int(119 - framesSince(shown)));
  EXPECT_TRUE(bar.activeSelf());
  h.Frames(2);
  EXPECT_FALSE(bar.activeSelf());
  // The first hit after that shows it again for three seconds.
  Tap("BadGuy");
  shown = h.engine.time().frameCount();
  EXPECT_TRUE(bar.activeSelf());
  const glm::quat before = bar.transform().localRotation();
  h.Seconds(1.0f);
  EXPECT_NEAR(glm::degrees(glm::angle(glm::inverse(before) * bar.transform().localRotation())), 40.0f, 0.1f);
  h.Frames(int(119 - framesSince(shown)));
  EXPECT_TRUE(bar.activeSelf());
  h.Frames(2);
  EXPECT_FALSE(bar.activeSelf());

  for (int i = 0; i < 4; ++i) Tap("BadGuy");
  EXPECT_EQ(Sounds(&SoundManager::AttackBadGuy), 9);
  EXPECT_EQ(Sounds(&SoundManager::RemoveBadGuy), 0);
  EXPECT_TRUE(Active("BadGuy"));
  Tap("BadGuy");
  EXPECT_EQ(Sounds(&SoundManager::AttackBadGuy), 10);
  EXPECT_EQ(Sounds(&SoundManager::RemoveBadGuy), 1);
  EXPECT_FALSE(Active("BadGuy"));
  EXPECT_EQ(Text("MissionREmoveBadGuyCount"), "0");
  h.Seconds(1.0f - 2 * kFrame);
  EXPECT_FALSE(Active("FindCitizen"));
  h.Frames(2);
  for (const char* name : {"FindCitizen", "FindCitizen2", "FindCitizen3", "FindCitizenTxt"}) {
    EXPECT_TRUE(Active(name)) << name;
  }
  EXPECT_FALSE(Active("BadGuyTxt"));
  EXPECT_EQ(DataCenter.RemoveBadGuyCount + DataCenter.TotalRemoveBadGuy, 0);
}

TEST_F(TrainingRoomTest, FindingTheCitizenShowsTheEndAndLoadsTheMenuThreeAndAHalfSecondsLater) {
  ReachFind();
  Tap("FindCitizen");
  EXPECT_EQ(Sounds(&SoundManager::FindCitizen), 1);
  EXPECT_EQ(Text("MissionFindCitizenCount"), "0");
  for (const char* name : {"FindCitizen", "FindCitizen2", "FindCitizen3", "FindCitizenTxt"}) {
    EXPECT_FALSE(Active(name)) << name;
  }
  EXPECT_TRUE(Active("Result"));
  EXPECT_EQ(Text("Result"), "Training \n End!");
  const glm::vec3 at = Get("FindCitizen").transform().position();
  EXPECT_EQ(Get("TimeUp").transform().position(), glm::vec3(at.x, 4, at.z));
  EXPECT_EQ(DataCenter.FindCitizenCount + DataCenter.TotalFindCitizen, 0);

  // Whatever the player does meanwhile.
  const long found = h.engine.time().frameCount();
  h.engine.input().PointerDownOn(kFinger, Get("Joystick"));
  h.Seconds(1.0f);
  h.engine.input().PointerUpOn(kFinger);
  Tap("LeftTurnBtn");
  Tap("Result");
  h.Frames(int(139 - (h.engine.time().frameCount() - found)));
  EXPECT_EQ(h.scene().name(), "TrainingRoom");
  h.Frames(3);
  EXPECT_EQ(h.scene().name(), "Main");
}

TEST_F(TrainingRoomTest, TheFindUsesTheDisplayNameWithoutItsLastFourteenCharacters) {
  struct Case {
    const char* shown;
    bool found;
  } cases[] = {
      {"", true},                           // no display: every name holds the empty text
      {"FindCitizenDisplay(Clone)", true},  // the room's own display
      {"Granny(Clone)", false},             // too short to search for: nobody is found
      {"DieCitizenXXXXXXX(Clone)", false},  // another citizen's name
  };
  for (const Case& c : cases) {
    Enter();
    ReachFind();
    DataCenter.FindCitizenName = c.shown;
    Tap("FindCitizen");
    EXPECT_EQ(Active("Result"), c.found) << '"' << c.shown << '"';
    EXPECT_EQ(Sounds(&SoundManager::FindCitizen), c.found ? 1 : 0) << '"' << c.shown << '"';
  }
}

}  // namespace
