// Small helpers for scene data that lays out widgets on the 1280x720 reference canvas.
// Positions are the pivot's offset from the anchor point, in canvas units.
#pragma once

#include <functional>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace scenes::ui {

// The game's palette: a bright toy city with dark readable text.
namespace colour {
inline constexpr glm::vec4 kInk{0.12f, 0.13f, 0.18f, 1.0f};
inline constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr glm::vec4 kPanel{1.0f, 0.98f, 0.93f, 1.0f};
inline constexpr glm::vec4 kPanelDark{0.16f, 0.2f, 0.3f, 1.0f};
inline constexpr glm::vec4 kAccent{1.0f, 0.62f, 0.13f, 1.0f};
inline constexpr glm::vec4 kGreen{0.26f, 0.74f, 0.38f, 1.0f};
inline constexpr glm::vec4 kRed{0.9f, 0.27f, 0.24f, 1.0f};
inline constexpr glm::vec4 kBlue{0.22f, 0.52f, 0.9f, 1.0f};
inline constexpr glm::vec4 kGold{0.98f, 0.78f, 0.18f, 1.0f};
inline constexpr glm::vec4 kShade{0.0f, 0.0f, 0.0f, 0.55f};
}  // namespace colour

// Anchor points of the parent's rectangle.
namespace anchor {
inline constexpr glm::vec2 kCentre{0.5f, 0.5f};
inline constexpr glm::vec2 kTop{0.5f, 1.0f};
inline constexpr glm::vec2 kBottom{0.5f, 0.0f};
inline constexpr glm::vec2 kLeft{0.0f, 0.5f};
inline constexpr glm::vec2 kRight{1.0f, 0.5f};
inline constexpr glm::vec2 kTopLeft{0.0f, 1.0f};
inline constexpr glm::vec2 kTopRight{1.0f, 1.0f};
inline constexpr glm::vec2 kBottomLeft{0.0f, 0.0f};
inline constexpr glm::vec2 kBottomRight{1.0f, 0.0f};
}  // namespace anchor

// The smallest line of text a layout uses, in canvas units: its capitals stand about 19 px tall
// on a 720-pixel screen, which a phone held at arm's length still reads.
inline constexpr float kSmallestText = 30.0f;

// The top of the screen that a banner may hold, as a fraction of the canvas's height.
float BannerShare();

struct Place {
  glm::vec2 size;
  glm::vec2 position{0.0f};
  glm::vec2 anchor = anchor::kCentre;
  glm::vec2 pivot{-1.0f};  // default: the same point as the anchor
};

// A screen-overlay canvas filling the window.
engine::Object& Canvas(engine::Scene& scene, const std::string& name, engine::Object* parent = nullptr);
// An empty widget (a group) or one filled with a colour or picture.
engine::Object& Widget(engine::Object& parent, const std::string& name, const Place& place);
engine::Image& Panel(engine::Object& parent, const std::string& name, const Place& place, glm::vec4 colour,
                     const std::string& picture = "");
// A group over the whole parent: a pop-up's dim covers every pixel of the screen whatever its shape.
engine::Object& Cover(engine::Object& parent, const std::string& name);
// A group between the bottom of the parent and the lower edge of the banner at the top.
engine::Object& BelowBanner(engine::Object& parent, const std::string& name);
// Makes a widget span the parent's width less the two margins, keeping its height and its vertical
// place; `top` and `bottom` (when not negative) do the same vertically.
void Span(engine::Object& widget, float left, float right, float top = -1.0f, float bottom = -1.0f);
// A panel over the whole parent.
engine::Image& Backdrop(engine::Object& parent, const std::string& name, glm::vec4 colour,
                        const std::string& picture = "");
engine::Label& Text(engine::Object& parent, const std::string& name, const Place& place, const std::string& text,
                    float fontSize, glm::vec4 colour = colour::kInk,
                    engine::HorizontalAlign h = engine::HorizontalAlign::Centre);
// A rounded coloured button with a caption; `click` runs on a completed tap.
engine::Button& Button(engine::Object& parent, const std::string& name, const Place& place,
                       const std::string& caption, glm::vec4 colour, std::function<void()> click,
                       float fontSize = 30.0f);
engine::Slider& Bar(engine::Object& parent, const std::string& name, const Place& place, float min, float max,
                    float value, glm::vec4 fill);

}  // namespace scenes::ui
