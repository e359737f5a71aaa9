/*
 * Passes a video request to the engine's service and turns the later result into a reward. Callers
 * set DataCenter.AdsKnow before ShowRewardedAd; HandleShowResult reads it only when the result
 * arrives, so it must stay unchanged in between. Items are added to the stored counts even when no
 * menu board exists to refresh.
 */
#include "ads/RewardedAds.h"

#include "ads/AdsAccess.h"
#include "engine/ads/AdServices.h"
#include "engine/app/Settings.h"
#include "engine/core/Saturate.h"
#include "engine/core/Time.h"
#include "engine/store/ProfileStore.h"
#include "menu/MainManager.h"
#include "play/GameManager.h"
#include "state/DataCenter.h"
#include "state/Profile.h"

namespace {
constexpr int kItemsPerVideo = 3;
}  // namespace

void RewardedAds::Initialize() {
  if (engine::RewardedVideoService* service = engine::FindRewardedVideo(engine())) {
    service->Initialize(engine::SettingsOf(engine()).gameId);
  }
}

int RewardedAds::AdsCheck() { return RewardedVideoReady(engine()) ? 1 : 0; }

bool RewardedAds::ShowRewardedAd() {
  // Comes before the readiness check, so time runs again even when this returns false.
  time().setTimeScale(1.0f);
  engine::RewardedVideoService* service = engine::FindRewardedVideo(engine());
  if (!service || AdsCheck() == 0) return false;
  // The result comes back in a later frame: by then this behaviour may have gone with its scene.
  engine::Ref<RewardedAds> self(this);
  service->Show(rewarded_video_id, [self](engine::ShowResult result) {
    if (RewardedAds* ads = self.get()) ads->HandleShowResult(result);
  });
  return true;
}

void RewardedAds::HandleShowResult(engine::ShowResult result) {
  // A view into the shared string, not a copy: AdsKnow must not be reassigned before the last
  // comparison below.
  const std::string_view purpose = DataCenter.AdsKnow ? std::string_view(*DataCenter.AdsKnow) : std::string_view();
  GameManager* mission = GameManager::GM.get();
  MainManager* board = MainManager::MM.get();

  if (result != engine::ShowResult::Finished) {
    // A continue that was not watched to the end ends the mission as the time-out would have.
    if (purpose == kFailAgain && mission) mission->MoveResultScene();
    return;
  }
  if (purpose == kFailAgain) {
    if (mission) mission->AdsTimeUpdate();
  } else if (purpose == kSpeedUp) {
    // A missing count reads as 0, so a first video stores 3 and a count of 4 becomes 7.
    prefs().SetInt(ProfileKeys::SpeedUp, engine::SaturatingAdd(prefs().GetInt(ProfileKeys::SpeedUp, 0), kItemsPerVideo));
    if (board) board->ReSpeedUpCount();
  } else if (purpose == kGoDog) {
    prefs().SetInt(ProfileKeys::GoDog, engine::SaturatingAdd(prefs().GetInt(ProfileKeys::GoDog, 0), kItemsPerVideo));
    if (board) board->ReGoDogCount();
  }
}
