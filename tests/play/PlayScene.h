// A small mission scene built by hand: the controller with its HUD, a camera, citizen templates,
// the shared marker, the effects and the ad behaviours, run headless through the real engine.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/FullAds.h"
#include "ads/RewardedAds.h"
#include "engine/ads/OfflineAds.h"
#include "engine/anim/Animator.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/audio/SoundLog.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "play/ClickCitizen.h"
#include "play/GameManager.h"
#include "play/TimeUpClick.h"
#include "scenes/SoundRig.h"
#include "sound/SoundManager.h"
#include "state/DataCenter.h"
#include "support/MissionFixture.h"

namespace play_testing {

inline constexpr glm::vec3 kAnchor{1.0f, 2.0f, 3.0f};
inline constexpr int kFinger = 5;

class PlayTest : public testing_support::MissionTest {
 protected:
  void SetUp() override {
    MissionTest::SetUp();
    ads->ForceReady(false);
    h.engine.scenes().Register("Main", [](engine::Scene& s) { s.CreateObject("Menu"); });
  }

  // A citizen as the crowd has it: tappable, walking, animated.
  engine::Object& Citizen(engine::Scene& s, const std::string& name, glm::vec3 at = {}) {
    engine::Object& c = s.CreateObject(name);
    c.setTag("Citizen");
    c.transform().setPosition(at);
    c.AddComponent<engine::BoxCollider>().size = glm::vec3(2.0f);
    c.AddComponent<engine::Animator>();
    c.AddComponent<engine::NavAgent>();
    c.AddComponent<ClickCitizen>().TimeUp = timeUp;
    return c;
  }
  // Builds "Play" with `extra` adding what a test needs, and runs its first frame.
  void Build(const std::function<void(engine::Scene&)>& extra = {}) {
    h.Load(
        [&](engine::Scene& s) {
          AddSoundAndAds(s, /*rewarded=*/true);
          camera = &s.CreateObject("Camera");
          camera->transform().setPosition({0, 30, -20});
          AddCanvasAndMarker(s);

          engine::Object& root = s.CreateObject("GameManager");
          gm = &root.AddComponent<GameManager>();
          for (int i = 1; i <= 5; ++i) {
            engine::Object& dog = s.CreateObject("Dog" + std::to_string(i));
            dog.SetActive(false);
            gm->Dogs.push_back(&dog);
          }
          gm->Timer = &Widget(s, "Timer", {0, 300}).AddComponent<engine::Slider>(0.0f, 1.0f, 1.0f);
          gm->TimerImage = &Widget(s, "TimerImage", {-100, 300});
          gm->Explain = &Widget(s, "Explain", {0, 0});
          const glm::vec3 spots[] = {{5, 0, 5}, {-5, 0, 8}, {0, 0, -6}};
          const char* names[] = {"Girl", "Boy", "Granny"};
          for (int i = 0; i < 3; ++i) {
            engine::Object& t = Citizen(s, names[i], spots[i]);
            t.SetActive(false);  // templates wait out of play, like the pool
            gm->Citizens.push_back(&t);
          }
          gm->FindCitizenPos = &s.CreateObject("FindCitizenPos");
          gm->FindCitizenPos->transform().setPosition(kAnchor);
          AddGoalCounts(s);
          gm->SpeedUpItem = &Widget(s, "SpeedUpItem", {500, -200});
          gm->SpeedUpItemCount = &Text(s, "SpeedUpItemCount", gm->SpeedUpItem);
          gm->GoDogItem = &Widget(s, "GoDogItem", {500, -100});
          gm->GoDogItemCount = &Text(s, "GoDogItemCount", gm->GoDogItem);
          gm->BackKeyPopUp = &Widget(s, "BackKeyPopUp", {0, 0});
          gm->BackKeyPopUp->SetActive(false);
          gm->TimeUpBonusItem = &Widget(s, "TimeUpBonusItem", {300, 0});
          gm->TimeUpBonusItem->AddComponent<TimeUpClick>();
          gm->TimeUpBonusItem->SetActive(false);
          AddResultPanel(s);
          gm->FailPopUp = &Widget(s, "FailPopUp", {0, -100});
          gm->FailPopUp->SetActive(false);
          if (extra) extra(s);
        },
        "Play");
    h.Frames(1);
  }

  // A finger down on the object in one frame and up in the next.
  void Tap(engine::Object& o) { h.Tap(o); }
  engine::Object* resultPanel() const { return gm->ResultTxt->object().parent(); }
  // Frames until the running scene is `name`; -1 if it is not within `limit` frames.
  int FramesUntilScene(const std::string& name, int limit) {
    for (int i = 0; i <= limit; ++i) {
      if (h.scene().name() == name) return i;
      h.Frames(1);
    }
    return -1;
  }

  engine::Object* camera = nullptr;
};

}  // namespace play_testing
