#include "state/Profile.h"

#include "engine/store/ProfileStore.h"

namespace ProfileKeys {
std::string_view DogOwnedKey(int dog) {
  switch (dog) {
    case 2: return Dog_2_Get;
    case 3: return Dog_3_Get;
    case 4: return Dog_4_Get;
    case 5: return Dog_5_Get;
    default: return {};
  }
}
}  // namespace ProfileKeys

bool RunFirstRunInitialisation(engine::ProfileStore& store) {
  using namespace ProfileKeys;
  if (store.GetString(FirstCheck, kFirstCheckNew) != kFirstCheckNew) return false;
  // All five or none: a kill part-way must not leave a new player with some of the start values.
  engine::ProfileStore::Transaction transaction(store);
  store.SetInt(SpeedUp, 10);
  store.SetInt(GoDog, 10);
  store.SetInt(Gold, 0);
  store.SetString(FirstCheck, kFirstCheckDone);
  store.SetInt(ChoiceDog, 1);
  return true;
}
