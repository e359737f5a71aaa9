#include "shop/BuyPopUpClick.h"

#include "engine/store/ProfileStore.h"
#include "menu/MainManager.h"
#include "state/DataCenter.h"
#include "state/Profile.h"

namespace {
constexpr float kNoticeSeconds = 1.0f;  // as long as the price tag's own notice
}

void BuyPopUpClick::ClickYes() {
  engine::ProfileStore& store = prefs();
  const int held = store.GetInt(ProfileKeys::Gold, 0);
  // The gold was checked when the pop-up opened, but the profile may have changed since (an edit,
  // a console `pref`): never pay with gold the player does not have.
  if (held < DataCenter.BuyDogPrice) {
    if (NotEnough) NotEnough->SetActive(true);
    Invoke("NotEnoughOut", kNoticeSeconds, [this] { NotEnoughOut(); });
    object().SetActive(false);
    return;
  }
  // The gold paid and the dog are stored together or not at all.
  engine::ProfileStore::Transaction transaction(store);
  const int gold = held - DataCenter.BuyDogPrice;
  store.SetInt(ProfileKeys::Gold, gold);
  if (UserGold) UserGold->setText(std::to_string(gold));
  // The board's own gold count would otherwise show gold already spent until the next visit.
  if (MainManager* board = MainManager::MM.get(); board && board->GoldCount) {
    board->GoldCount->setText(std::to_string(gold));
  }
  const int dog = DataCenter.BuyDogOrderNo;
  if (dog >= 2 && dog <= 5) {
    store.SetInt(ProfileKeys::DogOwnedKey(dog), 1);
    if (engine::Object* tag = DogPrice[static_cast<size_t>(dog - 2)]) tag->SetActive(false);
  }
  object().SetActive(false);
}

void BuyPopUpClick::ClickNo() { object().SetActive(false); }

void BuyPopUpClick::NotEnoughOut() {
  if (NotEnough) NotEnough->SetActive(false);
}
