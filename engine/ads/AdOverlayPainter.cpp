/*
 * Turns a snapshot of the offline ads into quads, added from back to front: the banner strip
 * first, then, if a video or full-screen ad is up, a backdrop over the whole screen, the advert
 * card, the countdown and the button. One Paint fetches the snapshot from the engine's service,
 * the other draws from the snapshot alone. Nothing is remembered between frames. Coordinates grow
 * upwards from the bottom of the screen.
 */
#include "engine/ads/AdOverlayPainter.h"

#include <cmath>
#include <glm/mat4x4.hpp>
#include <string>

#include "engine/ads/AdOverlay.h"
#include "engine/ads/OfflineAds.h"
#include "engine/core/Scene.h"
#include "engine/render/OverlayStyle.h"
#include "engine/render/PictureLibrary.h"
#include "engine/render/Renderer.h"
#include "engine/render/WidgetPainter.h"
#include "engine/ui/Label.h"

namespace engine {
namespace {
using namespace overlay;
const glm::vec4 kBackdrop = Veil(0.94f);
}  // namespace

void AdOverlayPainter::Paint(const Scene& scene, glm::vec2 screen, QuadList& out) {
  const OfflineAds* ads = OfflineAds::Find(scene.engine());
  if (!ads) return;
  Paint(ads->overlay(), screen, out);
}

void AdOverlayPainter::Paint(const AdOverlay& o, glm::vec2 screen, QuadList& out) {
  const glm::mat4 px(1.0f);
  const float h = screen.y;
  if (o.banner) {
    // Rounded to a whole number: a screen 1080 high gives round(97.2) = 97.
    const float bh = std::round(kBannerHeight * h);
    const Rect strip{{0.0f, o.bannerPosition == BannerPosition::Top ? screen.y - bh : 0.0f}, {screen.x, bh}};
    out.Add(px, strip, kCard);
    // The accent line lies on the edge that faces the middle of the screen: the lower edge of a
    // top banner, the upper edge of a bottom one.
    out.Add(px,
            Rect{{strip.min.x, strip.min.y + (o.bannerPosition == BannerPosition::Top ? 0.0f : bh - 3.0f)},
                 {screen.x, 3.0f}},
            kAccent);
    const Rect tag{{strip.min.x + bh * 0.2f, strip.min.y + bh * 0.25f}, {bh * 0.8f, bh * 0.5f}};
    out.Add(px, tag, kAccent, {}, bh * 0.12f);
    painter_.PaintText(out, px, tag, Text("Ad", kWhite, true), bh * 0.32f, 1.0f, true);
    // The width takes off 0.5 bh: 0.3 for the gap after the tag and 0.2 for a right margin equal
    // to the one left of the tag.
    painter_.PaintText(
        out, px, Rect{{tag.max().x + bh * 0.3f, strip.min.y}, {screen.x - tag.max().x - bh * 0.5f, bh}},
        Text("Dogwatch Dog Shop: five good dogs are waiting for you!", kInk, false, HorizontalAlign::Left), bh * 0.38f,
        1.0f, true);
  }
  if (!o.up()) return;

  out.Add(px, Rect{{0.0f, 0.0f}, screen}, kBackdrop);
  const bool video = o.kind == AdOverlay::Kind::RewardedVideo;
  // The house advert: a picture on a card, with its line of text under it.
  const Rect area{{screen.x * 0.12f, h * 0.14f}, {screen.x * 0.76f, h * 0.7f}};
  const Picture* picture = PictureLibrary::Find(video ? "Loading2" : "Loading1");
  // Without the picture the card keeps the proportions of a 16:9 one and shows its text alone.
  const float aspect = picture ? picture->aspect() : 16.0f / 9.0f;
  const Rect card = FitInside(Rect{area.min, {area.size.x, area.size.y}}, aspect * 0.92f);
  out.Add(px, card, kCard, {}, h * 0.02f);
  const Rect frame{{card.min.x + card.size.x * 0.04f, card.min.y + card.size.y * 0.22f},
                   {card.size.x * 0.92f, card.size.y * 0.74f}};
  if (picture) {
    // The frame is about 1.14 times as wide as the picture needs (0.92 * 0.92 / 0.74), so its
    // height sets the picture's size.
    out.Add(px, FitInside(frame, aspect), kWhite, {QuadTexture::Kind::Picture, picture});
  }
  painter_.PaintText(out, px, Rect{{card.min.x, card.min.y}, {card.size.x, card.size.y * 0.22f}},
                     Text(video ? "Watch to the end for your reward" : "Play Dogwatch every day!", kInk, true),
                     kTitleSize * h * 0.7f, 1.0f, true);

  // Rounded up, so 4.2 s left reads as 5 and 0 appears only with no time left.
  const int seconds = static_cast<int>(std::ceil(std::max(o.secondsLeft, 0.0f)));
  painter_.PaintText(out, px, Rect{{h * 0.04f, h * 0.02f}, {screen.x * 0.6f, h * 0.1f}},
                     Text((video ? "Reward in " : "Closes in ") + std::to_string(seconds) + " s", kWhite, false,
                          HorizontalAlign::Left),
                     kTextSize * h, 1.0f, true);

  const Rect button = AdOverlay::ButtonRect(screen);
  // This only picks the panel's colour; Skip checks the time for itself when the press comes.
  const bool answers = video ? o.skippable : o.closable;
  painter_.PaintButtonPanel(out, px, button, answers ? kAccent : kDim);
  painter_.PaintText(out, px, button, Text(video ? "Skip" : "Close", kWhite, true), kTextSize * h, 1.0f, true);
}

void AddAdOverlayPainter(Renderer& renderer) {
  renderer.AddOverlayPainter([](const Scene& scene, glm::vec2 screen, WidgetPainter& painter, QuadList& out) {
    AdOverlayPainter(painter).Paint(scene, screen, out);
  });
}

}  // namespace engine
