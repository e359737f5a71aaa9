/*
 * Answers the back-key pop-up by loading the menu or hiding the pop-up's own object.
 */
#include "menu/PopUpClick.h"

#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "menu/SceneNames.h"

void PopUpClick::ClickYes() { scenes().LoadScene(SceneNames::Main); }

void PopUpClick::ClickNo() { object().SetActive(false); }
