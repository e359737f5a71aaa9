/*
 * Creates scene objects under a parent and attaches the engine's layout and drawing components to
 * them. Panel, Text, Button and Bar go through Widget, which has Lay turn a Place into a
 * RectTransform, and then add their own components. Cover, Backdrop and BelowBanner take no Place
 * and stretch over the parent instead. Span works afterwards on a widget that already has its
 * RectTransform.
 */
#include "scenes/UiBuilder.h"

#include "engine/ads/AdOverlayPainter.h"
#include "engine/ui/Canvas.h"

namespace scenes::ui {
namespace {
engine::RectTransform& Lay(engine::Object& o, const Place& p) {
  // Only pivot.x is tested, and a negative one replaces both components with the anchor. A Place
  // anchored at kTopRight with the default pivot gets pivot {1, 1}, so position {-20, -20} puts
  // its corner 20 units in from the parent's top right corner.
  const glm::vec2 pivot = p.pivot.x < 0.0f ? p.anchor : p.pivot;
  return o.AddComponent<engine::RectTransform>(p.size, p.position, p.anchor, pivot);
}
}  // namespace

engine::Object& Canvas(engine::Scene& scene, const std::string& name, engine::Object* parent) {
  engine::Object& o = scene.CreateObject(name, parent);
  o.AddComponent<engine::Canvas>();
  return o;
}

engine::Object& Widget(engine::Object& parent, const std::string& name, const Place& place) {
  engine::Object& o = parent.scene().CreateObject(name, &parent);
  Lay(o, place);
  return o;
}

engine::Image& Panel(engine::Object& parent, const std::string& name, const Place& place, glm::vec4 colour,
                     const std::string& picture) {
  engine::Object& o = Widget(parent, name, place);
  auto& image = o.AddComponent<engine::Image>(picture, colour);
  return image;
}

float BannerShare() { return engine::AdOverlayPainter::kBannerHeight; }

engine::Object& Cover(engine::Object& parent, const std::string& name) {
  engine::Object& o = parent.scene().CreateObject(name, &parent);
  o.AddComponent<engine::RectTransform>().Stretch();
  return o;
}

engine::Object& BelowBanner(engine::Object& parent, const std::string& name) {
  engine::Object& o = parent.scene().CreateObject(name, &parent);
  // The anchors are fractions of the parent, so a share of 0.1 would leave the group the lower 0.9
  // of the height.
  o.AddComponent<engine::RectTransform>().Stretch({0.0f, 0.0f}, {1.0f, 1.0f - BannerShare()});
  return o;
}

void Span(engine::Object& widget, float left, float right, float top, float bottom) {
  engine::RectTransform* rt = widget.GetComponent<engine::RectTransform>();
  if (!rt) return;
  rt->anchorMin.x = 0.0f, rt->anchorMax.x = 1.0f;
  // With both anchors at the parent's edges, sizeDelta is added to the parent's width. For a
  // parent 1280 wide, margins 40 and 20 and pivot 0.5, the width is 1220 and the offset 40 * 0.5 -
  // 20 * 0.5 = 10, so the widget runs from 40 to 1260.
  rt->sizeDelta.x = -(left + right);
  // The pivot sits at its fraction of the span: from the left margin, pivot.x of the width on.
  rt->anchoredPosition.x = left * (1.0f - rt->pivot.x) - right * rt->pivot.x;
  // Both margins are needed: with either one negative the vertical layout stays as it was. Zero
  // counts as a margin.
  if (top >= 0.0f && bottom >= 0.0f) {
    rt->anchorMin.y = 0.0f, rt->anchorMax.y = 1.0f;
    rt->sizeDelta.y = -(top + bottom);
    rt->anchoredPosition.y = bottom * (1.0f - rt->pivot.y) - top * rt->pivot.y;
  }
}

engine::Image& Backdrop(engine::Object& parent, const std::string& name, glm::vec4 colour, const std::string& picture) {
  engine::Object& o = parent.scene().CreateObject(name, &parent);
  o.AddComponent<engine::RectTransform>().Stretch();
  return o.AddComponent<engine::Image>(picture, colour);
}

engine::Label& Text(engine::Object& parent, const std::string& name, const Place& place, const std::string& text,
                    float fontSize, glm::vec4 colour, engine::HorizontalAlign h) {
  engine::Object& o = Widget(parent, name, place);
  auto& label = o.AddComponent<engine::Label>(text, fontSize, colour);
  label.horizontal = h;
  return label;
}

engine::Button& Button(engine::Object& parent, const std::string& name, const Place& place, const std::string& caption,
                       glm::vec4 colour, std::function<void()> click, float fontSize) {
  engine::Object& o = Widget(parent, name, place);
  o.AddComponent<engine::Image>("RoundedPanel", colour);
  auto& button = o.AddComponent<engine::Button>(std::move(click));
  // An empty caption adds no label, leaving a plain coloured button.
  if (!caption.empty()) {
    auto& label = o.AddComponent<engine::Label>(caption, fontSize, colour::kWhite);
    label.bold = true;
  }
  return button;
}

engine::Slider& Bar(engine::Object& parent, const std::string& name, const Place& place, float min, float max,
                    float value, glm::vec4 fill) {
  engine::Object& o = Widget(parent, name, place);
  auto& slider = o.AddComponent<engine::Slider>(min, max, value);
  slider.fillColour = fill;
  slider.backgroundColour = glm::vec4(0.0f, 0.0f, 0.0f, 0.25f);
  return slider;
}

}  // namespace scenes::ui
