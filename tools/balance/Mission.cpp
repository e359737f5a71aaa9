/*
 * Drives one mission through the engine frame by frame and measures it, then turns the
 * measurements into a CSV row and back. RunMission goes through the menu, then repeats one cycle:
 * the bot acts, the engine advances a frame, and the counters in the global DataCenter are
 * compared with their earlier values. On every fourth frame StandWatch also checks how the agents
 * move. DataCenter is shared by the whole process, so missions must run one after another within
 * it. CsvRow and ParseCsvRow rely on one column order, which lets RunSweep pass records between
 * processes as text.
 */
#include "tools/balance/Mission.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>

#include <glm/geometric.hpp>

#include "city/MakeBadCitizen.h"
#include "engine/ads/OfflineAds.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavAgent.h"
#include "engine/store/ProfileStore.h"
#include "play/ClickBadCitizen.h"
#include "play/ClickCitizen.h"
#include "scenes/Scenes.h"
#include "shop/DogList.h"
#include "state/DataCenter.h"
#include "state/Profile.h"
#include "tools/balance/Bot.h"
#include "state/Tags.h"

namespace balance {
namespace {
constexpr float kFrame = 1.0f / 40.0f;
constexpr int kSampleEvery = 4;  // agents are looked at ten times a second
constexpr float kDogBehind = 25.0f;
constexpr int kMenuFinger = 40;
// The crowd decides arrival along the straight line, the remaining distance along the path: an
// agent that holds within its stopping distance as the crow flies, or within half a metre beyond
// it along the path, has arrived.
constexpr float kArrivalSlack = 0.5f;

// Gives the first match in the scene's visiting order, or null when nothing matches; after a match
// the remaining objects are visited but no longer tested.
engine::Object* FindWith(engine::Scene& scene, const std::function<bool(engine::Object&)>& test) {
  engine::Object* found = nullptr;
  scene.ForEachObject([&](engine::Object& o) {
    if (!found && test(o)) found = &o;
  });
  return found;
}

// A frame runs between press and release, so the engine sees the finger down before it lifts, and
// another lets the release take effect.
void TapMenu(engine::Engine& engine, engine::Object& o) {
  engine.input().PointerDownOn(kMenuFinger, o);
  engine.Frame(kFrame);
  engine.input().PointerUpOn(kMenuFinger);
  engine.Frame(kFrame);
}

// Distance on the ground plane; the height y is left out.
float Flat(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

// How long each agent has stood still although it still has somewhere to go.
class StandWatch {
 public:
  // Returns the stand's length so far (0 when the agent moves or has nowhere to go).
  double Sample(engine::Object& o, double dt, int* over3) {
    auto* agent = o.GetComponent<engine::NavAgent>();
    // A new object gets a fresh Entry here, whose far-off last position makes its first sample
    // count as a move.
    Entry& e = entries_[&o];
    const glm::vec3 at = o.transform().position();
    // Held means an active agent with a path, not stopped, still short of its goal by both
    // measures, that moved under 5 cm since the previous sample. At ten samples a second that is
    // slower than about 0.5 m/s. The null test on agent must stay first, as the later terms use
    // it.
    const bool held = agent && o.activeInHierarchy() && agent->hasPath() && !agent->isStopped() &&
                      agent->remainingDistance() > agent->stoppingDistance() + kArrivalSlack &&
                      glm::distance(at, agent->destination()) > agent->stoppingDistance() && Flat(at, e.last) < 0.05f;
    // Stored before the early return, so each sample is compared with the one just before it and
    // not with the place where the stand began.
    e.last = at;
    if (!held) {
      e.still = 0;
      e.counted = false;
      return 0;
    }
    e.still += dt;
    // The counted flag makes a stand of 3 s and one of 30 s each add one to over3; it clears only
    // when the agent is no longer held.
    if (e.still > 3.0 && !e.counted) {
      e.counted = true;
      ++*over3;
      if (trace_) Tell(o, *agent);
    }
    return e.still;
  }

  // With BALANCE_TRACE set, every stand over 3 s is told with those of these within 3 m of it.
  std::vector<engine::Object*> neighbours;
  double now = 0;  // mission seconds, for the trace

 private:
  void Tell(engine::Object& o, const engine::NavAgent& a) const {
    const glm::vec3 p = o.transform().position(), d = a.destination();
    std::fprintf(stderr, "stand %.1f %s at %.2f %.2f to %.2f %.2f remaining %.2f stopping %.2f wants %.2f m/s\n", now,
                 o.name().c_str(), p.x, p.z, d.x, d.z, a.remainingDistance(), a.stoppingDistance(),
                 glm::length(a.velocity()));
    for (engine::Object* n : neighbours) {
      const glm::vec3 q = n->transform().position();
      // Leaves out the standing object itself, inactive objects and those more than 3 m away on
      // the ground.
      if (n == &o || !n->activeInHierarchy() || Flat(p, q) > 3.0f) continue;
      const auto* na = n->GetComponent<engine::NavAgent>();
      std::fprintf(stderr, "  beside %s (%s) at %.2f %.2f, %.2f m off%s%s\n", n->name().c_str(), n->tag().c_str(), q.x,
                   q.z, Flat(p, q), na && na->isStopped() ? ", stopped" : "",
                   na && na->hasPath() && na->remainingDistance() <= na->stoppingDistance() ? ", arrived" : "");
    }
  }

  // One object's state between samples: where it was, how long it has stood, and whether this
  // stand is already in the over-3-s count.
  struct Entry {
    glm::vec3 last{1e9f};
    double still = 0;
    bool counted = false;
  };
  // Keyed by address, so a watch fits only objects that live as long as it is used.
  std::map<const engine::Object*, Entry> entries_;
  const bool trace_ = std::getenv("BALANCE_TRACE") != nullptr;
};
}  // namespace

// Needs a grade of 0 to 4, which indexes kGradePoints directly. When the start button or "Play"
// cannot be reached, the record comes back with launched false and only the plan filled in.
MissionRecord RunMission(const MissionPlan& plan, std::vector<TapRecord>* taps) {
  MissionRecord r;
  r.plan = plan;
  // Clears what an earlier mission in this process left behind, before the engine and its scenes
  // read the shared state.
  DataCenter = SharedState{};
  // The seed comes from seed, grade and mission only: seed 1, grade 2, mission 3 gives 7919 + 62 +
  // 3 = 7984. Plans that differ just in dog or bot rules therefore start from the same engine
  // seed.
  engine::Engine engine(static_cast<uint32_t>(plan.seed) * 7919u + static_cast<uint32_t>(plan.grade * 31 + plan.mission));
  engine.Provide<engine::AudioDevice>(std::make_unique<engine::RecordingAudio>());
  auto& ads = static_cast<engine::OfflineAds&>(
      engine.Provide<engine::AdServices>(std::make_unique<engine::OfflineAds>(engine, false)));
  ads.ForceReady(false);  // no video: the continue offer never comes, as if always declined
  engine.scenes().setWaitForBackgroundLoads(true);
  scenes::RegisterAll(engine);

  // A fresh profile at the grade's points that owns the dog; the board does the first-run setup.
  engine::ProfileStore& store = engine.store();
  store.SetInt(ProfileKeys::Point, kGradePoints[size_t(plan.grade)]);
  if (plan.dog > 1) store.SetInt(ProfileKeys::DogOwnedKey(plan.dog), 1);
  engine.scenes().LoadNow("Main");
  engine.Frame(kFrame);
  engine.Frame(kFrame);
  if (engine::Object* roster = FindWith(*engine.activeScene(), [](engine::Object& o) { return o.GetComponent<DogList>(); })) {
    // One step right for each dog after the first, so dog 3 takes two clicks; this counts on the
    // roster opening at dog 1.
    for (int i = 1; i < plan.dog; ++i) roster->GetComponent<DogList>()->Right_Click();
  }
  // Mission 2 gives "M2StartBtn"; the single digit is enough for missions 1 to 3.
  const std::string button = std::string{'M', static_cast<char>('0' + plan.mission)} + "StartBtn";
  engine::Object* start = engine.activeScene()->Find(button);
  if (!start) return r;
  TapMenu(engine, *start);
  // Waits at most 400 frames, 10 s at this frame length, for the scene to change.
  for (int i = 0; i < 400 && engine.activeScene()->name() != "Play"; ++i) engine.Frame(kFrame);
  engine::Scene* play = engine.activeScene();
  if (play->name() != "Play") return r;
  r.launched = true;
  // The mission's demands are copied before the play loop starts, because the remaining counts
  // change during play. FailPoint is negated, so a stored -30 is recorded as 30, the form that
  // RunCareer subtracts.
  r.Su = DataCenter.SuccesPoint;
  r.Fa = -DataCenter.FailPoint;
  r.RC = DataCenter.ReviveCitizenCount;
  r.RB = DataCenter.RemoveBombCount;
  r.RBG = DataCenter.RemoveBadGuyCount;
  r.FC = DataCenter.FindCitizenCount;
  r.playTime = DataCenter.PlayTime;

  // These pointers are collected once and belong to the "Play" scene, so they may be used only
  // while it is active.
  std::vector<engine::Object*> citizens, badGuys;
  play->ForEachObject([&](engine::Object& o) {
    if (o.GetComponent<ClickCitizen>() && o.GetComponent<engine::NavAgent>()) citizens.push_back(&o);
    if (o.GetComponent<ClickBadCitizen>()) badGuys.push_back(&o);
  });
  engine::Object* rig = play->Find("Rig");
  engine::Object* dog = play->Find("Dog" + std::to_string(plan.dog));
  std::map<const engine::Object*, bool> wasDead;
  // Citizens who already lie fallen at the start are marked here, so that they do not count as
  // deaths on the first frame.
  for (engine::Object* c : citizens) wasDead[c] = c->tag() == tags::kFallenCitizen;

  BotRules rules;
  rules.items = plan.items;
  rules.plays = plan.plays;
  rules.buildingsHide = plan.buildingsHide;
  FairBot bot(engine, rules);

  // Without the bomb maker the pool size is 1, and any index change modulo 1 is 0, so no drops are
  // counted.
  const int bombPool = MakeBadCitizen::MBC ? static_cast<int>(MakeBadCitizen::MBC->Bombs.size()) : 1;
  int lastBombIndex = DataCenter.BombShowCount;
  int lastBeaten = DataCenter.TotalRemoveBadGuy;
  bool bombsAlreadyDue = DataCenter.RemoveBombCount > 0;
  StandWatch watch;
  watch.neighbours = citizens;
  watch.neighbours.insert(watch.neighbours.end(), badGuys.begin(), badGuys.end());
  if (rig) watch.neighbours.push_back(rig);
  if (dog) watch.neighbours.push_back(dog);
  bool dogArmed = true;  // the dog's stretch behind counts only once it has caught up
  double dogBehind = 0;
  bool far5 = false, far10 = false, bad10 = false;
  double now = 0;
  const bool trace = std::getenv("BALANCE_TRACE") != nullptr;
  // Without stopAfter the mission gets its time limit plus ten minutes, which leaves room for
  // bonus time yet ends a run that never reaches a result.
  const double limit = plan.stopAfter > 0 ? plan.stopAfter : r.playTime + 600.0;
  for (long frame = 0; engine.activeScene() == play && now < limit; ++frame) {
    bot.BeforeFrame(now);
    // Read before the frame, since the frame that beats the last bad guy may also change the bomb
    // count, and the trap test needs the earlier value.
    bombsAlreadyDue = DataCenter.RemoveBombCount > 0;
    engine.Frame(kFrame);
    // The frame may have loaded the next scene, so nothing below may touch the objects of "Play"
    // after that.
    if (engine.activeScene() != play) break;
    // Mission seconds follow the time scale, so they stand still while it is 0.
    now += kFrame * engine.time().timeScale();

    // Supply: bombs put down (the pool's shared index moves once per drop) and citizens killed.
    const int index = DataCenter.BombShowCount;
    // Works across the wrap of the index: with a pool of 5, going from 4 to 1 gives -3, then -3 +
    // 5 = 2 drops. The added bombPool is needed because % keeps the minus sign in C++.
    r.bombsDropped += ((index - lastBombIndex) % bombPool + bombPool) % bombPool;
    lastBombIndex = index;
    for (engine::Object* c : citizens) {
      const bool dead = c->activeInHierarchy() && c->tag() == tags::kFallenCitizen;
      // Counts the change to fallen, not the state, so a citizen revived and killed again adds
      // two.
      if (dead && !wasDead[c]) ++r.deaths;
      wasDead[c] = dead;
    }
    // The trap: the last bad guy beaten while bombs were due ends the bombs.
    if (DataCenter.TotalRemoveBadGuy > lastBeaten) {
      if (DataCenter.RemoveBadGuyCount == 0 && bombsAlreadyDue) {
        ++r.trapBombsEnd;
        // A win more than 0.2 s after the bot's last tap on a bad guy is put down to the dog: with
        // a tap at 40.0, a beating at 40.1 is the tap's and one at 40.5 the dog's.
        if (plan.dog == 5 && now - bot.lastBadGuyTap() > 0.2) ++r.trapDog5;
      }
      lastBeaten = DataCenter.TotalRemoveBadGuy;
    }

    if (trace && frame % 40 == 0 && rig) {
      const glm::vec3 p = rig->transform().position();
      engine::Object* bad = DataCenter.DogTarget.get();
      const glm::vec3 b = bad ? bad->transform().position() : glm::vec3(0);
      std::fprintf(stderr, "t %.0f rig %.0f %.0f bad %.0f %.0f RB %d RC %d\n", now, p.x, p.z, b.x, b.z,
                   DataCenter.RemoveBombCount, DataCenter.ReviveCitizenCount);
    }
    // Everything below runs on frames 0, 4, 8 and so on; checks that must not miss a frame belong
    // above this line.
    if (frame % kSampleEvery != 0) continue;
    watch.now = now;
    // Four frames of 1/40 s make 0.1 s, whatever the time scale.
    const double dt = kFrame * kSampleEvery;
    for (engine::Object* b : badGuys) {
      if (!b->activeInHierarchy()) continue;
      const double s = watch.Sample(*b, dt, &r.stillOver3);
      r.badGuyStill = std::max(r.badGuyStill, s);
      if (s >= 10.0 && !bad10) {
        bad10 = true;
        ++r.badGuyStill10;
      } else if (s == 0) {
        bad10 = false;
      }
    }
    for (engine::Object* c : citizens) {
      if (!c->activeInHierarchy()) continue;
      const double still = watch.Sample(*c, dt, &r.stillOver3);
      r.citizenStill = std::max(r.citizenStill, still);
    }
    if (dog && dog->activeInHierarchy() && rig) {
      r.dogStill = std::max(r.dogStill, watch.Sample(*dog, dt, &r.stillOver3));
      // While either item is in use the distance is not the dog's failing, so the stretch is
      // dropped and stays off until the dog is within 25 m again.
      if (DataCenter.GoDogItemUse || DataCenter.MoveSpeedUpItemUse) {
        dogArmed = false;  // a chase or a speed-up: counted again once the dog is back
        dogBehind = 0;
      } else if (Flat(dog->transform().position(), rig->transform().position()) <= kDogBehind) {
        dogArmed = true;
        dogBehind = 0;
        // Clearing both flags only on the dog's return gives one count per stretch: 12 s behind
        // adds one to dogFarOver5 and one to dogFar10.
        far5 = far10 = false;
      } else if (dogArmed) {
        dogBehind += dt;
        r.dogFar = std::max(r.dogFar, dogBehind);
        if (dogBehind > 5.0 && !far5) {
          far5 = true;
          ++r.dogFarOver5;
        }
        if (dogBehind >= 10.0 && !far10) {
          far10 = true;
          ++r.dogFar10;
        }
      }
    }
  }
  if (std::getenv("BALANCE_TRACE")) {
    for (const TapRecord& t : bot.taps()) std::fprintf(stderr, "tap %.2f %s (seen %.2f)\n", t.time, t.what.c_str(), t.seenSince);
  }
  if (taps) *taps = bot.taps();
  r.seconds = now;
  // The comparison needs exactly this spelling; with no result set, won is false.
  r.won = DataCenter.Result && *DataCenter.Result == "Sucess";
  r.revived = DataCenter.TotalReviveCitizen;
  r.bombsRemoved = DataCenter.TotalRemoveBomb;
  r.badGuysBeaten = DataCenter.TotalRemoveBadGuy;
  r.found = DataCenter.TotalFindCitizen;
  r.taps = static_cast<int>(bot.taps().size());
  int bonus = 0;
  for (const TapRecord& t : bot.taps()) bonus += t.what == "bonus";
  // Each revive gives PlusTime and each bonus tap 15 s: with a PlusTime of 5, four revives and one
  // bonus tap make 35.
  r.bonusTime = r.revived * DataCenter.PlusTime + 15.0 * bonus;
  // Must come after the totals above are read, as it sets them back to their defaults.
  DataCenter = SharedState{};
  return r;
}

namespace {
// 34 names in the order in which CsvRow writes and ParseCsvRow reads by index; a new column has to
// change all three and the size test.
constexpr const char* kColumns =
    "mode,grade,mission,dog,seed,items,see_through,Su,Fa,RC,RB,RBG,FC,won,seconds,play_time,bonus_time,revived,"
    "bombs_removed,badguys_beaten,found,bombs_dropped,deaths,taps,badguy_still_max,citizen_still_max,dog_still_max,"
    "still_over3,badguy_still10,dog_far_max,dog_far_over5,dog_far10,trap_bombs_end,trap_dog5";
}

std::string CsvHeader() { return kColumns; }

// Writes no line end, which the caller adds. Fractions keep two decimals, so 83.456 s comes back
// as 83.46, and the plan's stopAfter is not written at all.
std::string CsvRow(const MissionRecord& r) {
  std::ostringstream o;
  o.setf(std::ios::fixed);
  o.precision(2);
  const MissionPlan& s = r.plan;
  o << (s.plays ? "bot" : "idle") << ',' << kGradeNames[size_t(s.grade)] << ",M" << s.mission << ',' << s.dog << ','
    << s.seed << ',' << s.items << ',' << !s.buildingsHide << ',' << r.Su << ',' << r.Fa << ',' << r.RC << ',' << r.RB
    << ',' << r.RBG << ',' << r.FC << ',' << r.won << ',' << r.seconds << ',' << r.playTime << ',' << r.bonusTime << ','
    << r.revived << ',' << r.bombsRemoved << ',' << r.badGuysBeaten << ',' << r.found << ',' << r.bombsDropped << ','
    << r.deaths << ',' << r.taps << ',' << r.badGuyStill << ',' << r.citizenStill << ',' << r.dogStill << ','
    << r.stillOver3 << ',' << r.badGuyStill10 << ',' << r.dogFar << ',' << r.dogFarOver5 << ',' << r.dogFar10 << ','
    << r.trapBombsEnd << ',' << r.trapDog5;
  return o.str();
}

// Fills a local record first, so out stays untouched whenever the result is false.
bool ParseCsvRow(const std::string& line, MissionRecord* out) {
  std::vector<std::string> f;
  std::stringstream in(line);
  for (std::string cell; std::getline(in, cell, ',');) f.push_back(cell);
  if (f.size() != 34) return false;
  MissionRecord r;
  r.plan.plays = f[0] == "bot";
  // Stays -1 for an unknown name. That is also how the header line is refused: it has 34 cells
  // too, but "grade" is no grade name.
  r.plan.grade = -1;
  for (size_t g = 0; g < kGradeNames.size(); ++g) {
    if (f[1] == kGradeNames[g]) r.plan.grade = static_cast<int>(g);
  }
  if (r.plan.grade < 0 || f[2].size() != 2) return false;
  // stoi and stod throw on text without a number or on a value out of range; either makes the
  // whole row invalid.
  try {
    auto i = [&](size_t k) { return std::stoi(f[k]); };
    auto d = [&](size_t k) { return std::stod(f[k]); };
    r.plan.mission = f[2][1] - '0';
    r.plan.dog = i(3);
    r.plan.seed = i(4);
    r.plan.items = i(5) != 0;
    // The column holds see_through, the opposite of buildingsHide, so 0 means that buildings hide.
    r.plan.buildingsHide = i(6) == 0;
    r.Su = i(7), r.Fa = i(8), r.RC = i(9), r.RB = i(10), r.RBG = i(11), r.FC = i(12);
    r.won = i(13) != 0;
    r.seconds = d(14), r.playTime = d(15), r.bonusTime = d(16);
    r.revived = i(17), r.bombsRemoved = i(18), r.badGuysBeaten = i(19), r.found = i(20);
    r.bombsDropped = i(21), r.deaths = i(22), r.taps = i(23);
    r.badGuyStill = d(24), r.citizenStill = d(25), r.dogStill = d(26);
    r.stillOver3 = i(27), r.badGuyStill10 = i(28);
    r.dogFar = d(29), r.dogFarOver5 = i(30), r.dogFar10 = i(31);
    r.trapBombsEnd = i(32), r.trapDog5 = i(33);
  } catch (...) {
    return false;
  }
  // The row has no column for this; RunSweep's workers send rows only for missions that were
  // launched.
  r.launched = true;
  *out = r;
  return true;
}

}  // namespace balance
