#include "state/SaveNotice.h"

#include "engine/core/Time.h"
#include "engine/store/ProfileStore.h"

std::string SaveNotice::TextFor(const std::string& reason) {
  return "Your progress could not be saved (" + reason + "). It is kept until you close the game.";
}

void SaveNotice::Awake() { Show(); }

void SaveNotice::Update() {
  if (std::optional<std::string> reason = prefs().TakeFailureNotice()) {
    text_ = TextFor(*reason);
    secondsLeft_ = kShowSeconds;
  } else if (secondsLeft_ > 0.0f) {
    // Real time: a notice that comes up while the fail pop-up has time frozen must still go.
    secondsLeft_ -= time().unscaledDeltaTime();
  }
  Show();
}

void SaveNotice::Show() {
  const bool up = secondsLeft_ > 0.0f;
  if (Message && up) Message->setText(text_);
  if (Panel && Panel->activeSelf() != up) Panel->SetActive(up);
}
