#include "play/TargetCaption.h"

#include "state/DataCenter.h"

void TargetCaption::Update() {
  if (Caption) Caption->SetActive(!DataCenter.FindCitizenName.empty());
}
