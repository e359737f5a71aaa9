/*
 * Compares the shared objective counts with zero and, if none is left, records success and
 * requests the result scene.
 */
#include "dog/DogCompletion.h"

#include <string>

#include "engine/core/SceneManager.h"
#include "menu/SceneNames.h"
#include "play/GameManager.h"
#include "state/DataCenter.h"

bool DogCompletionTest(engine::SceneManager& scenes) {
  if (DataCenter.ReviveCitizenCount != 0 || DataCenter.RemoveBombCount != 0 || DataCenter.RemoveBadGuyCount != 0 ||
      DataCenter.FindCitizenCount != 0) {
    return false;
  }
  // Stored before the load request, so the result is already set when the scene changes.
  DataCenter.Result = std::string(GameManager::kSuccess);
  scenes.LoadScene(SceneNames::Result);
  return true;
}
