#include "shop/BuyPopUpClick.h"

#include "engine/store/ProfileStore.h"
#include "menu/MainManager.h"
#include "state/DataCenter.h"
#include "state/Profile.h"

void BuyPopUpClick::ClickYes() {
  // The gold was checked when the pop-up opened.
  const int gold = prefs().GetInt(ProfileKeys::Gold, 0) - DataCenter.BuyDogPrice;
  prefs().SetInt(ProfileKeys::Gold, gold);
  if (UserGold) UserGold->setText(std::to_string(gold));
  // The board's own gold count would otherwise show gold already spent until the next visit.
  if (MainManager* board = MainManager::MM.get(); board && board->GoldCount) {
    board->GoldCount->setText(std::to_string(gold));
  }
  const int dog = DataCenter.BuyDogOrderNo;
  if (dog >= 2 && dog <= 5) {
    prefs().SetInt(ProfileKeys::DogOwnedKey(dog), 1);
    if (engine::Object* tag = DogPrice[static_cast<size_t>(dog - 2)]) tag->SetActive(false);
  }
  object().SetActive(false);
}

void BuyPopUpClick::ClickNo() { object().SetActive(false); }
