/*
 * Runs the game's profile-writing actions on an engine and checks what a sudden death leaves of
 * their writes. A Game owns an engine with its store; Prepare brings the profile to a state from
 * which Run has something to write. KillAtEveryWriteStep first runs the action in memory to list
 * its write steps and its end state, then repeats it in child processes that kill themselves at
 * one point each, and compares the file left behind with the states before and after. Runs share
 * the global DataCenter.
 */
#include "tools/profilekill/KillRig.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <iostream>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/store/ProfileStore.h"
#include "menu/GoPlay.h"
#include "menu/SceneNames.h"
#include "play/GameManager.h"
#include "scenes/Scenes.h"
#include "shop/BuyPopUpClick.h"
#include "state/DataCenter.h"
#include "state/Profile.h"

namespace killrig {
namespace {
constexpr float kFrame = 1.0f / 40.0f;
constexpr int kDogPrice = 20;  // cheap, so that the settlements' gold keeps buying dogs

// Read looks at these keys and no others, so a key that an action writes but that is not listed
// here goes unnoticed in the comparisons.
const std::string_view kKeys[] = {
    ProfileKeys::FirstCheck, ProfileKeys::Point,     ProfileKeys::Gold,      ProfileKeys::ChoiceDog,
    ProfileKeys::Dog_2_Get,  ProfileKeys::Dog_3_Get, ProfileKeys::Dog_4_Get, ProfileKeys::Dog_5_Get,
    ProfileKeys::SpeedUp,    ProfileKeys::GoDog,     ProfileKeys::Sound,
};

// Rounds 0 to 3 give dogs 2 to 5, and round 4 gives dog 2 again.
int DogOf(int round) { return 2 + round % 4; }
}  // namespace

const char* NameOf(Action action) {
  switch (action) {
    case Action::Win: return "win";
    case Action::Lose: return "lose";
    case Action::Buy: return "buy";
    case Action::FirstRun: return "first-run";
  }
  return "?";
}

std::vector<Action> AllActions() { return {Action::Win, Action::Buy, Action::Lose, Action::FirstRun}; }

// A missing key gets no entry, so it differs from a stored 0, and the type in front keeps int 5
// apart from string 5.
Snapshot Read(const engine::ProfileStore& store) {
  Snapshot s;
  for (std::string_view key : kKeys) {
    switch (store.KindOf(key)) {
      case engine::ProfileStore::Kind::Int: s[std::string(key)] = "int " + std::to_string(store.GetInt(key, 0)); break;
      case engine::ProfileStore::Kind::String: s[std::string(key)] = "string " + store.GetString(key, ""); break;
      case engine::ProfileStore::Kind::Missing: break;
    }
  }
  return s;
}

// The numbers are the lengths of the prefixes that Read writes: "int 600" is cut after 4
// characters and stored as 600.
void Load(engine::ProfileStore& store, const Snapshot& snapshot) {
  engine::ProfileStore::Transaction transaction(store);
  for (const auto& [key, value] : snapshot) {
    if (value.starts_with("int ")) store.SetInt(key, std::stoi(value.substr(4)));
    if (value.starts_with("string ")) store.SetString(key, value.substr(7));
  }
}

std::string Describe(const Snapshot& snapshot) {
  std::string text;
  for (const auto& [key, value] : snapshot) text += (text.empty() ? "" : ", ") + key + " " + value;
  return text.empty() ? "(empty)" : text;
}

Snapshot StartingProfile() {
  return {{"FirstCheck", "string No"}, {"Point", "int 50"},  {"Gold", "int 600"},
          {"ChoiceDog", "int 1"},      {"SpeedUp", "int 3"}, {"GoDog", "int 4"}};
}

Game::Game(std::unique_ptr<engine::ProfileStore> store, uint32_t seed) : engine_(seed) {
  engine_.SetStore(std::move(store));
  scenes::RegisterAll(engine_);
}

// Unloads the scene while the engine and its store still exist; members are destroyed only after
// this body.
Game::~Game() { engine_.scenes().Unload(); }

engine::ProfileStore& Game::store() { return engine_.store(); }

void Game::Prepare(Action action, int round) {
  engine::ProfileStore& s = store();
  engine::ProfileStore::Transaction transaction(s);
  if (action == Action::Buy) s.SetInt(ProfileKeys::DogOwnedKey(DogOf(round)), 0);
  if (action == Action::FirstRun) {
    // Values the first run changes, and the marker that makes it run.
    s.SetInt(ProfileKeys::SpeedUp, 3);
    s.SetInt(ProfileKeys::GoDog, 4);
    s.SetInt(ProfileKeys::ChoiceDog, 2);
    if (s.GetInt(ProfileKeys::Gold, 0) == 0) s.SetInt(ProfileKeys::Gold, 1);
    s.SetString(ProfileKeys::FirstCheck, ProfileKeys::kFirstCheckNew);
  }
}

void Game::Run(Action action, int round) {
  // Clears what an earlier action left. The result fields then have to be in place before LoadNow,
  // because the settlement runs on the scene's start.
  DataCenter = SharedState{};
  switch (action) {
    case Action::Win:
    case Action::Lose:
      DataCenter.Result = std::string(action == Action::Win ? GameManager::kSuccess : GameManager::kFail);
      DataCenter.ChoiceLevel = std::string(action == Action::Win ? GoPlay::kEasy : GoPlay::kHard);
      DataCenter.SuccesPoint = 7;
      DataCenter.FailPoint = -3;
      engine_.scenes().LoadNow(SceneNames::Result);
      engine_.Frame(kFrame);  // the settlement runs on the scene's start
      break;
    case Action::Buy:
    case Action::FirstRun:
      engine_.scenes().LoadNow(SceneNames::Main);
      engine_.Frame(kFrame);  // the first-run initialisation runs on the menu's start
      if (action == Action::Buy) {
        DataCenter.BuyDogPrice = kDogPrice;
        DataCenter.BuyDogOrderNo = DogOf(round);
        // As if the dog's price tag had been tapped with gold enough: the pop-up opens, and yes.
        BuyPopUpClick* buy = nullptr;
        engine_.activeScene()->ForEachObject([&](engine::Object& o) {
          if (!buy && o.name() == "BuyOk") buy = o.GetComponent<BuyPopUpClick>();
        });
        if (buy) {
          buy->object().SetActive(true);
          buy->ClickYes();
        }
      }
      break;
  }
}

// Capitals mark the two outcomes that are not allowed at any kill point.
const char* NameOf(KillPoint::Left left) {
  switch (left) {
    case KillPoint::Left::None: return "none";
    case KillPoint::Left::All: return "all";
    case KillPoint::Left::Part: return "PART";
    case KillPoint::Left::Unreadable: return "UNREADABLE";
  }
  return "?";
}

std::vector<KillPoint> KillAtEveryWriteStep(Action action, const std::filesystem::path& dir, uint32_t seed) {
  using engine::ProfileStore;
  constexpr int kRound = 1;
  // A dry run in memory gives the steps and what a whole action leaves.
  auto memory = ProfileStore::OpenInMemory();
  Load(*memory, StartingProfile());
  Game dry(std::move(memory), seed);
  dry.Prepare(action, kRound);
  // Taken after Prepare, and the hook is set later still, so the preparation's own writes are not
  // among the steps. The children start from this state and need only Run.
  const Snapshot pre = Read(dry.store());
  std::vector<std::string> steps;
  dry.store().SetWriteHook([&](ProfileStore::WriteStep step, std::string_view key) {
    switch (step) {
      case ProfileStore::WriteStep::Set: steps.push_back("after set " + std::string(key)); break;
      case ProfileStore::WriteStep::Stored: steps.push_back("after stored " + std::string(key)); break;
      case ProfileStore::WriteStep::Committed: steps.push_back("after committed"); break;
    }
  });
  dry.Run(action, kRound);
  dry.store().SetWriteHook({});
  const Snapshot post = Read(dry.store());

  std::vector<KillPoint> points;
  // With 3 steps this is 4, and k runs from 0 to 4: 0 is before the action, 1 to 3 after each
  // step, 4 after the whole action.
  const int last = static_cast<int>(steps.size()) + 1;
  for (int k = 0; k <= last; ++k) {
    const std::filesystem::path file = dir / (std::string(NameOf(action)) + "-kill-" + std::to_string(k) + ".db");
    {
      auto store = ProfileStore::Open(file, nullptr);
      if (store) Load(*store, pre);
    }
    // Text still in the buffer would be copied into the child and could come out twice.
    std::cout.flush();
    const pid_t child = fork();
    if (child == 0) {
      auto store = ProfileStore::Open(file, nullptr);
      if (!store) _exit(2);
      Game game(std::move(store), seed);
      int seen = 0;
      if (k == 0) kill(getpid(), SIGKILL);
      game.store().SetWriteHook([&](ProfileStore::WriteStep, std::string_view) {
        // SIGKILL cannot be caught, so the child ends inside the hook without destructors or
        // flushes. When k is `last`, the count stops at k - 1 and the kill after Run ends the
        // child instead.
        if (++seen == k) kill(getpid(), SIGKILL);
      });
      game.Run(action, kRound);
      kill(getpid(), SIGKILL);
    }
    int status = 0;
    if (child > 0) waitpid(child, &status, 0);
    auto store = ProfileStore::Open(file, nullptr);
    KillPoint point;
    point.where = k == 0 ? "before" : k == last ? "after" : steps[static_cast<size_t>(k - 1)];
    // A failed fork, or a child that left through _exit(2) and so was not ended by a signal,
    // counts as Unreadable.
    if (child <= 0 || !WIFSIGNALED(status) || !store) {
      point.left = KillPoint::Left::Unreadable;
    } else {
      const Snapshot now = Read(*store);
      // `pre` is compared first, so an action that changed nothing would read as None and fail at
      // the last point; Prepare must leave it something to write.
      point.left = now == pre ? KillPoint::Left::None : now == post ? KillPoint::Left::All : KillPoint::Left::Part;
    }
    point.allowed = k == 0     ? point.left == KillPoint::Left::None
                    : k == last ? point.left == KillPoint::Left::All
                                : point.left == KillPoint::Left::None || point.left == KillPoint::Left::All;
    points.push_back(point);
  }
  return points;
}

}  // namespace killrig
