// What the hand-built mission scenes of the game's tests share, run headless through the real
// engine: a fresh shared state, recorded sound, the offline ads without overlays and a "Result"
// scene to end in; and, for the scene's builder, the effects, the ad behaviours, a canvas with
// its widgets, the TimeUp marker and the controller's goal counts and result panel.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ads/FullAds.h"
#include "ads/RewardedAds.h"
#include "engine/ads/OfflineAds.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/audio/SoundLog.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "play/GameManager.h"
#include "scenes/SoundRig.h"
#include "sound/SoundManager.h"
#include "state/DataCenter.h"
#include "support/Harness.h"
#include "support/Widgets.h"

namespace testing_support {

class MissionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DataCenter = SharedState{};
    h.engine.Provide<engine::AudioDevice>(std::make_unique<engine::RecordingAudio>());
    ads = &static_cast<engine::OfflineAds&>(
        h.engine.Provide<engine::AdServices>(std::make_unique<engine::OfflineAds>(h.engine, false)));
    h.engine.scenes().Register("Result", [](engine::Scene& s) { s.CreateObject("ResultScreen"); });
  }
  void TearDown() override {
    h.engine.time().setTimeScale(1.0f);
    DataCenter = SharedState{};
  }

  // The sound manager and the ad behaviours (the rewarded ones only when asked).
  void AddSoundAndAds(engine::Scene& s, bool rewarded) {
    sm = &BuildSoundManager(s);
    engine::Object& adsObject = s.CreateObject("Ads");
    if (rewarded) adsObject.AddComponent<RewardedAds>();
    adsObject.AddComponent<FullAds>();
  }
  // The canvas the widgets go on, and the TimeUp marker at its parking place.
  void AddCanvasAndMarker(engine::Scene& s) {
    canvas = &s.CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    timeUp = &s.CreateObject("TimeUp");
    timeUp->transform().setPosition(DataCenter.TimeUpBase);
  }
  // The controller's four goal counts.
  void AddGoalCounts(engine::Scene& s) {
    gm->ReviveCitizen = &Text(s, "ReviveCitizen");
    gm->RemoveBomb = &Text(s, "RemoveBomb");
    gm->RemoveBadGuy = &Text(s, "RemoveBadGuy");
    gm->FindCitizen = &Text(s, "FindCitizen");
  }
  // The controller's result panel, hidden, with its text.
  void AddResultPanel(engine::Scene& s) {
    engine::Object& panel = Widget(s, "ResultPanel", {0, 100});
    gm->ResultTxt = &Text(s, "ResultTxt", &panel);
    panel.SetActive(false);
  }

  engine::Object& Widget(engine::Scene& s, const std::string& name, glm::vec2 at) {
    return TestWidget(s, canvas, name, at);
  }
  engine::Label& Text(engine::Scene& s, const std::string& name, engine::Object* parent = nullptr) {
    return TestLabel(s, parent ? parent : canvas, name);
  }
  int Sounds(engine::AudioSource* SoundManager::*effect) const { return engine::SoundLog::Count((sm->*effect)->object()); }

  Harness h;
  engine::OfflineAds* ads = nullptr;
  GameManager* gm = nullptr;
  SoundManager* sm = nullptr;
  engine::Object* canvas = nullptr;
  engine::Object* timeUp = nullptr;
};

}  // namespace testing_support
