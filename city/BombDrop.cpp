#include "city/BombDrop.h"

#include <string>

#include "city/BombCount.h"
#include "engine/core/Object.h"
#include "engine/log/Log.h"
#include "state/DataCenter.h"

namespace {
constexpr int kCounterChild = 0;  // the bomb's child that carries its countdown
}  // namespace

engine::Object* DropBomb(const std::vector<engine::Object*>& bombs, const glm::vec3& at) {
  const int count = static_cast<int>(bombs.size());
  if (count == 0) return nullptr;
  int index = DataCenter.BombShowCount;
  if (index < 0 || index >= count) {
    // The shared index came from a larger pool than this one: start this pool's cycle over.
    engine::DebugLog("Bomb index " + std::to_string(index) + " is outside a pool of " +
                     std::to_string(count) + "; starting again from the first bomb");
    index = 0;
  }
  engine::Object* bomb = bombs[static_cast<size_t>(index)];
  if (bomb) {
    bomb->SetActive(true);
    bomb->transform().setPosition(at);
    engine::Object* counter = bomb->child(kCounterChild);
    if (BombCount* countdown = counter ? counter->GetComponent<BombCount>() : nullptr) {
      countdown->TimeSet();
    } else {
      engine::DebugLog("Bomb '" + bomb->name() + "' has no countdown on its first child; it will not burst");
    }
  }
  DataCenter.BombShowCount = index + 1 == count ? 0 : index + 1;
  return bomb;
}
