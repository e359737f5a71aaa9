/*
 * Writes the timer slider's value into a label each frame.
 */
#include "play/TimerReadout.h"

#include <algorithm>
#include <cmath>

std::string TimerReadout::Format(float secondsLeft) {
  if (!(secondsLeft > 0.0f)) return "0 s";  // also a broken value
  // 14.2 gives "15 s"; the cap keeps the cast in range.
  return std::to_string(static_cast<long long>(std::ceil(std::min(secondsLeft, 1e6f)))) + " s";
}

void TimerReadout::Update() {
  if (Timer && Seconds) Seconds->setText(Format(Timer->value()));
}
