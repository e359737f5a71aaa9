/*
 * Beaten sets the count at once and schedules ShowFindCitizen, which swaps the bad-guy hint for
 * the three citizens and their hint, then hides this object, which stays active until then.
 */
#include "training/ClickBadGuyTraining.h"

namespace {
constexpr float kFindDelay = 1.0f;  // the find task opens this long after the fall
constexpr const char* kDone = "0";

void SetActive(engine::Object* o, bool on) {
  if (o) o->SetActive(on);
}
}  // namespace

void ClickBadGuyTraining::Beaten() {
  if (BadGuyCount) BadGuyCount->setText(kDone);
  Invoke("ShowFindCitizen", kFindDelay, [this] { ShowFindCitizen(); });
}

void ClickBadGuyTraining::ShowFindCitizen() {
  SetActive(BadTxt, false);
  SetActive(FindCitizen, true);
  SetActive(FindCitizen2, true);
  SetActive(FindCitizen3, true);
  SetActive(FindCitizenTxt, true);
  object().SetActive(false);
}
