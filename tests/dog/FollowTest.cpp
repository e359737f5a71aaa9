// The dog at the player's heels: what each frame asks of its animation player and its voice,
// by whom it follows and how far it still has to go.
#include "DogScene.h"
#include "city/MakeBadCitizen.h"

namespace {

using namespace dog_testing;

TEST_F(DogTest, FollowStepRunsFarIdlesNearAndBarksEveryFrameOnlyByABadGuy) {
  struct Case {
    const char* name;
    bool badGuy;      // sent after a bad guy, or following the player
    glm::vec3 spot;   // where the one it follows stands
    const char* shows;
    const char* asked;  // the state requested last in the frame
    bool barks;
  } cases[] = {
      {"player far", false, {25, 0, 0}, "Run", "Run", false},
      {"player near", false, {1, 0, 0}, "Idle", "Idle", false},
      {"bad guy far", true, {25, 0, 0}, "Run", "Run", false},
      // The bark is asked for first and plays out; "Idle" is what it hands over to.
      {"bad guy near", true, {1, 0, 0}, "Bark", "Idle", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DataCenter = SharedState{};
    DataCenter.DogMoveSpeed = 15;
    engine::Object* badGuy = nullptr;
    Build(1, [&](engine::Scene& s) { badGuy = &BadGuy(s, c.spot); });
    EXPECT_EQ(MoveDog::MD.get(), &dog()) << "the chosen dog registers";
    EXPECT_EQ(dogAgent().speed(), 15.0f);
    if (c.badGuy) {
      DataCenter.DogTarget = badGuy;
      dog().FollowChange2();
    } else {
      rig->transform().setPosition(c.spot);
    }
    const int frames = 6;
    h.Frames(frames);
    EXPECT_EQ(std::string(dogAnim().state()), c.shows);
    EXPECT_EQ(std::string(dogAnim().requested()), c.asked);
    EXPECT_EQ(Sounds(&SoundManager::Dog), c.barks ? frames : 0);
  }
}

TEST_F(DogTest, SentDogKeepsToTheBadGuyItWasSentAfterUntilTheFindTimeEnds) {
  // Two bad guys out of a pool: the first is beaten during the chase and the second comes out.
  engine::Object* first = nullptr;
  engine::Object* second = nullptr;
  h.engine.store().SetInt("GoDog", 2);
  DataCenter.RemoveBadGuyCount = 2;
  DataCenter.DogFallowTime = 20;
  Build(1, [&](engine::Scene& s) {
    first = &BadGuy(s);
    second = &BadGuy(s);
    first->SetActive(false);
    second->SetActive(false);
    auto& maker = s.CreateObject("MakeBadCitizen").AddComponent<MakeBadCitizen>();
    maker.BadCitizen = {first, second};
    engine::Object& born = s.CreateObject("BornPoint");
    born.transform().setPosition({12, 0, 0});
    maker.BornPoint = {&born};
    maker.Bombs = {&Bomb(s)};
    maker.Bombs[0]->SetActive(false);
  });
  engine::Object* sentAfter = DataCenter.DogTarget.get();
  ASSERT_TRUE(sentAfter == first || sentAfter == second);
  engine::Object* next = sentAfter == first ? second : first;
  const double sentAt = h.scene().time() + kFrame;
  TapGoDog();
  EXPECT_EQ(dog().followObject(), sentAfter);

  // Beaten with ten hits; the next one comes out and becomes the target, and walks off.
  for (int i = 0; i < ClickBadCitizen::kFullHP; ++i) {
    ClickBadCitizen::CBC->HPDown();
    ClickBadCitizen::CBC->DieCheck();
  }
  EXPECT_FALSE(sentAfter->activeSelf());
  ASSERT_EQ(DataCenter.DogTarget.get(), next);
  next->transform().setPosition({-30, 0, 20});
  const glm::vec3 lastSeen = sentAfter->transform().position();

  h.Seconds(3);
  EXPECT_EQ(dog().followObject(), sentAfter);
  EXPECT_NEAR(dogAgent().destination().x, lastSeen.x, 0.1f);
  EXPECT_NEAR(dogAgent().destination().z, lastSeen.z, 0.1f);
  EXPECT_LE(dogAgent().remainingDistance(), kStopping);
  const int barks = Sounds(&SoundManager::Dog);
  h.Frames(4);
  EXPECT_EQ(Sounds(&SoundManager::Dog), barks + 4) << "barking at the beaten one, frame after frame";

  h.Seconds(static_cast<float>(sentAt + 20 - h.scene().time()) - 0.1f);
  EXPECT_EQ(dog().followObject(), sentAfter);
  h.Seconds(0.2f);
  EXPECT_EQ(dog().followObject(), rig);
  EXPECT_FALSE(DataCenter.GoDogItemUse);
  h.Frames(4);
  EXPECT_EQ(std::string(dogAnim().requested()), "Run");
}

}  // namespace
