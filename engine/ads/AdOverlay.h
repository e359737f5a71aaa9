// What the offline ads put over the screen, for the renderer to draw and the overlay layer to
// answer: a house video with a skip button, or a full-screen house ad with a close button, and
// whether a banner shows.
#pragma once

#include <glm/vec2.hpp>

#include "engine/ads/DisplayAdService.h"
#include "engine/ui/Rect.h"

namespace engine {

struct AdOverlay {
  enum class Kind { None, RewardedVideo, Interstitial };
  Kind kind = Kind::None;
  float secondsLeft = 0.0f;  // until it ends by itself
  bool skippable = false;    // the video's skip button answers
  bool closable = false;     // the full-screen ad's close button answers
  bool banner = false;       // a banner shows (over the game, at bannerPosition)
  BannerPosition bannerPosition = BannerPosition::Top;

  bool up() const { return kind != Kind::None; }

  // The skip or close button, top right, in pixels from the bottom-left corner.
  static Rect ButtonRect(glm::vec2 screen) {
    const float h = 0.12f * screen.y, w = 2.2f * h, margin = 0.04f * screen.y;
    return Rect{{screen.x - margin - w, screen.y - margin - h}, {w, h}};
  }
};

}  // namespace engine
