// A small mission scene for the dog built by hand and run headless through the real engine:
// walkable ground, the rig, the five dogs (the controller wakes the chosen one), the go-dog
// button, the effects, the full-screen ad and the controller's counters. People, bad guys and
// bombs are added by each test.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/FullAds.h"
#include "city/BombBurst.h"
#include "city/BombCount.h"
#include "dog/DogSkill_3.h"
#include "dog/DogSkill_4.h"
#include "dog/DogSkill_5.h"
#include "dog/FindBadCitizen.h"
#include "dog/MoveDog.h"
#include "engine/ads/OfflineAds.h"
#include "engine/anim/Animator.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/audio/SoundLog.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/store/ProfileStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextMesh.h"
#include "play/ClickBadCitizen.h"
#include "play/GameManager.h"
#include "scenes/SoundRig.h"
#include "sound/SoundManager.h"
#include "state/DataCenter.h"
#include "support/MissionFixture.h"

namespace dog_testing {

inline constexpr glm::vec3 kDogStart{0, 0, 0};
inline constexpr glm::vec3 kAside{30, 0, 30};  // where people and things wait out of reach
inline constexpr float kStopping = 1.5f;     // the dogs' stopping distance
inline constexpr float kReach = 1.5f;        // radius of a dog's contact volume
inline constexpr int kFinger = 3;
inline constexpr float kFrame = testing_support::Harness::kFrame;

class DogTest : public testing_support::MissionTest {
 protected:
  void SetUp() override {
    engine::SetLogToStderr(false);
    engine::SetLogSink([this](std::string_view line) { logLines.emplace_back(line); });
    MissionTest::SetUp();
  }
  void TearDown() override {
    engine::SetLogSink({});
    MissionTest::TearDown();
  }

  // Builds "Play" with dog `dogNumber` chosen and `extra` adding what a test needs, and runs
  // until the dog has started.
  void Build(int dogNumber, const std::function<void(engine::Scene&)>& extra = {}) {
    h.engine.store().SetInt("ChoiceDog", dogNumber);
    h.Load(
        [&](engine::Scene& s) {
          engine::Object& ground = s.CreateObject("Ground");
          ground.transform().setPosition({0, -0.05f, 0});
          ground.AddComponent<engine::NavSurface>(glm::vec3(0.0f), glm::vec3(100, 0.1f, 100));
          AddSoundAndAds(s, /*rewarded=*/false);
          AddCanvasAndMarker(s);
          rig = &s.CreateObject("Rig");
          rig->transform().setPosition(kDogStart);

          engine::Object& root = s.CreateObject("GameManager");
          gm = &root.AddComponent<GameManager>();
          AddGoalCounts(s);
          AddResultPanel(s);
          goDog = &Widget(s, "GoDogItem", {500, -100});
          gm->GoDogItem = goDog;
          gm->GoDogItemCount = &Text(s, "GoDogItemCount", goDog);
          goDog->AddComponent<FindBadCitizen>().txtItemCount = gm->GoDogItemCount;

          for (int n = 1; n <= 5; ++n) {
            engine::Object& d = s.CreateObject("Dog" + std::to_string(n));
            d.transform().setPosition(kDogStart);
            d.AddComponent<engine::NavAgent>().setStoppingDistance(kStopping);
            d.AddComponent<engine::Animator>(engine::FigureKind::Dog);
            d.AddComponent<MoveDog>().BaseFollowObject = rig;
            auto& reach = d.AddComponent<engine::SphereCollider>();
            reach.isTrigger = true;
            reach.radius = kReach;
            if (n == 3) d.AddComponent<DogSkill_3>().TimeUp = timeUp;
            if (n == 4) d.AddComponent<DogSkill_4>();
            if (n == 5) d.AddComponent<DogSkill_5>();
            d.SetActive(false);
            gm->Dogs.push_back(&d);
          }
          if (extra) extra(s);
        },
        "Play");
    h.Frames(2);
    dogObject = gm->Dogs[static_cast<size_t>(dogNumber - 1)];
  }

  // A citizen as the crowd has it (tag "Citizen" or "Die_Citizen"): an agent, a person's
  // animation player, a body-sized collider.
  engine::Object& Person(engine::Scene& s, const std::string& tag, glm::vec3 at = kAside) {
    engine::Object& c = s.CreateObject("Girl");
    c.setTag(tag);
    c.transform().setPosition(at);
    c.AddComponent<engine::NavAgent>();
    c.AddComponent<engine::Animator>(engine::FigureKind::Person);
    auto& body = c.AddComponent<engine::BoxCollider>();
    body.size = {0.8f, 1.8f, 0.8f};
    body.center = {0, 0.9f, 0};
    return c;
  }
  engine::Object& BadGuy(engine::Scene& s, glm::vec3 at = kAside) {
    engine::Object& b = s.CreateObject("BadCitizen");
    b.transform().setPosition(at);
    auto& body = b.AddComponent<engine::BoxCollider>();
    body.size = {1.2f, 2.6f, 1.2f};
    body.center = {0, 1.3f, 0};
    b.AddComponent<ClickBadCitizen>();
    return b;
  }
  // A bomb: the tagged root with its counter (child 0) and its blast (child 1, inactive).
  engine::Object& Bomb(engine::Scene& s, glm::vec3 at = kAside) {
    engine::Object& bomb = s.CreateObject("Bomb");
    bomb.setTag("Bomb");
    bomb.transform().setPosition(at);
    bomb.AddComponent<engine::BoxCollider>();
    engine::Object& counter = s.CreateObject("Counter", &bomb);
    counter.AddComponent<engine::TextMesh>("");
    counter.AddComponent<BombCount>().Bomb = &bomb;
    engine::Object& blast = s.CreateObject("Blast", &bomb);
    auto& volume = blast.AddComponent<engine::BoxCollider>();
    volume.isTrigger = true;
    volume.size = glm::vec3(4.0f);
    blast.AddComponent<BombBurst>();
    blast.SetActive(false);
    return bomb;
  }
  static BombCount& Counter(engine::Object& bomb) { return *bomb.child(0)->GetComponent<BombCount>(); }

  // Brings an object into the chosen dog's reach for one frame, or takes it away again.
  void Touch(engine::Object& o) {
    o.transform().setPosition(dogObject->transform().position() + glm::vec3(0.5f, 0, 0));
    h.Frames(1);
  }
  void TakeAway(engine::Object& o) {
    o.transform().setPosition(kAside);
    h.Frames(1);
  }
  // A finger goes down on the go-dog button (the press acts) and up a frame later.
  void TapGoDog() {
    h.engine.input().PointerDownOn(kFinger, *goDog);
    h.Frames(1);
    h.engine.input().PointerUpOn(kFinger);
    h.Frames(1);
  }

  MoveDog& dog() { return *dogObject->GetComponent<MoveDog>(); }
  engine::Animator& dogAnim() { return *dogObject->GetComponent<engine::Animator>(); }
  engine::NavAgent& dogAgent() { return *dogObject->GetComponent<engine::NavAgent>(); }
  int AllSounds() { return h.scene().System<engine::SoundLog>().total(); }
  bool AdShown() const {
    for (const std::string& call : ads->calls()) {
      if (call == "interstitial show") return true;
    }
    return false;
  }
  int LogCount(const std::string& line) const {
    int n = 0;
    for (const std::string& l : logLines) n += l == line ? 1 : 0;
    return n;
  }

  engine::Object* rig = nullptr;
  engine::Object* goDog = nullptr;
  engine::Object* dogObject = nullptr;
  std::vector<std::string> logLines;
};

}  // namespace dog_testing
