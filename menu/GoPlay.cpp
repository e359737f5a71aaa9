/*
 * Takes a tap on a mission's start button through to a running scene load. ClickStart checks the
 * chosen dog, copies the label figures into the shared DataCenter and hands over to SceneLoad,
 * which only swaps cameras. Update then steps through Idle, ShowScreen and Started, issuing the
 * load on a later frame and reporting its progress. A failed or replaced load goes through
 * BackToTheBoard, which returns to Idle so that the button answers again.
 */
#include "menu/GoPlay.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/store/ProfileStore.h"
#include "menu/SceneNames.h"
#include "state/DataCenter.h"
#include "state/Profile.h"

namespace {
constexpr float kNoticeSeconds = 1.0f;
// The loader reports 0.9 once the scene is ready to replace the running one.
constexpr float kLoadedProgress = 0.9f;
// Long enough to read why the mission did not start.
constexpr float kLoadFailedSeconds = 4.0f;

// A board label back to its number; the board writes plain decimal integers.
int ParseLabel(const engine::Label* label) {
  if (!label) return 0;
  const std::string& t = label->text();
  int value = 0;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
  // Parsing stops at the first character that is not a digit, so the end test is what rejects
  // trailing text: "12a" parses as 12 but yields 0. A leading minus is accepted, so "-7" gives -7.
  if (t.empty() || ec != std::errc() || end != t.data() + t.size()) {
    engine::DebugLog("Mission label '" + t + "' is not a number; reading it as 0");
    return 0;
  }
  return value;
}
}  // namespace

// Dog 1 needs no ownership record. Any other number needs a non-empty key from DogOwnedKey whose
// stored value is 1.
bool GoPlay::DogCheck() {
  const int dog = prefs().GetInt(ProfileKeys::ChoiceDog, 0);
  if (dog == 1) return true;
  const std::string_view key = ProfileKeys::DogOwnedKey(dog);
  return !key.empty() && prefs().GetInt(key, 0) == 1;
}

void GoPlay::ClickStart() {
  if (loading_ != Loading::Idle) return;  // already on its way
  if (!DogCheck()) {
    if (NotYourDog) NotYourDog->SetActive(true);
    Invoke("NotyourDogOut", kNoticeSeconds, [this] { NotyourDogOut(); });
    return;
  }
  // These fields become the mission's live counters, which the play code counts down, so they must
  // be filled before the scene load begins.
  DataCenter.ChoiceLevel = levelName_;
  DataCenter.SuccesPoint = ParseLabel(Su);
  DataCenter.ReviveCitizenCount = ParseLabel(RC);
  DataCenter.RemoveBombCount = ParseLabel(RB);
  DataCenter.RemoveBadGuyCount = ParseLabel(RBG);
  DataCenter.FindCitizenCount = ParseLabel(FC);
  DataCenter.FailPoint = ParseLabel(Fa);
  SceneLoad();
}

void GoPlay::SceneLoad() {
  // In the frame of the tap: bring up the loading screen; the load starts next frame.
  if (MainCamera) MainCamera->SetActive(false);
  if (LoadingSceneCamera) LoadingSceneCamera->SetActive(true);
  loading_ = Loading::ShowScreen;
  tapFrame_ = time().frameCount();
}

// Scales the loader's range to a full bar: 0.45 reported gives 50, and 0.9 or more gives 100.
float GoPlay::PercentageFor(float reported) { return std::clamp(reported / kLoadedProgress, 0.0f, 1.0f) * 100.0f; }

std::string GoPlay::RateText(float percentage) {
  // Cuts the fraction off instead of rounding, so 99.9 reads "99 %" and "100 %" waits for the full
  // value.
  return std::to_string(static_cast<int>(std::trunc(percentage))) + " %";
}

void GoPlay::Update() {
  switch (loading_) {
    case Loading::Idle:
      return;
    case Loading::ShowScreen:
      // Update can still run in the frame of the tap; leaving here gives the loading screen a
      // frame to appear first.
      if (time().frameCount() == tapFrame_) return;
      async = scenes().LoadSceneAsync(SceneNames::Play);
      loading_ = Loading::Started;
      if (!async) loading_ = Loading::Idle;  // no such scene: stay on the board
      return;
    case Loading::Started:
      if (!async || async->done()) return;
      if (async->failed() || async->cancelled()) {
        BackToTheBoard(async->failed() ? async->error() : "the load was replaced");
        return;
      }
      progress = std::clamp(async->progress() / kLoadedProgress, 0.0f, 1.0f);
      persentage = progress * 100.0f;
      if (slider) slider->SetValue(persentage);
      if (LoadingRate) LoadingRate->setText(RateText(persentage));
      return;
  }
}

void GoPlay::BackToTheBoard(const std::string& why) {
  async.reset();
  loading_ = Loading::Idle;
  if (LoadingSceneCamera) LoadingSceneCamera->SetActive(false);
  if (MainCamera) MainCamera->SetActive(true);
  if (LoadFailedText) LoadFailedText->setText("The mission could not start: " + why);
  if (LoadFailed) {
    LoadFailed->SetActive(true);
    Invoke("LoadFailedOut", kLoadFailedSeconds, [this] { LoadFailed->SetActive(false); });
  }
}

void GoPlay::NotyourDogOut() {
  if (NotYourDog) NotYourDog->SetActive(false);
}
