#include "city/MakeBadCitizen.h"

#include <string>

#include "city/BombDrop.h"
#include "engine/core/Random.h"
#include "engine/log/Log.h"
#include "state/DataCenter.h"

void MakeBadCitizen::Awake() { MBC = this; }

void MakeBadCitizen::Start() {
  No = random().Int(0, static_cast<int>(BornPoint.size()));
  MakeBadC();
}

void MakeBadCitizen::MakeBadC() {
  auto warn = [this](const std::string& what) {
    if (warned_) return;
    warned_ = true;
    engine::DebugLog("Bad guys of '" + object().name() + "': " + what);
  };
  engine::Object* badGuy = No >= 0 && No < static_cast<int>(BadCitizen.size()) ? BadCitizen[static_cast<size_t>(No)] : nullptr;
  if (badGuy) {
    badGuy->SetActive(true);
  } else {
    warn("no bad guy at pool index " + std::to_string(No) + "; this one stays away");
  }
  PointNo = random().Int(0, static_cast<int>(BornPoint.size()));
  glm::vec3 spot = object().transform().position();
  if (PointNo < static_cast<int>(BornPoint.size()) && BornPoint[static_cast<size_t>(PointNo)]) {
    spot = BornPoint[static_cast<size_t>(PointNo)]->transform().position();
  } else {
    warn("born point missing; using the maker's own position");
  }
  if (badGuy) badGuy->transform().setPosition(spot);
  DataCenter.DogTarget = badGuy;
  // After the last index of the pool comes the first, whatever the array holds (an index drawn
  // past the end, from too many born points, wraps as well).
  No = No + 1 >= kPoolLength ? 0 : No + 1;
  if (!DropBomb(Bombs, spot)) warn("no bomb to drop");
}
