#include "result/ResultManager.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Saturate.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/store/ProfileStore.h"
#include "menu/GoPlay.h"
#include "menu/SceneNames.h"
#include "play/GameManager.h"
#include "state/DataCenter.h"
#include "state/Grade.h"
#include "state/Profile.h"

namespace {
// Gold for a success, an integer draw in [min, max): the harder the level, the more.
struct GoldReward {
  std::string_view level;
  int min, max;
};
constexpr std::array<GoldReward, 3> kSuccessGold{{
    {GoPlay::kEasy, 10, 50},
    {GoPlay::kMiddle, 60, 100},
    {GoPlay::kHard, 110, 150},
}};
constexpr int kFailGold = 10;  // a failed mission still pays a little

void Show(engine::Label* label, std::string_view text) {
  if (label) label->setText(std::string(text));
}
void Show(engine::Label* label, int value) { Show(label, std::to_string(value)); }

const GoldReward* RewardFor(const std::optional<std::string>& level) {
  if (!level) return nullptr;
  for (const GoldReward& r : kSuccessGold) {
    if (r.level == *level) return &r;
  }
  return nullptr;
}
}  // namespace

void ResultManager::Start() {
  // A mission declined at the fail pop-up arrives here with time still frozen.
  time().setTimeScale(1.0f);
  Settle();
}

void ResultManager::Update() {
  if (engine().isAndroid() && engine().input().backKeyDown()) scenes().LoadScene(SceneNames::Main);
}

void ResultManager::Settle() {
  Show(MissionLevel, DataCenter.ChoiceLevel.value_or(""));
  Show(Result, DataCenter.Result.value_or(""));
  Show(ReviveCitizenCount, DataCenter.TotalReviveCitizen);
  Show(RemoveBomb, DataCenter.TotalRemoveBomb);
  Show(RemoveBadGuy, DataCenter.TotalRemoveBadGuy);
  Show(FindCitizen, DataCenter.TotalFindCitizen);

  engine::ProfileStore& store = prefs();
  // The gold and the points of one mission are stored together or not at all.
  engine::ProfileStore::Transaction transaction(store);
  const int before = store.GetInt(ProfileKeys::Point, 0);
  Show(BeforePoint, before);

  int after = 0;  // with no outcome recorded nothing moves and the grade after is the lowest
  if (DataCenter.Result == GameManager::kSuccess) {
    if (const GoldReward* reward = RewardFor(DataCenter.ChoiceLevel)) {
      const int gold = random().Int(reward->min, reward->max);
      Show(GoldCount, gold);
      store.SetInt(ProfileKeys::Gold, engine::SaturatingAdd(store.GetInt(ProfileKeys::Gold, 0), gold));
    }
    Show(ResultPoint, DataCenter.SuccesPoint);
    after = engine::SaturatingAdd(before, DataCenter.SuccesPoint);
    Show(AfterPoint, after);
    store.SetInt(ProfileKeys::Point, after);
  } else if (DataCenter.Result == GameManager::kFail) {
    Show(GoldCount, kFailGold);
    store.SetInt(ProfileKeys::Gold, engine::SaturatingAdd(store.GetInt(ProfileKeys::Gold, 0), kFailGold));
    MinusFailPoint = DataCenter.FailPoint;
    Show(ResultPoint, MinusFailPoint);
    const int shown = engine::SaturatingAdd(before, MinusFailPoint);
    Show(AfterPoint, shown);
    after = shown < 0 ? 0 : shown;
    store.SetInt(ProfileKeys::Point, after);
  }

  // The threshold to reach is the one of the grade the player had going in.
  const Grade& was = GradeOf(before);
  const Grade& now = GradeOf(after);
  Show(NextLevelPoint, was.nextThreshold);
  Show(BeforeGrade, was.name);
  Show(AfterGrade, now.name);
  Show(NextLevelGrade, now.nextGrade);
}
