// The mission's HUD, as "Play" shows it and as the training room shows it to explain it: the
// timer with its seconds, the four counters, the caption over the citizen to find, the joystick
// and the two item buttons with their counts; "Play" adds its pop-ups and result panel.
#pragma once

#include <array>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"

class CameraMoveControl;
class GameManager;

namespace scenes {

// The shared part, on a screen canvas.
struct HudFrame {
  engine::Slider* timer;
  engine::Object* timerImage;
  std::array<engine::Label*, 4> counts;  // revive, bombs, bad guys, find
  engine::Label* findCaption;
  CameraMoveControl* joystick;
  std::array<engine::Object*, 2> items;  // speed-up, go-dog
  std::array<engine::Label*, 2> itemCounts;
  std::array<engine::Label*, 2> itemCaptions;
};
// `countNames` name the four counters' labels.
HudFrame BuildHudFrame(engine::Object& canvas, const std::array<const char*, 4>& countNames);

// Where the frame's pieces stand, in reference canvas units, for what points at them (the training
// room's hints).
namespace hud {
inline constexpr glm::vec2 kTimerPanelSize{620, 64};
inline constexpr float kTimerPanelTop = 12;
inline constexpr glm::vec2 kGoalsSize{300, 200};
inline constexpr glm::vec2 kGoalsCorner{14, 12};   // from the top-left corner
inline constexpr glm::vec2 kItemSize{220, 96};
inline constexpr glm::vec2 kItemsCorner{20, 20};   // from the bottom-right corner
inline constexpr float kItemGap = 10;
}  // namespace hud

struct Hud {
  GameManager* gm;
  CameraMoveControl* joystick;
};
// The whole HUD of "Play", wired into the mission controller.
Hud BuildPlayHud(engine::Scene& scene, GameManager& gm);

}  // namespace scenes
