// The skills of dogs 3, 4 and 5 on contact: reviving the dead, removing bombs, biting the bad
// guy; and the dogs' own quick win when a skill empties the last objective count.
#include <algorithm>
#include <climits>
#include <array>
#include <map>

#include "DogScene.h"

namespace {

using namespace dog_testing;

// Brings objects into the chosen dog's contact volume and checks what its skill does to them, to
// the objective counts and totals in DataCenter, and to the mission. A test sets the counts,
// builds the scene, then moves an object next to the dog for a frame, which makes the contact.
// Counts left above zero keep the mission running while a skill is examined; a single count of 1
// lets the skill win it. Tests that loop over cases reset DataCenter and load a new scene for
// each, so object pointers from the previous case must not be reused.
enum class Thing { Living, Dead, Bomb, BadGuy };

class DogSkillTest : public DogTest {
 protected:
  // Builds the scene with the chosen dog and one of each thing standing aside.
  void BuildWithThings(int dogNumber) {
    // Each build overwrites the map entries with the new scene's objects. All four wait at the
    // same spot out of the dog's reach, so a test chooses its contact by moving one of them.
    Build(dogNumber, [&](engine::Scene& s) {
      things[Thing::Living] = &Person(s, "Citizen");
      things[Thing::Dead] = &Person(s, "Die_Citizen");
      things[Thing::Bomb] = &Bomb(s);
      things[Thing::BadGuy] = &BadGuy(s);
    });
  }
  // Valid only after BuildWithThings: an entry not yet filled would be a null pointer.
  engine::Object& thing(Thing t) { return *things[t]; }

  std::map<Thing, engine::Object*> things;
};

TEST_F(DogSkillTest, EachSkillLeavesAloneWhatIsNotItsOwn) {
  const struct Case {
    int dog;
    Thing touched;
  } cases[] = {{3, Thing::Living}, {3, Thing::Bomb},   {3, Thing::BadGuy}, {4, Thing::Living},
               {4, Thing::Dead},   {4, Thing::BadGuy}, {5, Thing::Dead},   {5, Thing::Bomb}};
  for (const Case& c : cases) {
    SCOPED_TRACE("dog " + std::to_string(c.dog) + ", thing " + std::to_string(static_cast<int>(c.touched)));
    DataCenter = SharedState{};
    // With all three counts at 1, a wrong decrement of any of them shows in the sum of 3 below,
    // and no win can cut the case short.
    DataCenter.ReviveCitizenCount = DataCenter.RemoveBombCount = DataCenter.RemoveBadGuyCount = 1;
    // The log sink appends for the whole test, so lines from an earlier case would otherwise be
    // counted in this one.
    logLines.clear();
    BuildWithThings(c.dog);
    const std::string tag = thing(c.touched).tag();
    Touch(thing(c.touched));
    h.Frames(2);
    EXPECT_EQ(AllSounds(), 0);
    EXPECT_EQ(thing(c.touched).tag(), tag);
    EXPECT_TRUE(thing(c.touched).activeSelf());
    EXPECT_EQ(thing(Thing::BadGuy).GetComponent<ClickBadCitizen>()->HP, ClickBadCitizen::kFullHP);
    EXPECT_EQ(DataCenter.ReviveCitizenCount + DataCenter.RemoveBombCount + DataCenter.RemoveBadGuyCount, 3);
    EXPECT_EQ(DataCenter.TotalReviveCitizen + DataCenter.TotalRemoveBomb + DataCenter.TotalRemoveBadGuy, 0);
    EXPECT_EQ(LogCount("Dog Skill Do!!!"), 0);
  }
}

TEST_F(DogSkillTest, Dog3RevivesABlastVictimWhereItFellAndGivesTimeBackEvenAtZero) {
  DataCenter.PlusTime = 50;
  DataCenter.ReviveCitizenCount = 0;
  DataCenter.RemoveBombCount = 1;  // the mission goes on
  engine::Object* victim = nullptr;
  engine::Object* bomb = nullptr;
  Build(3, [&](engine::Scene& s) {
    victim = &Person(s, "Citizen", {8, 0, 0});
    bomb = &Bomb(s, {0, 0, -30});
  });
  DataCenter.Citizens.push_back(victim);
  victim->GetComponent<engine::NavAgent>()->SetDestination({8, 0, 40});
  h.Frames(10);

  // The blast opens over the walking citizen and fells it.
  bomb->transform().setPosition(victim->transform().position());
  // The blast is opened by hand, without running the bomb's counter, and closed a frame later,
  // before the dog sets out.
  bomb->child(1)->SetActive(true);
  h.Frames(1);
  bomb->child(1)->SetActive(false);
  ASSERT_EQ(victim->tag(), "Die_Citizen");
  const glm::vec3 fell = victim->transform().position();

  // The player leads the dog there.
  rig->transform().setPosition(fell);
  glm::vec3 dogBefore{0.0f};
  float elapsedBefore = 0.0f;
  // The dog needs some frames to walk over, 120 at most. Position and clock are saved before each
  // frame, so after the loop they hold the values from just before the reviving one.
  for (int i = 0; i < 120 && victim->tag() != "Citizen"; ++i) {
    dogBefore = dogObject->transform().position();
    elapsedBefore = gm->elapsed();
    h.Frames(1);
  }
  ASSERT_EQ(victim->tag(), "Citizen");
  EXPECT_EQ(LogCount("Dog Skill Do!!!"), 1);
  EXPECT_EQ(Sounds(&SoundManager::ReviveCitizen), 1);
  // The reviving frame adds its own length and takes off PlusTime: an elapsed time of 2.0 would
  // become 2.0 + 0.025 - 50 = -47.975. The clock is thus expected to go below zero and not stop
  // there.
  EXPECT_NEAR(gm->elapsed(), elapsedBefore + kFrame - 50.0f, 1e-3f);
  EXPECT_EQ(DataCenter.ReviveCitizenCount, 0);
  EXPECT_EQ(DataCenter.TotalReviveCitizen, 1);
  EXPECT_EQ(gm->ReviveCitizen->text(), "0");
  const std::array<std::string, 5> poses = {"f_idle_A", "f_interact_A", "m_damage", "f_throw", "m_wave"};
  const std::string pose(victim->GetComponent<engine::Animator>()->requested());
  // Which pose the revived citizen takes is not fixed, so any of the five passes.
  EXPECT_NE(std::find(poses.begin(), poses.end(), pose), poses.end()) << pose;
  EXPECT_FALSE(DataCenter.Result.has_value());

  // The marker stands over the dog, not over the citizen, and is parked 0.3 s later.
  const glm::vec3 marker = timeUp->transform().position();
  EXPECT_EQ(marker.y, 4.0f);
  // The dog still moves during the reviving frame, which the 0.4 allows for. The next check works
  // because contact begins at the edge of the 1.5 reach, while the dog is still more than 1 from
  // the body.
  EXPECT_NEAR(glm::distance(glm::vec2(marker.x, marker.z), glm::vec2(dogBefore.x, dogBefore.z)), 0.0f, 0.4f);
  EXPECT_GT(glm::distance(glm::vec2(marker.x, marker.z), glm::vec2(fell.x, fell.z)), 1.0f);
  // 13 frames of 0.025 s make 0.325 s, just past the 0.3 s.
  h.Frames(13);
  EXPECT_EQ(timeUp->transform().position(), DataCenter.TimeUpBase);

  // Up again, but still stopped where it fell, and still one of the crowd.
  h.Seconds(1);
  EXPECT_TRUE(victim->GetComponent<engine::NavAgent>()->isStopped());
  EXPECT_LT(glm::distance(victim->transform().position(), fell), 0.05f);
  ASSERT_EQ(DataCenter.Citizens.size(), 1u);
  EXPECT_EQ(DataCenter.Citizens[0].get(), victim);
}

TEST_F(DogSkillTest, Dog3Or4EmptyingTheLastCountLoadsResultAtOnceWithoutTextOrAd) {
  const struct Case {
    const char* name;
    int dog;
    Thing touched;
    bool burst;       // the bomb has burst and its blast is still open
    bool failShowing; // the time ran out and "Fail" is on screen, "Result" not loaded yet
  } cases[] = {
      {"dog 3 revives the last citizen", 3, Thing::Dead, false, false},
      {"dog 4 removes the last bomb", 4, Thing::Bomb, false, false},
      {"dog 4 removes the last bomb while it bursts", 4, Thing::Bomb, true, false},
      {"dog 3 wins after the time ran out", 3, Thing::Dead, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DataCenter = SharedState{};
    (c.dog == 3 ? DataCenter.ReviveCitizenCount : DataCenter.RemoveBombCount) = 1;
    // Zero makes the bomb burst soon after TimeSet, while 20 s keeps it from bursting during the
    // other cases. It is set before the counter starts.
    DataCenter.BombBurstTime = c.burst ? 0 : 20;
    BuildWithThings(c.dog);
    Counter(thing(Thing::Bomb)).TimeSet();
    if (c.burst) {
      h.Seconds(1.2f);
      ASSERT_TRUE(thing(Thing::Bomb).child(1)->activeSelf()) << "the blast is open";
    }
    if (c.failShowing) {
      // Puts the mission in the state of a loss already announced; the revival must still replace
      // "Fail" with the win.
      DataCenter.Result = "Fail";
      gm->ResultText("Fail");
      h.Frames(1);
    }
    Touch(thing(c.touched));
    EXPECT_EQ(DataCenter.Result, "Sucess");
    EXPECT_EQ(DataCenter.ReviveCitizenCount + DataCenter.RemoveBombCount, 0);
    EXPECT_EQ(DataCenter.TotalReviveCitizen + DataCenter.TotalRemoveBomb, 1);
    EXPECT_TRUE(h.engine.scenes().switchPending()) << "asked for in the contact's own step";
    // In the failed case the panel is already up from ResultText, so its being hidden can be
    // checked only in the others.
    if (!c.failShowing) {
      EXPECT_FALSE(gm->ResultTxt->object().parent()->activeSelf()) << "no result text";
    }
    EXPECT_FALSE(AdShown());
    const std::vector<std::string> calls = ads->calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "interstitial load"), calls.end()) << "the ad log is read";
    // Until now the switch was only pending; the next frame carries it out.
    h.Frames(1);
    EXPECT_EQ(h.scene().name(), "Result");
  }
}

TEST_F(DogSkillTest, Dog4RemovesABombForGoodAndNeverCountsBelowZero) {
  const struct Case {
    int before;
    int after;
  } cases[] = {{3, 2}, {0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    DataCenter = SharedState{};
    DataCenter.RemoveBombCount = c.before;
    DataCenter.ReviveCitizenCount = 1;  // the mission goes on
    BuildWithThings(4);
    Counter(thing(Thing::Bomb)).TimeSet();
    h.Seconds(2);
    Touch(thing(Thing::Bomb));
    EXPECT_FALSE(thing(Thing::Bomb).activeSelf());
    EXPECT_EQ(Sounds(&SoundManager::RemoveBomb), 1);
    // The count stops at zero, but the total rises either way: from 3 the count goes to 2, from 0
    // it stays 0, and both cases add one to the total.
    EXPECT_EQ(DataCenter.RemoveBombCount, c.after);
    EXPECT_EQ(DataCenter.TotalRemoveBomb, 1);
    EXPECT_EQ(gm->RemoveBomb->text(), std::to_string(c.after));
    h.Seconds(25);
    EXPECT_EQ(Sounds(&SoundManager::BombBurst), 0) << "defused: it never bursts";
    EXPECT_FALSE(thing(Thing::Bomb).child(1)->activeSelf());
    EXPECT_EQ(h.scene().name(), "Play");
  }
}

TEST_F(DogSkillTest, Dog5TenContactsBeatTheRegisteredBadGuyWithAnAttackSoundEach) {
  DataCenter.RemoveBadGuyCount = 3;
  engine::Object* touched = nullptr;
  engine::Object* newest = nullptr;
  Build(5, [&](engine::Scene& s) {
    touched = &BadGuy(s);
    newest = &BadGuy(s, {-30, 0, -30});
    // Kept inactive during the build so that it registers after the other one and takes over
    // ClickBadCitizen::CBC, the one that bites are charged to.
    newest->SetActive(false);
  });
  newest->SetActive(true);  // the newcomer registers
  ASSERT_EQ(ClickBadCitizen::CBC.get(), newest->GetComponent<ClickBadCitizen>());
  ClickBadCitizen& hit = *newest->GetComponent<ClickBadCitizen>();
  const ClickBadCitizen& bitten = *touched->GetComponent<ClickBadCitizen>();

  Touch(*touched);
  h.Frames(20);  // staying in contact is still one hit
  EXPECT_EQ(Sounds(&SoundManager::AttackBadGuy), 1);
  EXPECT_EQ(hit.HP, 9);
  TakeAway(*touched);
  // The first contact took HP from 10 to 9, and these nine take the rest. Moving away for a frame
  // ends the contact; without that the next touch would be the same contact and not count.
  for (int contact = 2; contact <= 10; ++contact) {
    Touch(*touched);
    TakeAway(*touched);
    EXPECT_EQ(Sounds(&SoundManager::AttackBadGuy), contact);
  }
  EXPECT_FALSE(newest->activeSelf()) << "beaten";
  // A beaten bad guy is switched off with its HP already refilled, so the zero is never seen here.
  EXPECT_EQ(hit.HP, ClickBadCitizen::kFullHP);
  EXPECT_EQ(Sounds(&SoundManager::RemoveBadGuy), 1);
  EXPECT_EQ(DataCenter.RemoveBadGuyCount, 2);
  EXPECT_EQ(DataCenter.TotalRemoveBadGuy, 1);
  EXPECT_EQ(gm->RemoveBadGuy->text(), "2");
  EXPECT_TRUE(touched->activeSelf());
  EXPECT_EQ(bitten.HP, ClickBadCitizen::kFullHP) << "the one touched takes no hit";
}

// Counts and totals at the ends of int (an edited profile, a console `set`): a skill's step stays
// at the end instead of wrapping to the other.
TEST_F(DogSkillTest, SkillsKeepCountsAtTheEndsOfTheRange) {
  const struct Case {
    const char* what;
    int dogNumber;
    Thing thing;
    // Points into the global DataCenter. The reset in the loop assigns to that same object, so the
    // pointers stay good, but the starting value has to be written after it.
    int* field;
    int before;
    int after;
  } cases[] = {
      {"revive count at the bottom", 3, Thing::Dead, &DataCenter.ReviveCitizenCount, INT_MIN, 0},
      {"revive total at the top", 3, Thing::Dead, &DataCenter.TotalReviveCitizen, INT_MAX, INT_MAX},
      {"bomb count at the bottom", 4, Thing::Bomb, &DataCenter.RemoveBombCount, INT_MIN, 0},
      {"bomb total at the top", 4, Thing::Bomb, &DataCenter.TotalRemoveBomb, INT_MAX, INT_MAX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DataCenter = SharedState{};
    DataCenter.FindCitizenCount = 1;  // the mission goes on
    *c.field = c.before;
    BuildWithThings(c.dogNumber);
    if (c.thing == Thing::Bomb) Counter(thing(Thing::Bomb)).TimeSet();
    Touch(thing(c.thing));
    // One step down from INT_MIN or up from INT_MAX would overflow a signed int. A negative count
    // is expected to come up to 0, and a full total to stay as it is.
    EXPECT_EQ(*c.field, c.after);
    // The skill did act (a total left alone would pass for saturated).
    if (c.thing == Thing::Dead) {
      EXPECT_EQ(thing(c.thing).tag(), "Citizen");
    }
    if (c.thing == Thing::Bomb) {
      EXPECT_FALSE(thing(c.thing).activeSelf());
    }
  }
}

}  // namespace
