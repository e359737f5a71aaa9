#include "engine/render/WidgetPainter.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/PictureLibrary.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextMesh.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

// The outline is drawn as copies of the text moved this way, under the text itself.
constexpr glm::vec2 kOutlineDirections[8] = {{1, 0},
                                             {-1, 0},
                                             {0, 1},
                                             {0, -1},
                                             {0.7071f, 0.7071f},
                                             {-0.7071f, 0.7071f},
                                             {0.7071f, -0.7071f},
                                             {-0.7071f, -0.7071f}};

// Whether a widget's draw matrix is the canvas's plain scale and move, so that its text can be
// laid out straight in screen pixels and snapped to them.
bool Upright(const Object& o) {
  const Transform& t = o.transform();
  const glm::quat q = t.localRotation();
  return std::abs(q.w) > 0.99999f &&
         glm::all(glm::lessThan(glm::abs(t.localScale() - glm::vec3(1.0f)), glm::vec3(1e-5f)));
}

glm::vec4 Multiply(glm::vec4 a, glm::vec4 b) { return a * b; }

// How many screen pixels one unit of a world-space plane covers where it stands.
float PixelsPerWorldUnit(const Camera& camera, glm::vec2 screen, const glm::vec3& at) {
  const Transform& t = camera.object().transform();
  const float depth = std::max(glm::dot(at - t.position(), t.forward()), camera.nearClip);
  const float tanHalf = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
  return screen.y / (2.0f * depth * std::max(tanHalf, 1e-3f));
}

Rect SliderFill(const Rect& r, SliderDirection d, float f) {
  switch (d) {
    case SliderDirection::LeftToRight:
      return Rect{r.min, {r.size.x * f, r.size.y}};
    case SliderDirection::RightToLeft:
      return Rect{{r.max().x - r.size.x * f, r.min.y}, {r.size.x * f, r.size.y}};
    case SliderDirection::BottomToTop:
      return Rect{r.min, {r.size.x, r.size.y * f}};
    case SliderDirection::TopToBottom:
      return Rect{{r.min.x, r.max().y - r.size.y * f}, {r.size.x, r.size.y * f}};
  }
  return r;
}

}  // namespace

void WidgetPainter::PaintButtonPanel(QuadList& out, const glm::mat4& m, const Rect& box, glm::vec4 colour) {
  const float radius = std::min(kButtonRadius, box.height() * 0.3f);
  const float lip = std::min(kButtonLip, box.height() * 0.1f);
  const glm::vec4 shade(glm::vec3(colour) * kButtonLipShade, colour.a);
  out.Add(m, Rect{box.min - glm::vec2(0.0f, lip), box.size}, shade, {}, radius);
  out.Add(m, box, colour, {}, radius);
}

void WidgetPainter::PaintText(QuadList& out, const glm::mat4& m, const Rect& box, const Label& label, float fontSize,
                              float pixelsPerUnit, bool snap) {
  if (label.text().empty() || !(fontSize > 0.0f) || label.colour.a <= 0.0f) return;
  const float pixels = fontSize * pixelsPerUnit;
  const FontAtlas* atlas = fonts_.Atlas(pixels, label.bold, FontAtlas::RangeFor(label.text()));
  if (!atlas) return;
  TextLayoutOptions o;
  o.box = box;
  o.scale = fontSize / static_cast<float>(atlas->pixelHeight());
  o.horizontal = label.horizontal;
  o.vertical = label.vertical;
  o.wrap = label.wrap;
  o.snap = snap;
  const TextLayout layout = LayOutText(*atlas, label.text(), o);
  const QuadTexture texture{QuadTexture::Kind::Glyphs, atlas};
  if (label.outline && label.outlineColour.a > 0.0f) {
    // At least a pixel wide, so that small text keeps its rim, and at most a few.
    const float unitsPerPixel = 1.0f / std::max(pixelsPerUnit, 1e-6f);
    const float width = std::clamp(fontSize * kOutlineFraction, unitsPerPixel, kOutlineMaxPixels * unitsPerPixel);
    glm::vec4 rim = label.outlineColour;
    rim.a *= label.colour.a;
    for (glm::vec2 d : kOutlineDirections) {
      for (const PlacedGlyph& g : layout.glyphs) {
        out.Add(m, Rect{g.min + d * width, g.max - g.min}, rim, texture, 0.0f, g.uvMin, g.uvMax);
      }
    }
    glyphQuads_ += layout.glyphs.size() * 8;
  }
  for (const PlacedGlyph& g : layout.glyphs)
    out.Add(m, Rect{g.min, g.max - g.min}, label.colour, texture, 0.0f, g.uvMin, g.uvMax);
  glyphQuads_ += layout.glyphs.size();
}

namespace {
// `pixelsPerWorldUnit` is 1 for a screen canvas, whose draw matrix already ends in pixels.
void PaintWidget(WidgetPainter& painter, QuadList& out, RectTransform& rt, Canvas& canvas, float pixelsPerWorldUnit) {
  Object& o = rt.object();
  const glm::mat4 m = rt.drawMatrix();
  const Rect r = rt.rect();
  const Button* button = o.GetComponent<Button>();
  const glm::vec4 tint = button ? button->tint() : glm::vec4(1.0f);

  for (const Image* image : o.GetComponents<Image>()) {
    const glm::vec4 colour = Multiply(image->colour, tint);
    const bool rounded = image->picture() == WidgetPainter::kRoundedPanel;
    const Picture* picture = image->picture().empty() || rounded ? nullptr : PictureLibrary::Find(image->picture());
    if (picture) {
      const Rect at = image->preserveAspect ? FitInside(r, picture->aspect()) : r;
      out.Add(m, at, colour, {QuadTexture::Kind::Picture, picture});
    } else if (button) {
      painter.PaintButtonPanel(out, m, r, colour);
    } else if (rounded) {
      out.Add(m, r, colour, {}, std::min(WidgetPainter::kButtonRadius, r.height() * 0.3f));
    } else {
      out.Add(m, r, colour);
    }
  }
  if (const Slider* slider = o.GetComponent<Slider>()) {
    const float radius = std::min(std::min(r.width(), r.height()) * 0.5f, WidgetPainter::kSliderRadius);
    out.Add(m, r, slider->backgroundColour, {}, radius);
    const float f = slider->fillFraction();
    if (f > 0.0f) out.Add(m, SliderFill(r, slider->direction, f), slider->fillColour, {}, radius);
  }
  for (const Label* label : o.GetComponents<Label>()) {
    if (dynamic_cast<const TextMesh*>(label)) continue;  // text in the world, not on the widget
    Label shown = *label;
    shown.colour.a *= tint.a;
    if (canvas.overlay() && Upright(o)) {
      // Straight in screen pixels, so that baselines and line starts land on whole pixels.
      painter.PaintText(out, glm::mat4(1.0f), rt.screenRect(), shown, label->fontSize * canvas.scaleFactor(), 1.0f,
                        true);
    } else {
      const float unitsToPixels = glm::length(glm::vec3(m[1])) * pixelsPerWorldUnit;
      painter.PaintText(out, m, r, shown, label->fontSize, unitsToPixels, false);
    }
  }
}
}  // namespace

namespace {
std::vector<WidgetToPaint> WidgetsOf(const Scene& scene) {
  std::vector<WidgetToPaint> out;
  UiSystem::ForEachWidget(scene, [&](RectTransform& rt, Canvas& canvas) { out.push_back({&rt, &canvas}); });
  return out;
}
}  // namespace

void WidgetPainter::PaintOverlays(const Scene& scene, QuadList& out) { PaintOverlays(WidgetsOf(scene), out); }

void WidgetPainter::PaintWorld(const Scene& scene, const Camera& camera, glm::vec2 screen, QuadList& out) {
  std::vector<TextToPaint> texts;
  scene.ForEachObject([&](Object& o) {
    if (!o.activeInHierarchy()) return;
    const TextMesh* text = o.GetComponent<TextMesh>();
    if (text && !text->text().empty()) texts.push_back({text, o.transform().localToWorld()});
  });
  PaintWorld(WidgetsOf(scene), texts, camera, screen, out);
}

void WidgetPainter::PaintOverlays(const std::vector<WidgetToPaint>& widgets, QuadList& out) {
  for (const WidgetToPaint& w : widgets) {
    if (w.canvas->overlay()) PaintWidget(*this, out, *w.rect, *w.canvas, 1.0f);
  }
}

void WidgetPainter::PaintWorld(const std::vector<WidgetToPaint>& widgets, const std::vector<TextToPaint>& texts,
                               const Camera& camera, glm::vec2 screen, QuadList& out) {
  for (const WidgetToPaint& w : widgets) {
    if (w.canvas->overlay()) continue;
    PaintWidget(*this, out, *w.rect, *w.canvas,
                PixelsPerWorldUnit(camera, screen, w.rect->object().transform().position()));
  }
  const Transform& eye = camera.object().transform();
  const glm::vec3 right = eye.right(), up = eye.up();
  for (const TextToPaint& t : texts) {
    // Its font size says how finely the glyphs are baked; the character size how tall they stand.
    // The block sits on the object's origin as the alignment says (a box of no size).
    const float size = std::max(t.text->characterSize, 1e-6f);
    // Text turned away from the camera (a spinning count half the time) would read mirrored: it
    // is drawn from its other face instead, mirrored back across its upright.
    const glm::vec3 x(t.model[0]), y(t.model[1]);
    const bool mirrored = glm::dot(x, right) * glm::dot(y, up) - glm::dot(x, up) * glm::dot(y, right) < 0.0f;
    const glm::mat4 model = mirrored ? glm::scale(t.model, glm::vec3(-1.0f, 1.0f, 1.0f)) : t.model;
    PaintText(out, model, Rect{}, *t.text, size, t.text->fontSize / size, false);
  }
}

}  // namespace engine
