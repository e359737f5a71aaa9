/*
 * Gets a fallen citizen up by pose and tag; the mission variant adds sound, time, totals and the
 * goal count around that.
 */
#include "play/Revive.h"

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Saturate.h"
#include "play/GameManager.h"
#include "sound/SoundManager.h"
#include "state/DataCenter.h"
#include "state/Tags.h"

namespace revive {

void GetUp(engine::Object& citizen, const char* pose) {
  // Without an Animator the pose is skipped, but the tag still changes.
  if (engine::Animator* ani = citizen.GetComponent<engine::Animator>()) ani->Play(pose);
  citizen.setTag(tags::kCitizen);
}

void InMission(engine::Object& citizen, engine::Random& random, const std::function<void()>& checkCompletion) {
  SoundManager::Play(&SoundManager::Remove_Citizen);
  if (GameManager* gm = GameManager::GM.get()) gm->TimeUpdate();
  DataCenter.TotalReviveCitizen = engine::SaturatingAdd(DataCenter.TotalReviveCitizen, 1);
  // The upper bound is excluded: five poses give an index from 0 to 4.
  const int pose = random.Int(0, static_cast<int>(kPoses.size()));
  GetUp(citizen, kPoses[static_cast<size_t>(pose)]);
  DataCenter.ReviveCitizenCount = engine::SaturatingAdd(DataCenter.ReviveCitizenCount, -1);
  // A revive with the goal already at 0 gives -1, set back to 0 before checkCompletion runs.
  if (DataCenter.ReviveCitizenCount < 0) DataCenter.ReviveCitizenCount = 0;
  checkCompletion();
  if (GameManager* gm = GameManager::GM.get()) gm->RC_Update();
}

}  // namespace revive
