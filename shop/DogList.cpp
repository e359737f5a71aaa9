/*
 * Keeps the displayed dog, its figures in DataCenter and the stored choice in step. Start shows
 * the stored dog, and both arrows go through Step, which hides the old dog before Show brings up
 * the new one.
 */
#include "shop/DogList.h"

#include "engine/core/Saturate.h"
#include "engine/store/ProfileStore.h"
#include "shop/DogTable.h"
#include "state/DataCenter.h"
#include "state/Profile.h"

namespace {
constexpr int kDefaultDog = 1;
}

engine::Object* DogList::PriceTag(int dog) const {
  return dog >= 2 && dog <= 5 ? DogPrice[static_cast<size_t>(dog - 2)] : nullptr;
}

// The dog must be 1 to 5: info is used unchecked, so callers test the number with FindDog first.
void DogList::Show(int dog) {
  const DogInfo* info = FindDog(dog);
  if (engine::Object* display = Dog[static_cast<size_t>(dog - 1)]) display->SetActive(true);
  if (Detail) Detail->setText(std::string(info->detail));
  DataCenter.DogMoveSpeed = info->moveSpeed;
  DataCenter.DogFallowTime = info->findTime;
  ChoiceDogNo = dog;
  if (engine::Object* tag = PriceTag(dog)) {
    DogGetCheck = prefs().GetInt(ProfileKeys::DogOwnedKey(dog), 0);
    tag->SetActive(DogGetCheck != 1);
  }
}

void DogList::Start() {
  ChoiceDogNo = prefs().GetInt(ProfileKeys::ChoiceDog, kDefaultDog);
  if (!FindDog(ChoiceDogNo)) return;  // no dog shown, nothing applied
  Show(ChoiceDogNo);
}

void DogList::Left_Click() { Step(-1); }
void DogList::Right_Click() { Step(+1); }

void DogList::Step(int delta) {
  ChoiceDogNo = prefs().GetInt(ProfileKeys::ChoiceDog, kDefaultDog);
  const int from = ChoiceDogNo;
  const int to = engine::SaturatingAdd(from, delta);  // an edited profile may hold any number
  // The roster does not wrap: from dog 5 a step right gives 6, FindDog returns null and dog 5
  // stays.
  if (FindDog(from) && FindDog(to)) {
    if (engine::Object* display = Dog[static_cast<size_t>(from - 1)]) display->SetActive(false);
    if (engine::Object* tag = PriceTag(from)) tag->SetActive(false);
    Show(to);
  }
  // With no change the value read is stored again.
  prefs().SetInt(ProfileKeys::ChoiceDog, ChoiceDogNo);
}
