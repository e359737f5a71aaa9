/*
 * Stands in for an ad network with timers: calls stamp the current time, and whoever asks later
 * compares the clock with that stamp. Show either queues a result at once or starts a video; Skip
 * or Pump ends the video and queues its result, and Pump in a later frame runs the callback.
 * Videos, banners, full-screen ads and queued results carry a weak token of the scene that asked,
 * by which they are let go once it has ended. Results arrive only while something calls Pump.
 */
#include "engine/ads/OfflineAds.h"

#include "engine/ads/AdOverlayLayer.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"

namespace engine {
namespace {
// Frame times are sums of floats: allow for their rounding when a deadline falls on a frame.
constexpr double kTimeSlack = 1e-6;

// Compares the owners, not the pointers, so it still works after a scene has gone: an expired
// token differs from a new scene's, and two empty tokens count as the same.
bool SameScene(const std::weak_ptr<const char>& a, const std::weak_ptr<const char>& b) {
  return !a.owner_before(b) && !b.owner_before(a);
}

std::string_view SizeName(BannerSize) { return "screenwidth"; }
std::string_view PositionName(BannerPosition p) { return p == BannerPosition::Top ? "top" : "bottom"; }
}  // namespace

OfflineAds::OfflineAds(Engine& engine, bool overlays) : engine_(engine), overlays_(overlays) {}
OfflineAds::~OfflineAds() = default;

// The cast gives nullptr both when there are no ad services and when they are of another kind.
OfflineAds* OfflineAds::Find(const Engine& engine) { return dynamic_cast<OfflineAds*>(engine.Find<AdServices>()); }

double OfflineAds::now() const { return engine_.time().unscaledTime(); }

OfflineAds::SceneToken OfflineAds::CurrentScene() {
  Scene* scene = engine_.activeScene();
  if (!scene) return {};
  // The token is the layer's, and System supplies the layer if the scene has none, so a scene that
  // calls the service also gets its pump.
  return scene->System<AdOverlayLayer>().lifeToken().watch();
}

void OfflineAds::Log(std::string call) {
  const SceneToken scene = CurrentScene();
  // The log is cleared by the first call in a new scene, not by the change of scene. Until that
  // call, calls() sees that the tokens differ and returns nothing.
  if (!SameScene(scene, callsScene_)) {
    calls_.clear();
    callsScene_ = scene;
  }
  // The menu asks for readiness every frame: fold repeats so the log stays small.
  if (!calls_.empty() && calls_.back().first == call) {
    ++calls_.back().second;
  } else {
    calls_.emplace_back(std::move(call), 1);
  }
}

std::vector<std::string> OfflineAds::calls() const {
  Scene* scene = engine_.activeScene();
  // Only looks for the layer, since reading the log must not add one. A scene without a layer has
  // made no call yet.
  const AdOverlayLayer* layer = scene ? scene->FindSystem<AdOverlayLayer>() : nullptr;
  std::vector<std::string> out;
  if (!layer || !SameScene(layer->lifeToken().watch(), callsScene_)) return out;
  // Unfolds the repeats: a pair with the count 80 gives 80 equal entries.
  for (const auto& [call, times] : calls_) out.insert(out.end(), static_cast<size_t>(times), call);
  return out;
}

// --- Rewarded videos ---------------------------------------------------------------------------

void OfflineAds::Initialize(std::string_view gameId) {
  Log("initialize " + std::string(gameId));
  if (!initializedAt_) initializedAt_ = now();
}

// Readiness without a log entry, so that Show does not record an extra "isready". An unknown
// placement is not ready even when readiness is forced; a forced value then goes before the clock.
// Initialised at 10.0 s, the video is ready from 13.0 s.
bool OfflineAds::ReadyNow(std::string_view placement) const {
  if (placement != kRewardedPlacement) return false;
  if (forcedReady_) return *forcedReady_;
  return initializedAt_ && now() + kTimeSlack >= *initializedAt_ + kReadyAfter;
}

bool OfflineAds::IsReady(std::string_view placement) {
  Log("isready " + std::string(placement));
  return ReadyNow(placement);
}

void OfflineAds::Show(std::string_view placement, ShowCallback callback) {
  Log("show " + std::string(placement));
  SceneToken origin = CurrentScene();
  // Refusals take the same queue as real results, so the callback never runs inside Show. A
  // scripted Failed starts no video, even with overlays on.
  if (!ReadyNow(placement) || video_ || nextResult_ == ShowResult::Failed) {
    Report(std::move(callback), ShowResult::Failed, std::move(origin));
  } else if (!overlays_) {
    Report(std::move(callback), nextResult_, std::move(origin));
  } else {
    // The result at the end is fixed here; a SetNextResult while the video runs counts for the
    // next one.
    video_ = Video{std::move(callback), std::move(origin), now(), nextResult_};
  }
}

void OfflineAds::Report(ShowCallback callback, ShowResult result, SceneToken origin) {
  // The frame number holds the result back: queued in frame 100, it is handed over by the first
  // Pump from frame 101 on.
  pending_.push_back(Pending{std::move(callback), result, std::move(origin), engine_.time().frameCount()});
}

void OfflineAds::Skip() {
  if (!video_ || now() + kTimeSlack < video_->shownAt + kSkipAfter) return;
  Video v = std::move(*video_);
  video_.reset();
  Report(std::move(v.callback), ShowResult::Skipped, std::move(v.origin));
}

void OfflineAds::Pump() {
  const long frame = engine_.time().frameCount();
  if (frame == lastPump_) return;  // one hand-over a frame, however many scenes ask
  lastPump_ = frame;
  if (video_ && video_->origin.expired()) video_.reset();  // its scene went: nobody waits for it
  DropGoneScenes();
  if (video_ && now() + kTimeSlack >= video_->shownAt + kVideoSeconds) {
    Video v = std::move(*video_);
    video_.reset();
    Report(std::move(v.callback), v.atEnd, std::move(v.origin));
  }
  if (interstitialShownAt_ && now() + kTimeSlack >= *interstitialShownAt_ + kInterstitialSeconds) {
    interstitialShownAt_.reset();
  }
  // Results that came in this frame wait for the next; a callback may show another video.
  std::vector<Pending> due;
  // Due results are moved out before any callback runs, because a callback that calls Show appends
  // to pending_ and could invalidate a loop over it. They keep their order.
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (it->frame < frame) {
      due.push_back(std::move(*it));
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  for (Pending& p : due) {
    // Calling an empty std::function would throw.
    if (!p.callback) continue;
    if (p.origin.expired()) {
      DebugLog("A rewarded video ended after the scene that showed it; its result is dropped");
      continue;
    }
    p.callback(p.result);
  }
}

// --- Banners and full-screen ads ------------------------------------------------------------

bool OfflineAds::Loaded(const std::optional<double>& loadedAt) const {
  return loadedAt && now() + kTimeSlack >= *loadedAt + kLoadSeconds;
}

// An empty token counts as expired, so an ad created with no active scene goes here too.
void OfflineAds::DropGoneScenes() {
  std::erase_if(banners_, [](const auto& b) { return b.second.origin.expired(); });
  std::erase_if(interstitials_, [](const auto& i) { return i.second.origin.expired(); });
}

BannerView OfflineAds::CreateBanner(std::string_view adUnitId, BannerSize size, BannerPosition position) {
  Log("banner create " + std::string(adUnitId) + " " + std::string(SizeName(size)) + " " +
      std::string(PositionName(position)));
  DropGoneScenes();
  const int id = ++lastId_;
  banners_.emplace(id, Banner{CurrentScene(), position, std::nullopt});
  return BannerView{id};
}

AdRequest OfflineAds::CreateRequest(std::vector<std::string> testDevices) {
  std::string call = "request";
  for (const std::string& d : testDevices) call += " " + d;
  Log(std::move(call));
  return AdRequest{std::move(testDevices)};
}

void OfflineAds::LoadBanner(BannerView banner, const AdRequest&) {
  Log("banner load");
  // Loading again restarts the wait, so a banner already on screen disappears for kLoadSeconds. An
  // unknown handle is ignored.
  if (auto it = banners_.find(banner.id); it != banners_.end()) it->second.loadedAt = now();
}

InterstitialAd OfflineAds::CreateInterstitial(std::string_view adUnitId) {
  Log("interstitial create " + std::string(adUnitId));
  DropGoneScenes();
  const int id = ++lastId_;
  interstitials_.emplace(id, Interstitial{CurrentScene(), std::nullopt});
  return InterstitialAd{id};
}

void OfflineAds::LoadInterstitial(InterstitialAd ad, const AdRequest&) {
  Log("interstitial load");
  if (auto it = interstitials_.find(ad.id); it != interstitials_.end()) it->second.loadedAt = now();
}

void OfflineAds::ShowInterstitial(InterstitialAd ad) {
  Log("interstitial show");
  auto it = interstitials_.find(ad.id);
  if (it == interstitials_.end()) return;
  Interstitial& i = it->second;
  // Not loaded yet: nothing shows. A shown ad is used up until it is loaded again.
  if (!Loaded(i.loadedAt)) return;
  // The load is spent even if nothing gets drawn, as in a headless run or while a video is up.
  i.loadedAt.reset();
  if (overlays_ && !video_) interstitialShownAt_ = now();
}

void OfflineAds::Close() { interstitialShownAt_.reset(); }

// --- Overlay ---------------------------------------------------------------------------------

AdOverlay OfflineAds::overlay() const {
  AdOverlay o;
  const double t = now();
  // The end is tested here as well, so an overlay whose time is up is gone even before Pump clears
  // it. A video shown at 10.0 s can be skipped from 12.0 s and is gone at 15.0 s. It goes before a
  // full-screen ad.
  if (video_ && !video_->origin.expired() && t + kTimeSlack < video_->shownAt + kVideoSeconds) {
    o.kind = AdOverlay::Kind::RewardedVideo;
    o.secondsLeft = static_cast<float>(video_->shownAt + kVideoSeconds - t);
    o.skippable = t + kTimeSlack >= video_->shownAt + kSkipAfter;
  } else if (interstitialShownAt_ && t + kTimeSlack < *interstitialShownAt_ + kInterstitialSeconds) {
    o.kind = AdOverlay::Kind::Interstitial;
    o.secondsLeft = static_cast<float>(*interstitialShownAt_ + kInterstitialSeconds - t);
    o.closable = true;
  }
  // The map runs by rising id, so of several loaded banners the one created last sets the
  // position.
  for (const auto& [id, b] : banners_) {
    if (!b.origin.expired() && Loaded(b.loadedAt)) {
      o.banner = true;
      o.bannerPosition = b.position;
    }
  }
  return o;
}

}  // namespace engine
