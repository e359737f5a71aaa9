#include "shop/BuyGoldShown.h"

#include <string>

#include "engine/core/Object.h"
#include "engine/store/ProfileStore.h"
#include "state/Profile.h"

void BuyGoldShown::Update() {
  if (!Shown) return;
  // Once a purchase has written the pop-up's label, that one speaks for itself.
  const bool stand = !UserGold || UserGold->text().empty();
  Shown->object().SetActive(stand);
  if (stand) Shown->setText(std::to_string(prefs().GetInt(ProfileKeys::Gold, 0)));
}
