/*
 * Looks up the engine's offline ads afresh on each call, has them hand over finished results, then
 * turns a press on the overlay's button into a skip or a close.
 */
#include "engine/ads/AdOverlayLayer.h"

#include "engine/ads/OfflineAds.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace engine {

AdOverlayLayer::AdOverlayLayer(Scene& scene) : scene_(scene) { scene.System<InputSystem>().AddLayer(*this); }

bool AdOverlayLayer::Blocks() const {
  const OfflineAds* ads = OfflineAds::Find(scene_.engine());
  return ads && ads->overlay().up();
}

void AdOverlayLayer::DispatchInput() {
  OfflineAds* ads = OfflineAds::Find(scene_.engine());
  if (!ads) return;
  ads->Pump();
  // A copy taken after the pump: a video that has just ended, or one that a result's callback has
  // just shown, is judged by its new state.
  const AdOverlay overlay = ads->overlay();
  if (!overlay.up()) return;
  const Rect button = AdOverlay::ButtonRect(scene_.engine().screenSize());
  for (const Input::Pointer& p : scene_.engine().input().pointers()) {
    // A scripted tap names a game object, not a place on the screen.
    if (!p.pressed || p.forced || !button.Contains(p.position)) continue;
    if (overlay.kind == AdOverlay::Kind::RewardedVideo) ads->Skip();
    if (overlay.kind == AdOverlay::Kind::Interstitial) ads->Close();
    break;
  }
}

}  // namespace engine
