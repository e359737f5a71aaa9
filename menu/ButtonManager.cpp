/*
 * Loads the menu scene when the bound button is pressed.
 */
#include "menu/ButtonManager.h"

#include "engine/core/SceneManager.h"
#include "menu/SceneNames.h"

void ButtonManager::GoMain() { scenes().LoadScene(SceneNames::Main); }
