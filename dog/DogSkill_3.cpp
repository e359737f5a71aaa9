/*
 * Filters touches by the fallen-citizen tag, shows the marker and starts the revival, handing it
 * the completion test as a callback.
 */
#include "dog/DogSkill_3.h"

#include "dog/DogCompletion.h"
#include "engine/core/Object.h"
#include "engine/log/Log.h"
#include "play/Revive.h"
#include "state/Tags.h"

void DogSkill_3::OnTriggerEnter(engine::Object& other) {
  if (!other.CompareTag(tags::kFallenCitizen)) return;
  engine::DebugLog("Dog Skill Do!!!");
  ShowOK();
  revive::InMission(other, random(), [this] { DogCompletionTest(scenes()); });
}
