/*
 * Sets up the title screen: the shared menu view with a dog figure, two lines of text over it, and
 * an Intro component on an object of its own.
 */
#include "scenes/StartScene.h"

#include "engine/core/Camera.h"
#include "engine/core/Scene.h"
#include "menu/Intro.h"
#include "scenes/Figures.h"
#include "scenes/UiBuilder.h"

namespace scenes {

void BuildStartScene(engine::Scene& scene) {
  BuildMenuView(scene);
  BuildDogFigure(scene, "TitleDog", 1, nullptr).transform().setEulerAngles({0, 200, 0});

  engine::Object& canvas = ui::Canvas(scene, "TitleCanvas");
  auto& title = ui::Text(canvas, "Title", {{900, 150}, {0, -120}, ui::anchor::kTop}, "Dogwatch", 120, ui::colour::kWhite);
  title.bold = true;
  // No panel lies behind the white text, so the outline sets it off from the view.
  title.outline = true;
  auto& line = ui::Text(canvas, "Tagline", {{900, 50}, {0, -250}, ui::anchor::kTop},
                        "Keep the city safe with your dog", 34, ui::colour::kWhite);
  line.outline = true;

  scene.CreateObject("Intro").AddComponent<Intro>();
}

}  // namespace scenes
