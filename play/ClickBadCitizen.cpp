/*
 * Adds the mission's bookkeeping to the hit rule of BadGuyHits, whose DieCheck hides the bad guy
 * and then calls Beaten.
 */
#include "play/ClickBadCitizen.h"

#include "city/MakeBadCitizen.h"
#include "engine/core/Saturate.h"
#include "play/GameManager.h"
#include "state/DataCenter.h"

void ClickBadCitizen::Awake() { CBC = this; }

void ClickBadCitizen::Beaten() {
  HP = kFullHP;  // the bar catches up at the next hit
  DataCenter.RemoveBadGuyCount = engine::SaturatingAdd(DataCenter.RemoveBadGuyCount, -1);
  DataCenter.TotalRemoveBadGuy = engine::SaturatingAdd(DataCenter.TotalRemoveBadGuy, 1);
  // Going from 2 to 1 brings out the next bad guy; going from 1 to 0 does not.
  if (DataCenter.RemoveBadGuyCount <= 0) {
    DataCenter.RemoveBadGuyCount = 0;
  } else if (MakeBadCitizen* maker = MakeBadCitizen::MBC.get()) {
    maker->MakeBadC();
  }
  GameManager::CompletionCheck();
  if (GameManager* gm = GameManager::GM.get()) gm->RBG_Update();
}
