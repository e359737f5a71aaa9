#include "engine/render/PausePainter.h"

#include <glm/mat4x4.hpp>

#include "engine/render/WidgetPainter.h"
#include "engine/ui/Label.h"
#include "engine/ui/PausePanel.h"

namespace engine {
namespace {
const glm::vec4 kBackdrop{0.05f, 0.06f, 0.1f, 0.72f};
const glm::vec4 kCard{0.99f, 0.97f, 0.9f, 1.0f};
const glm::vec4 kAccent{0.98f, 0.55f, 0.18f, 1.0f};
const glm::vec4 kInk{0.12f, 0.13f, 0.18f, 1.0f};
const glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};

Label Text(const char* text, glm::vec4 colour, bool bold) {
  Label l(text, Label::kDefaultFontSize, colour);
  l.bold = bold;
  l.horizontal = HorizontalAlign::Centre;
  return l;
}
}  // namespace

void PausePainter::Paint(glm::vec2 screen, QuadList& out) {
  const glm::mat4 px(1.0f);
  const Rect card = PausePanel::CardRect(screen);
  out.Add(px, Rect{{0.0f, 0.0f}, screen}, kBackdrop);
  out.Add(px, card, kCard, {}, card.size.y * 0.08f);
  const Rect title{{card.min.x, card.min.y + card.size.y * 0.62f}, {card.size.x, card.size.y * 0.3f}};
  painter_.PaintText(out, px, title, Text("Paused", kInk, true), card.size.y * 0.17f, 1.0f, true);
  const Rect hint{{card.min.x, card.min.y + card.size.y * 0.44f}, {card.size.x, card.size.y * 0.16f}};
  painter_.PaintText(out, px, hint, Text("The clock stops while you are away", kInk, false), card.size.y * 0.08f, 1.0f,
                     true);
  const Rect button = PausePanel::ResumeRect(screen);
  painter_.PaintButtonPanel(out, px, button, kAccent);
  painter_.PaintText(out, px, button, Text("Resume", kWhite, true), button.size.y * 0.45f, 1.0f, true);
}

}  // namespace engine
