/*
 * Picks the scene that follows the title from the stored first-run marker. Start schedules one of
 * two delayed scene loads, and Update polls the back key meanwhile.
 */
#include "menu/Intro.h"

#include "engine/core/Engine.h"
#include "engine/store/ProfileStore.h"
#include "menu/SceneNames.h"
#include "state/Profile.h"

namespace {
constexpr float kTitleSeconds = 1.5f;
}

void Intro::Start() {
  // The "new" marker is also the default, so a profile without this entry counts as a new
  // player's.
  const std::string first = prefs().GetString(ProfileKeys::FirstCheck, ProfileKeys::kFirstCheckNew);
  if (first == ProfileKeys::kFirstCheckDone) {
    Invoke("GoMain", kTitleSeconds, [this] { GoMain(); });
  } else if (first == ProfileKeys::kFirstCheckNew) {
    Invoke("GoTrainingRoom", kTitleSeconds, [this] { GoTrainingRoom(); });
  }
}

void Intro::Update() {
  if (engine().isAndroid() && engine().input().backKeyDown()) engine().Quit();
}

void Intro::GoMain() { scenes().LoadScene(SceneNames::Main); }
void Intro::GoTrainingRoom() { scenes().LoadScene(SceneNames::TrainingRoom); }
