/*
 * Fills a scene with a camera and a notice panel whose one button loads the main menu.
 */
#include "scenes/Placeholders.h"

#include <string>

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "menu/SceneNames.h"
#include "scenes/UiBuilder.h"

namespace scenes {
namespace {
void BuildNotice(engine::Scene& scene, const std::string& title, const std::string& text) {
  engine::Object& cam = scene.CreateObject("Camera");
  // The same values as kSkyColour, written out, so a change there does not reach this camera.
  cam.AddComponent<engine::Camera>().background = {0.56f, 0.8f, 0.96f};
  engine::Object& canvas = ui::Canvas(scene, "Canvas");
  ui::Panel(canvas, "NoticePanel", {{760, 360}, {0, 20}}, ui::colour::kPanel, "RoundedPanel");
  // Title and text hang on the canvas, not on the panel, so their places count from the canvas's
  // middle.
  ui::Text(canvas, "NoticeTitle", {{700, 70}, {0, 120}}, title, 48, ui::colour::kInk).bold = true;
  ui::Text(canvas, "NoticeText", {{700, 120}, {0, 30}}, text, 28, ui::colour::kInk);
  // The click comes after this function has returned, so the lambda keeps its own copy of the
  // pointer to the engine's scene manager.
  engine::SceneManager* scenes = &scene.engine().scenes();
  ui::Button(canvas, "GoMainBtn", {{300, 70}, {0, -90}}, "To the menu", ui::colour::kGreen,
             [scenes] { scenes->LoadScene(SceneNames::Main); });
}
}  // namespace

void BuildTrainingPlaceholder(engine::Scene& scene) {
  BuildNotice(scene, "Training room", "The training room is being built.\nHead to the menu for now.");
}

}  // namespace scenes
