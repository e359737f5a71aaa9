/*
 * Checks a tapped dog's price against the stored gold and passes the offer on through DataCenter;
 * no gold is taken here.
 */
#include "shop/DogBuy.h"

#include "engine/store/ProfileStore.h"
#include "shop/DogTable.h"
#include "state/DataCenter.h"
#include "state/Profile.h"

namespace {
constexpr float kNoticeSeconds = 1.0f;
}

void DogBuy::OnPointerDown(const engine::PointerEvent&) {
  const DogInfo* dog = FindDog(dogNumber_);
  if (!dog) return;
  if (prefs().GetInt(ProfileKeys::Gold, 0) < dog->price) {
    if (NotEnough) NotEnough->SetActive(true);
    Invoke("NotEnoughOut", kNoticeSeconds, [this] { NotEnoughOut(); });
    return;
  }
  // BuyPopUpClick::ClickYes reads both values, so they are set before the pop-up opens.
  DataCenter.BuyDogPrice = dog->price;
  DataCenter.BuyDogOrderNo = dogNumber_;
  if (BuyOk) BuyOk->SetActive(true);
}

void DogBuy::NotEnoughOut() {
  if (NotEnough) NotEnough->SetActive(false);
}
