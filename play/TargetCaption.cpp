#include "play/TargetCaption.h"

#include "state/DataCenter.h"

void TargetCaption::Update() {
  // The last marked citizen found, the display is gone and so is its caption; the name of the
  // last copy stays in the shared state.
  if (Caption) Caption->SetActive(DataCenter.FindCitizenCount > 0 && !DataCenter.FindCitizenName.empty());
}
