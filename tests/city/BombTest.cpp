// A bomb's life: armed by a drop, 21 ticks to the burst, the double count of a bomb re-armed
// while armed, the defuse, and the burst itself: the blast that fells the living around it, the
// shake, the sound, and the citizen-check volume that turns the living toward the burst.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "CityScene.h"
#include "city/BombDrop.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/audio/SoundLog.h"
#include "engine/log/Log.h"
#include "scenes/SoundRig.h"
#include "sound/SoundManager.h"
#include "state/DataCenter.h"

namespace {

using namespace city_testing;
using testing_support::Harness;

// Runs a one-bomb scene on the scene clock and checks, at chosen moments after the drop, the
// counter text, which of bomb, blast and check volume are active, the burst sound and the shared
// DataCenter. A test calls Build, then Drop, then RunTo with ever later times measured from that
// drop. The burst shows itself in DataCenter (shake time, burst position) and in what its volumes
// do to the citizens they touch. DataCenter is global, so the fixture resets it before and after
// each test; Build leaves it alone, so a test may preset a value first.
constexpr glm::vec3 kBombSpot{1, 0, -1};
constexpr glm::vec3 kCameraPo{30, 0, 0};

// The raw pointers are set by Build and point into the scene that h holds, so the helpers below
// must not be called before Build.
class BombTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SetLogToStderr(false);
    DataCenter = SharedState{};
    h.engine.Provide<engine::AudioDevice>(std::make_unique<engine::RecordingAudio>());
  }
  void TearDown() override { DataCenter = SharedState{}; }

  // One bomb and the camera's check volume; the citizens are placed by the test.
  void Build(const std::function<void(engine::Scene&)>& more = {}) {
    h.Load([&](engine::Scene& s) {
      AddGround(s, {-40, -40}, {40, 40});
      sound = &BuildSoundManager(s);
      // The camera object comes before the bomb because AddBomb stores its pointer in the counter.
      // At x = 30 the check cube spans 26 to 34, well clear of the blast around the bomb spot.
      cameraPo = &AddCameraPo(s, kCameraPo, 8.0f);
      bombs = {&AddBomb(s, cameraPo, 10.0f)};
      if (more) more(s);
    });
    h.Frames(1);
  }
  // Arms the bomb where it lies and returns the scene time of the drop.
  double Drop() {
    // EXPECT rather than ASSERT: gtest's fatal macros need a void function, and this helper
    // returns the time.
    EXPECT_EQ(DropBomb(bombs, kBombSpot), bombs[0]);
    return h.scene().time();
  }
  // Steps by the difference to the scene's own clock, so rounding to whole frames does not add up
  // over several calls. The target must lie ahead of the current time.
  void RunTo(double armedAt, double secondsAfter) { h.Seconds(static_cast<float>(armedAt + secondsAfter - h.scene().time())); }
  engine::Object& bomb() { return *bombs[0]; }
  // The child indices here and in check() follow the creation order in AddBomb and AddCameraPo.
  engine::Object& blast() { return *bomb().child(1); }
  engine::Object& check() { return *cameraPo->child(0); }
  int bursts() { return engine::SoundLog::Count(sound->BombBurst->object()); }

  Harness h;
  SoundManager* sound = nullptr;
  engine::Object* cameraPo = nullptr;
  std::vector<engine::Object*> bombs;
};

TEST_F(BombTest, AnArmedBombTicksTwentyTimesShowingEachCountAndBurstsOnTheTwentyFirst) {
  Build();
  const double armed = Drop();
  EXPECT_TRUE(bomb().activeSelf());
  EXPECT_EQ(DataCenter.BombShowCount, 0) << "a pool of one comes round at once";
  // Tick n falls n seconds after the drop and shows 20 - n, so 2.5 s reads 18. Most samples sit
  // half a second from a tick, where a frame more or less cannot change the answer.
  const struct {
    double after;
    const char* text;
    bool burst;
    bool bombOut;
  } steps[] = {
      {0.5, "X", false, true},   // the old text until the first tick
      {1.5, "19", false, true},  {2.5, "18", false, true}, {20.5, "0", false, true},
      {21.5, "0", true, true},   // burst at 21 s; the text keeps its 0
      {22.3, "0", false, false}, // 0.7 s later bomb and blast are gone
  };
  for (const auto& step : steps) {
    RunTo(armed, step.after);
    SCOPED_TRACE(std::to_string(step.after) + " s after arming");
    EXPECT_EQ(Text(bomb()), step.text);
    EXPECT_EQ(bomb().activeSelf(), step.bombOut);
    EXPECT_EQ(blast().activeSelf(), step.burst);
    if (step.after > 21.0) {
      EXPECT_EQ(DataCenter.ShakeTime, 1.0f);
      EXPECT_EQ(DataCenter.BombBurstPos, kBombSpot);
      EXPECT_EQ(bursts(), 1);
      EXPECT_TRUE(check().activeSelf()) << "nobody came to watch, so the volume stays on";
    } else {
      EXPECT_EQ(DataCenter.ShakeTime, 0.0f);
      EXPECT_EQ(bursts(), 0);
      EXPECT_FALSE(check().activeSelf());
    }
  }
}

TEST_F(BombTest, TheCounterSpinsFortyFiveDegreesASecondOfFrameTime) {
  Build();
  Drop();
  // Drop steps no frame itself, so the angle comes from exactly these sixty frames.
  h.Frames(60);
  EXPECT_NEAR(bomb().child(0)->transform().localEulerAngles().y, 60 * Harness::kFrame * 45.0f, 0.01f);
}

TEST_F(BombTest, ReArmingAnArmedBombCountsDownTwiceAsFastUntilTheBurstStopsBothCounts) {
  Build();
  const double armed = Drop();
  RunTo(armed, 5.5);
  EXPECT_EQ(Text(bomb()), "15");
  Drop();  // the pool of one comes round while this bomb still counts
  // The second drop at 5.5 s restarts the count but leaves the text at 15 until the next tick. The
  // old ticks fall on whole seconds and the new ones on half seconds, so 6.0 shows 19, 6.5 shows
  // 18 and 7.0 shows 17. The twentieth tick, at 15.5, shows 0 and the twenty-first, at 16.0,
  // bursts.
  const struct {
    double after;
    const char* text;
  } steps[] = {{5.75, "15"}, {6.25, "19"}, {6.75, "18"}, {7.25, "17"}, {15.75, "0"}};
  for (const auto& step : steps) {
    RunTo(armed, step.after);
    EXPECT_EQ(Text(bomb()), step.text) << step.after << " s";
    EXPECT_FALSE(blast().activeSelf()) << step.after << " s";
  }
  RunTo(armed, 16.25);
  EXPECT_TRUE(blast().activeSelf());
  EXPECT_EQ(bursts(), 1);
  // Cleared so that a second burst would show: a surviving count would tick again at 16.5 s, well
  // before 19.
  DataCenter.ShakeTime = 0;
  RunTo(armed, 19.0);
  EXPECT_EQ(DataCenter.ShakeTime, 0.0f) << "no second burst";
  EXPECT_EQ(bursts(), 1);
  EXPECT_FALSE(bomb().activeSelf());
}

TEST_F(BombTest, ADefusedBombNeverBursts) {
  Build();
  const double armed = Drop();
  RunTo(armed, 5.5);
  bomb().child(0)->GetComponent<BombCount>()->TimerOut();
  // Well past the 21 s at which the count would have burst; the text still holds the 15 of the
  // fifth tick.
  RunTo(armed, 25.0);
  EXPECT_EQ(Text(bomb()), "15");
  EXPECT_FALSE(blast().activeSelf());
  EXPECT_EQ(DataCenter.ShakeTime, 0.0f);
  EXPECT_EQ(bursts(), 0);
}

TEST_F(BombTest, TheBlastFellsOnlyTheLivingAndTheCheckVolumeTurnsTheLivingNearTheCameraTowardIt) {
  struct Person {
    const char* name;
    glm::vec3 at;
    const char* tag;
    const char* pose;
    engine::Object* object = nullptr;
  };
  // The blast cube of 10 around (1, 0, -1) covers x from -4 to 6 and z from -6 to 4; the check
  // cube of 8 around (30, 0, 0) covers x from 26 to 34 and z from -4 to 4. The later checks
  // address these rows by index, so keep their order.
  Person people[] = {
      {"InBlast", {3, 0, 0}, "Citizen", "f_fight_run"},        // felled
      {"DeadInBlast", {-2, 0, 1}, "Die_Citizen", "f_idle_A"},  // left alone
      {"Outside", {0, 0, 14}, "Citizen", "f_fight_run"},       // too far from both
      {"Watcher", {31, 0, 2}, "Citizen", "f_fight_run"},       // turns toward the burst
      {"DeadWatcher", {28, 0, -2}, "Die_Citizen", "f_death_B"},
  };
  engine::Object* badGuy = nullptr;
  Build([&](engine::Scene& s) {
    for (Person& p : people) {
      p.object = &AddCitizen(s, p.name, p.at, true);
      p.object->setTag(p.tag);
    }
    badGuy = &s.CreateObject("BadCitizen");
    badGuy->transform().setPosition({0, 0, 2});
    badGuy->AddComponent<engine::BoxCollider>();
  });
  // The poses of the dead differ from what the volume they lie in would set: f_idle_A in the
  // blast, f_death_B in the check volume. A wrongly handled body therefore shows.
  for (Person& p : people) Anim(*p.object).Play(p.pose);
  DataCenter.Citizens.emplace_back(people[0].object);
  const double armed = Drop();
  // Just after the burst at 21 s and before the check volume switches off 0.2 s later, so both
  // volumes can still be seen active.
  RunTo(armed, 21.1);
  ASSERT_TRUE(blast().activeSelf());

  engine::Object& felled = *people[0].object;
  EXPECT_EQ(felled.tag(), "Die_Citizen");
  EXPECT_TRUE(Agent(felled).isStopped());
  EXPECT_EQ(Anim(felled).requested(), "f_death_B");
  ASSERT_EQ(DataCenter.Citizens.size(), 1u);
  EXPECT_EQ(DataCenter.Citizens[0].get(), &felled) << "a victim keeps its place in the crowd's list";
  for (int i : {1, 2, 4}) {
    engine::Object& o = *people[i].object;
    EXPECT_EQ(o.tag(), people[i].tag) << o.name();
    EXPECT_EQ(Anim(o).requested(), people[i].pose) << o.name();
    EXPECT_FALSE(Agent(o).isStopped()) << o.name();
  }
  EXPECT_EQ(badGuy->tag(), "Untagged");

  engine::Object& watcher = *people[3].object;
  EXPECT_EQ(watcher.tag(), "Citizen");
  EXPECT_TRUE(Agent(watcher).isStopped());
  EXPECT_EQ(Anim(watcher).requested(), "f_idle_A");
  const glm::vec3 toBurst = glm::normalize(kBombSpot - watcher.transform().position());
  // A dot product above 0.999 allows about 2.5 degrees of error.
  EXPECT_GT(glm::dot(watcher.transform().forward(), toBurst), 0.999f);
  EXPECT_TRUE(check().activeSelf());
  RunTo(armed, 21.5);
  EXPECT_FALSE(check().activeSelf()) << "off 0.2 s after the watcher came in";
  EXPECT_TRUE(blast().activeSelf()) << "the blast stays open for 0.7 s";
}

TEST_F(BombTest, ACheckVolumeLeftOnCatchesTheNextLivingCitizenThatWalksInLongAfter) {
  engine::Object* late = nullptr;
  Build([&](engine::Scene& s) { late = &AddCitizen(s, "Late", kCameraPo + glm::vec3(0, 0, -20), true); });
  const double armed = Drop();
  RunTo(armed, 24.0);
  ASSERT_TRUE(check().activeSelf());
  Agent(*late).setSpeed(6);
  // The walk runs from z = -20 through the volume, whose near face is at z = -4: some 16 units at
  // speed 6, under 3 s of the 6 s allowed.
  Agent(*late).SetDestination(kCameraPo + glm::vec3(0, 0, 20));
  ASSERT_TRUE(RunUntil(h, [&] { return Agent(*late).isStopped(); }, 6));
  EXPECT_LT(std::abs(late->transform().position().z - kCameraPo.z), 5.0f) << "caught at the volume's edge";
  const glm::vec3 toBurst = glm::normalize(kBombSpot - late->transform().position());
  EXPECT_GT(glm::dot(late->transform().forward(), toBurst), 0.999f);
  h.Seconds(0.3f);
  EXPECT_FALSE(check().activeSelf());
}

TEST_F(BombTest, ABurstTimeAtTheBottomOfTheRangeBurstsAtTheFirstTick) {
  // No int lies below INT_MIN, so a count that subtracted one from it would overflow. The sample
  // at 1.5 s falls between the first tick and the blast's closing 0.7 s after it.
  DataCenter.BombBurstTime = INT_MIN;  // a console `set`
  Build();
  const double armed = Drop();
  RunTo(armed, 1.5);
  EXPECT_EQ(bursts(), 1);
  EXPECT_TRUE(blast().activeSelf());
}

}  // namespace
