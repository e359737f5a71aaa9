// The taps that meet a mission's objectives: reviving and finding citizens, beating bad guys,
// defusing bombs.
#include <climits>

#include "city/BombCount.h"
#include "city/MakeBadCitizen.h"
#include "engine/core/Random.h"
#include "engine/store/ProfileStore.h"
#include "play/BombTouch.h"
#include "play/ClickBadCitizen.h"
#include "play/SpeedUp.h"
#include "PlayScene.h"

namespace {

using play_testing::PlayTest;

// The frame counts in these tests work out at 0.025 s a frame: 12 frames for 0.3 s, 40 for one
// second, 120 for three.
constexpr float kFrame = testing_support::Harness::kFrame;

TEST_F(PlayTest, TappingADeadCitizenRevivesItGivesTimeBackAndCountsDownToZeroAtMost) {
  struct Case {
    int left;  // ReviveCitizenCount before the tap
    int after;
    bool wins;  // every other count is 0
  } cases[] = {{3, 2, false}, {1, 0, true}, {0, 0, true}};
  for (const Case& c : cases) {
    // The shared state is global and outlives a scene, so each case resets it, and sets what the
    // mission starts with before Build runs the first frame.
    DataCenter = SharedState{};
    DataCenter.PlusTime = 50;
    DataCenter.ReviveCitizenCount = c.left;
    // Seeded before Build because the controller's start already draws from this generator; the
    // replay further down repeats both draws in the same order.
    h.engine.random().Seed(7);
    engine::Object* dead = nullptr;
    Build([&](engine::Scene& s) {
      dead = &Citizen(s, "Girl_7", {5, 0, 7});
      dead->setTag("Die_Citizen");
    });
    // Also the marked citizen: a dead one is revived, not found.
    DataCenter.FindCitizenCount = 1;
    // Set by hand after Build, so the start's own choice of a target plays no part. Without its
    // 7-character "(Clone)" ending the name is "Girl", which "Girl_7" contains, so a living
    // citizen of that name would count as found.
    DataCenter.FindCitizenName = "Girl(Clone)";
    h.engine.input().PointerDownOn(play_testing::kFinger, *dead);
    h.Frames(1);
    EXPECT_EQ(dead->tag(), "Die_Citizen") << "a tap acts when the finger is lifted";
    h.engine.input().PointerUpOn(play_testing::kFinger);
    h.Frames(1);
    EXPECT_EQ(dead->tag(), "Citizen");
    EXPECT_EQ(DataCenter.ReviveCitizenCount, c.after);
    EXPECT_EQ(DataCenter.TotalReviveCitizen, 1);
    EXPECT_EQ(gm->ReviveCitizen->text(), std::to_string(c.after));
    EXPECT_EQ(DataCenter.FindCitizenCount, 1);
    EXPECT_EQ(DataCenter.TotalFindCitizen, 0);
    // Three frames have run: Build's first, the press and the release. With PlusTime 50 taken off
    // once, elapsed is 0.075 - 50 = -49.925, so the clock may go below zero.
    EXPECT_NEAR(gm->elapsed(), 3 * kFrame - 50.0f, 1e-4f);
    EXPECT_EQ(Sounds(&SoundManager::ReviveCitizen), 1);
    EXPECT_EQ(Sounds(&SoundManager::FindCitizen), 0);
    EXPECT_FALSE(DataCenter.Result.has_value()) << "the find count is still 1";
    // The start's time bonus draw, then the revive's pose draw.
    engine::Random replay(7);
    // Both draws leave out their upper end, so the second gives 0 to 4, one for each of the five
    // poses. This first one is thrown away, but leaving it out would shift the sequence and
    // compare the wrong pose.
    replay.Int(0, 2);
    const char* poses[] = {"f_idle_A", "f_interact_A", "m_damage", "f_throw", "m_wave"};
    EXPECT_EQ(std::string(dead->GetComponent<engine::Animator>()->requested()), poses[replay.Int(0, 5)]);
    // The marker stands over the citizen for 0.3 s (twelve frames and the rounding of a float).
    EXPECT_EQ(timeUp->transform().position(), glm::vec3(5, 4, 7));
    // The marker was placed in the release frame. Eleven frames later 0.275 s have passed and it
    // still stands there; two more make 0.325 s, past the limit whichever way the float rounds.
    h.Frames(11);
    EXPECT_EQ(timeUp->transform().position(), glm::vec3(5, 4, 7));
    h.Frames(2);
    EXPECT_EQ(timeUp->transform().position(), DataCenter.TimeUpBase);

    // The same tap again, now with the find count cleared so that the revive count alone decides.
    // The citizen came back to life above and has to be tagged dead once more. From 3 the count
    // falls to 2 and the mission goes on; from 1 or 0 it ends at 0 and the tap wins.
    DataCenter.FindCitizenCount = 0;
    DataCenter.ReviveCitizenCount = c.left;
    dead->setTag("Die_Citizen");
    Tap(*dead);
    EXPECT_EQ(DataCenter.Result.has_value(), c.wins) << c.left;
    if (c.wins) {
      EXPECT_EQ(gm->ResultTxt->text(), "Sucess");
    }
  }
}

TEST_F(PlayTest, TappingALivingCitizenFindsItWhenItsNameHoldsTheTargetsTemplateName) {
  // Set before Build, so that the start chooses a target, writes its name to the shared state and
  // builds its display.
  DataCenter.FindCitizenCount = 2;
  std::vector<engine::Object*> crowd;
  Build([&](engine::Scene& s) {
    for (const char* name : {"Girl_1", "Boy_1", "Granny_1", "Girl_2", "Boy_2", "Granny_2"}) {
      crowd.push_back(&Citizen(s, name));
    }
  });
  // Returns the first citizen whose name does, or does not, contain the target's template name.
  // The last 7 characters, "(Clone)", are cut off: "Boy(Clone)" gives "Boy", which matches "Boy_1"
  // and "Boy_2". The name is read anew at each call, because a find may choose another target.
  auto pick = [&](bool matching) {
    const std::string base = DataCenter.FindCitizenName.substr(0, DataCenter.FindCitizenName.size() - 7);
    for (engine::Object* c : crowd) {
      if ((c->name().find(base) != std::string::npos) == matching) return c;
    }
    // The cast gives both returns the same type; a bare nullptr would make the lambda's return
    // type impossible to deduce.
    return static_cast<engine::Object*>(nullptr);
  };

  // A citizen of another template changes nothing: no count, no sound, and the marker stays at its
  // resting place.
  Tap(*pick(false));
  EXPECT_EQ(DataCenter.FindCitizenCount, 2);
  EXPECT_EQ(Sounds(&SoundManager::FindCitizen), 0);
  EXPECT_EQ(timeUp->transform().position(), DataCenter.TimeUpBase);

  // Kept for comparison: while citizens remain to be found, a find must put up a new display and
  // not go on showing the old one.
  engine::Object* firstDisplay = gm->targetDisplay();
  Tap(*pick(true));
  EXPECT_EQ(DataCenter.FindCitizenCount, 1);
  EXPECT_EQ(DataCenter.TotalFindCitizen, 1);
  EXPECT_EQ(gm->FindCitizen->text(), "1");
  EXPECT_EQ(Sounds(&SoundManager::FindCitizen), 1);
  EXPECT_EQ(timeUp->transform().position().y, 4.0f);
  ASSERT_NE(gm->targetDisplay(), nullptr);
  EXPECT_NE(gm->targetDisplay(), firstDisplay);
  EXPECT_EQ(gm->targetDisplay()->transform().localScale(), glm::vec3(0.3f));

  // The last find wins, and leaves no display behind.
  Tap(*pick(true));
  EXPECT_EQ(DataCenter.FindCitizenCount, 0);
  EXPECT_EQ(gm->FindCitizen->text(), "0");
  EXPECT_EQ(gm->targetDisplay(), nullptr);
  EXPECT_EQ(*DataCenter.Result, "Sucess");

  // Nothing is left to find, whatever the name.
  for (engine::Object* c : crowd) Tap(*c);
  // Twelve units of crowd are not needed here: the six taps above include names that match the
  // last target, yet the total and the sound stay at the two real finds.
  EXPECT_EQ(DataCenter.TotalFindCitizen, 2);
  EXPECT_EQ(Sounds(&SoundManager::FindCitizen), 2);
}

// The maker with a full pool of bad guys, two born points and two bombs.
struct BadGuys {
  MakeBadCitizen* maker = nullptr;
  // Plain pointers into the scene that Build filled; they are of no use once another scene is
  // loaded, so each Build gets its own BadGuys.
  std::vector<engine::Object*> pool;
  engine::Object* cameraPo = nullptr;

  void Build(engine::Scene& s) {
    cameraPo = &s.CreateObject("CameraPo");
    s.CreateObject("CitizenCheck", cameraPo).SetActive(false);
    engine::Object& root = s.CreateObject("MakeBadCitizen");
    maker = &root.AddComponent<MakeBadCitizen>();
    // Every pool member starts inactive with a full bar, 10 of 10, that is hidden. The maker is
    // given the same objects, so whichever one it brings out can be found here by its active flag.
    for (int i = 0; i < MakeBadCitizen::kPoolLength; ++i) {
      engine::Object& guy = s.CreateObject("BadCitizen");
      guy.AddComponent<engine::BoxCollider>().size = glm::vec3(2.0f);
      ClickBadCitizen& click = guy.AddComponent<ClickBadCitizen>();
      click.HPBar = &s.CreateObject("HPBar", &guy);
      // The slider has to be the bar's first child: the defeat test reads it through child(0).
      s.CreateObject("Fill", click.HPBar).AddComponent<engine::Slider>(0.0f, 10.0f, 10.0f);
      click.HPBar->SetActive(false);
      guy.SetActive(false);
      pool.push_back(&guy);
      maker->BadCitizen.push_back(&guy);
    }
    for (int i = 0; i < 2; ++i) {
      engine::Object& p = s.CreateObject("BornPoint");
      p.transform().setPosition({10.0f * i, 0, 20});
      maker->BornPoint.push_back(&p);
      maker->Bombs.push_back(&Bomb(s, *cameraPo));
    }
  }
  // Builds a bomb that starts inactive. The order of its children matters to the tests: child 0 is
  // the counter, child 1 the blast. It is static so that a bomb can be tested without the maker
  // and its pool.
  static engine::Object& Bomb(engine::Scene& s, engine::Object& cameraPo) {
    engine::Object& bomb = s.CreateObject("Bomb");
    bomb.setTag("Bomb");
    bomb.AddComponent<engine::BoxCollider>();
    bomb.AddComponent<BombTouch>();
    engine::Object& counter = s.CreateObject("Counter", &bomb);
    BombCount& count = counter.AddComponent<BombCount>();
    counter.AddComponent<engine::Label>("");
    count.Bomb = &bomb;
    count.CameraPo = &cameraPo;
    s.CreateObject("Blast", &bomb).SetActive(false);
    bomb.SetActive(false);
    return bomb;
  }
  // Counts the bad guys now in play; activeSelf() adds 1 or 0 for each.
  int out() const {
    int n = 0;
    for (engine::Object* g : pool) n += g->activeSelf();
    return n;
  }
};

TEST_F(PlayTest, TenTapsBeatABadGuyAndBringOutTheNextWhileMoreAreDue) {
  struct Case {
    int due;  // RemoveBadGuyCount before the defeat; every other count is 0
    int after;
    bool next;
  } cases[] = {{2, 1, true}, {1, 0, false}, {0, 0, false}};
  for (const Case& c : cases) {
    DataCenter = SharedState{};
    DataCenter.RemoveBadGuyCount = c.due;
    BadGuys bad;
    Build([&](engine::Scene& s) { bad.Build(s); });
    // Build's first frame has already brought out one bad guy and made him the dog's target. This
    // holds for the case with 0 due as well, so the defeat can be tried with the count already at
    // its floor.
    engine::Object* guy = DataCenter.DogTarget.get();
    ASSERT_NE(guy, nullptr);
    ClickBadCitizen* click = guy->GetComponent<ClickBadCitizen>();
    EXPECT_EQ(ClickBadCitizen::CBC.get(), click);
    engine::Slider* bar = click->HPBar->child(0)->GetComponent<engine::Slider>();

    // Each tap takes one of the 10 hit points, so nine leave 1 and the bad guy still stands.
    for (int i = 1; i <= 9; ++i) Tap(*guy);
    EXPECT_EQ(click->HP, 1);
    EXPECT_EQ(bar->value(), 1.0f);
    EXPECT_TRUE(guy->activeSelf());
    EXPECT_EQ(Sounds(&SoundManager::AttackBadGuy), 9);

    Tap(*guy);
    EXPECT_FALSE(guy->activeSelf());
    // The defeat refills the hit points, so a pool member that comes out again starts from 10.
    EXPECT_EQ(click->HP, 10);
    EXPECT_EQ(bar->value(), 0.0f) << "the bar is refreshed by the next hit only";
    EXPECT_EQ(Sounds(&SoundManager::RemoveBadGuy), 1);
    EXPECT_EQ(DataCenter.RemoveBadGuyCount, c.after);
    EXPECT_EQ(DataCenter.TotalRemoveBadGuy, 1);
    EXPECT_EQ(gm->RemoveBadGuy->text(), std::to_string(c.after));
    // The count after the defeat decides: from 2 it falls to 1 and another comes out, from 1 or 0
    // it ends at 0, nobody comes and the mission is won.
    EXPECT_EQ(bad.out(), c.next ? 1 : 0);
    EXPECT_EQ(DataCenter.Result.has_value(), !c.next);
    if (c.next) {
      EXPECT_NE(DataCenter.DogTarget.get(), guy);
      EXPECT_EQ(ClickBadCitizen::CBC.get(), DataCenter.DogTarget->GetComponent<ClickBadCitizen>());
    }
  }
}

TEST_F(PlayTest, HitPointBarShowsForThreeSecondsFromTheFirstHitHoweverManyFollow) {
  BadGuys bad;
  Build([&](engine::Scene& s) { bad.Build(s); });
  engine::Object* guy = DataCenter.DogTarget.get();
  ClickBadCitizen* click = guy->GetComponent<ClickBadCitizen>();
  Tap(*guy);  // the hit lands with the release, in the second frame
  EXPECT_TRUE(click->HPBar->activeSelf());
  // Five more taps bring the hits to six, short of the ten that would beat him and take the bar
  // away with him.
  for (int i = 0; i < 5; ++i) Tap(*guy);
  // These taps took 10 frames, so 109 more make 119 since the first hit and the bar still shows.
  // The next frame is the 120th, three seconds, and hides it. If later hits restarted the wait, it
  // would stay up for another 10 frames.
  h.Frames(120 - 1 - 10);
  EXPECT_TRUE(click->HPBar->activeSelf());
  h.Frames(1);
  EXPECT_FALSE(click->HPBar->activeSelf());
  // The bar turns 40 degrees a second about its own vertical axis.
  const float before = click->HPBar->transform().localEulerAngles().y;
  // Forty frames are one second, hence 40 degrees. The bar is hidden all the while, so it turns
  // whether it shows or not.
  h.Frames(40);
  EXPECT_NEAR(click->HPBar->transform().localEulerAngles().y - before, 40.0f, 1e-2f);
  Tap(*guy);
  EXPECT_TRUE(click->HPBar->activeSelf());
}

TEST_F(PlayTest, TappingABombDefusesItAndCountsItDownToZeroAtMost) {
  struct Case {
    int left;  // RemoveBombCount before the tap; every other count is 0
    int after;
    bool wins;
  } cases[] = {{2, 1, false}, {1, 0, true}, {0, 0, true}};
  for (const Case& c : cases) {
    DataCenter = SharedState{};
    DataCenter.RemoveBombCount = c.left;
    engine::Object* bomb = nullptr;
    Build([&](engine::Scene& s) { bomb = &BadGuys::Bomb(s, s.CreateObject("CameraPo")); });
    // Bomb() hands the bomb over inactive. It is switched on before TimeSet starts the countdown,
    // and then tapped five seconds into it.
    bomb->SetActive(true);
    bomb->child(0)->GetComponent<BombCount>()->TimeSet();
    h.Seconds(5);
    Tap(*bomb);
    EXPECT_FALSE(bomb->activeSelf());
    EXPECT_EQ(Sounds(&SoundManager::RemoveBomb), 1);
    EXPECT_EQ(DataCenter.RemoveBombCount, c.after);
    EXPECT_EQ(DataCenter.TotalRemoveBomb, 1);
    EXPECT_EQ(gm->RemoveBomb->text(), std::to_string(c.after));
    EXPECT_EQ(DataCenter.Result.has_value(), c.wins);
    if (!c.wins) {
      h.Seconds(20);  // well past the burst it would have had
      // Child 1 is the blast: defusing has to stop the countdown for good, not just hide the bomb.
      EXPECT_FALSE(bomb->child(1)->activeSelf());
      EXPECT_EQ(Sounds(&SoundManager::BombBurst), 0);
      EXPECT_EQ(DataCenter.ShakeTime, 0.0f);
    }
  }
}

// Counts and totals at the ends of int, as an edited profile or a console `set` can leave them:
// each step the mission takes stays at the end instead of wrapping to the other.
TEST_F(PlayTest, CountsAtTheEndsOfTheRangeStayThereWhenAMissionStepMovesThem) {
  enum class Step { Revive, Find, Defuse, BeatBadGuy, SpeedUp };
  struct Case {
    const char* what;
    Step step;
    // The pointer stays good across cases, because resetting DataCenter assigns to the same object
    // and does not move its fields.
    int* field;   // the shared count set before the step; nullptr: the profile's SpeedUp
    int before;
    int after;
  };
  // At the bottom, INT_MIN - 1 would overflow, so the mission counts come out as 0, while the
  // stored speed-up items stay at INT_MIN. At the top, INT_MAX + 1 would overflow, so totals stay
  // at INT_MAX.
  const Case cases[] = {
      {"revive count at the bottom", Step::Revive, &DataCenter.ReviveCitizenCount, INT_MIN, 0},
      {"revive total at the top", Step::Revive, &DataCenter.TotalReviveCitizen, INT_MAX, INT_MAX},
      {"find total at the top", Step::Find, &DataCenter.TotalFindCitizen, INT_MAX, INT_MAX},
      {"bomb count at the bottom", Step::Defuse, &DataCenter.RemoveBombCount, INT_MIN, 0},
      {"bomb total at the top", Step::Defuse, &DataCenter.TotalRemoveBomb, INT_MAX, INT_MAX},
      {"bad guy count at the bottom", Step::BeatBadGuy, &DataCenter.RemoveBadGuyCount, INT_MIN, 0},
      {"bad guy total at the top", Step::BeatBadGuy, &DataCenter.TotalRemoveBadGuy, INT_MAX, INT_MAX},
      {"speed-up items at the bottom", Step::SpeedUp, nullptr, INT_MIN, INT_MIN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DataCenter = SharedState{};
    DataCenter.ReviveCitizenCount = 1;  // the mission goes on unless the case says otherwise
    DataCenter.FindCitizenCount = 1;
    // Comes after the two defaults, so that a case about the revive count replaces the 1 set
    // above.
    if (c.field) *c.field = c.before;
    if (!c.field) h.engine.store().SetInt("SpeedUp", c.before);
    engine::Object* target = nullptr;
    BadGuys bad;
    Build([&](engine::Scene& s) {
      switch (c.step) {
        case Step::Revive:
          target = &Citizen(s, "Girl_7");
          target->setTag("Die_Citizen");
          break;
        case Step::Find: target = &Citizen(s, "Girl_1"); break;
        case Step::Defuse: target = &BadGuys::Bomb(s, s.CreateObject("CameraPo")); break;
        case Step::BeatBadGuy: bad.Build(s); break;
        case Step::SpeedUp: target = &gm->SpeedUpItem->AddComponent<SpeedUp>().object(); break;
      }
    });
    // Set after Build, since the start chooses a target of its own; "Girl" then matches the tapped
    // "Girl_1".
    if (c.step == Step::Find) DataCenter.FindCitizenName = "Girl(Clone)";
    if (c.step == Step::Defuse) target->SetActive(true);
    if (c.step == Step::BeatBadGuy) {
      target = DataCenter.DogTarget.get();
      ASSERT_NE(target, nullptr);
      // Stops one hit short of full; the tap shared by all steps below is the one that beats him.
      for (int i = 1; i < ClickBadCitizen::kFullHP; ++i) Tap(*target);
    }
    // The item must be active to take the tap, whatever the start made of a negative item count.
    if (c.step == Step::SpeedUp) gm->SpeedUpItem->SetActive(true);
    Tap(*target);
    EXPECT_EQ(c.field ? *c.field : h.engine.store().GetInt("SpeedUp", 0), c.after);
    // The step did happen (a total left alone would pass for saturated).
    switch (c.step) {
      case Step::Revive: EXPECT_EQ(target->tag(), "Citizen"); break;
      case Step::Find: EXPECT_EQ(DataCenter.FindCitizenCount, 0); break;
      case Step::Defuse:
      case Step::BeatBadGuy: EXPECT_FALSE(target->activeSelf()); break;
      case Step::SpeedUp: EXPECT_TRUE(DataCenter.MoveSpeedUpItemUse); break;
    }
  }
}

}  // namespace
