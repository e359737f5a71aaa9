/*
 * Lays the panel out as shares of the card's and button's heights, so text and spacing scale with
 * them, and adds the veil first and the button last.
 */
#include "engine/render/PausePainter.h"

#include <glm/mat4x4.hpp>

#include "engine/render/OverlayStyle.h"
#include "engine/render/WidgetPainter.h"
#include "engine/ui/PausePanel.h"

namespace engine {
namespace {
using namespace overlay;
const glm::vec4 kBackdrop = Veil(0.72f);
}  // namespace

void PausePainter::Paint(glm::vec2 screen, QuadList& out) {
  // Identity, so the rectangles below are already in the units of `screen`.
  const glm::mat4 px(1.0f);
  const Rect card = PausePanel::CardRect(screen);
  out.Add(px, Rect{{0.0f, 0.0f}, screen}, kBackdrop);
  out.Add(px, card, kCard, {}, card.size.y * 0.08f);
  // On a card 100 high the title band spans 62 to 92 and the hint's 44 to 60, so they never
  // overlap.
  const Rect title{{card.min.x, card.min.y + card.size.y * 0.62f}, {card.size.x, card.size.y * 0.3f}};
  painter_.PaintText(out, px, title, Text("Paused", kInk, true), card.size.y * 0.17f, 1.0f, true);
  const Rect hint{{card.min.x, card.min.y + card.size.y * 0.44f}, {card.size.x, card.size.y * 0.16f}};
  painter_.PaintText(out, px, hint, Text("The clock stops while you are away", kInk, false), card.size.y * 0.08f, 1.0f,
                     true);
  // Taken from PausePanel, not derived from `card`, so the drawn button stays where taps are
  // answered.
  const Rect button = PausePanel::ResumeRect(screen);
  painter_.PaintButtonPanel(out, px, button, kAccent);
  painter_.PaintText(out, px, button, Text("Resume", kWhite, true), button.size.y * 0.45f, 1.0f, true);
}

}  // namespace engine
