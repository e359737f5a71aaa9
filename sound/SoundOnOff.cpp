/*
 * Keeps the sound setting in three places that change together: the stored number,
 * DataCenter.On_BGM and the button's picture. Start loads the flag from the profile; each press
 * then flips the flag and writes the result back.
 */
#include "sound/SoundOnOff.h"

#include "engine/log/Log.h"
#include "engine/store/ProfileStore.h"
#include "engine/ui/Image.h"
#include "state/DataCenter.h"
#include "state/Profile.h"

namespace {
constexpr size_t kOffPicture = 0;
constexpr size_t kOnPicture = 1;
// Runs opposite to the flag: 0 means on, so a profile with no entry starts with sound on.
constexpr int kStoredOn = 0;
constexpr int kStoredOff = 1;
}  // namespace

void SoundOnOff::ShowPicture(size_t index) {
  // Without a button or a picture for this index only the display is skipped; the callers still
  // change the setting.
  if (!SoundButton || index >= SoundOnOffImage.size()) return;
  if (auto* image = SoundButton->GetComponent<engine::Image>()) image->SetPicture(SoundOnOffImage[index]);
}

void SoundOnOff::Start() {
  // Any stored value other than 0 counts as off.
  const bool on = prefs().GetInt(ProfileKeys::Sound, kStoredOn) == kStoredOn;
  DataCenter.On_BGM = on;
  ShowPicture(on ? kOnPicture : kOffPicture);
}

void SoundOnOff::Sound_OnOff() {
  if (DataCenter.On_BGM) {
    engine::DebugLog("Off");
    DataCenter.On_BGM = false;
    ShowPicture(kOffPicture);
    prefs().SetInt(ProfileKeys::Sound, kStoredOff);
  } else {
    engine::DebugLog("On");
    DataCenter.On_BGM = true;
    ShowPicture(kOnPicture);
    prefs().SetInt(ProfileKeys::Sound, kStoredOn);
  }
}
