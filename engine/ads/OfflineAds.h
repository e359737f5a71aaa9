// The ad services with no network: house ads. A video is ready a few seconds of real time after
// initialisation; a windowed run shows the house advert over the screen until it ends or the
// player skips it, a headless run reports a shown video in the next frame. Every call is kept in
// a log of the running scene, and readiness and the next result can be scripted (the console's
// `ads` commands).
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/ads/AdOverlay.h"
#include "engine/ads/AdServices.h"

namespace engine {

class AdOverlayLayer;

class OfflineAds : public AdServices, public RewardedVideoService, public DisplayAdService {
 public:
  static constexpr double kReadyAfter = 3.0;           // s of real time after Initialize
  static constexpr double kVideoSeconds = 5.0;         // the house video
  static constexpr double kSkipAfter = 2.0;            // the skip button answers from then on
  static constexpr double kLoadSeconds = 1.0;          // a banner or full-screen ad "fetching"
  static constexpr double kInterstitialSeconds = 6.0;  // the full-screen ad closes itself then

  // `overlays`: draw the house ads over the screen and wait for the player (windowed runs).
  OfflineAds(Engine& engine, bool overlays);
  ~OfflineAds() override;

  RewardedVideoService& rewardedVideo() override { return *this; }
  DisplayAdService& displayAds() override { return *this; }

  // Rewarded videos. A second Initialize keeps the first one's clock.
  void Initialize(std::string_view gameId) override;
  bool IsReady(std::string_view placement) override;
  void Show(std::string_view placement, ShowCallback callback) override;

  // Banners and full-screen ads. A banner shows once loaded, for as long as the scene it was
  // created in runs. A full-screen ad shows once per load. Both are let go with the scene that
  // made them: their handles then name nothing.
  BannerView CreateBanner(std::string_view adUnitId, BannerSize size = BannerSize::ScreenWidth,
                          BannerPosition position = BannerPosition::Top) override;
  AdRequest CreateRequest(std::vector<std::string> testDevices) override;
  void LoadBanner(BannerView banner, const AdRequest& request) override;
  InterstitialAd CreateInterstitial(std::string_view adUnitId) override;
  void LoadInterstitial(InterstitialAd ad, const AdRequest& request) override;
  void ShowInterstitial(InterstitialAd ad) override;

  // Scripting. Forced readiness overrides the clock until set again (nullopt: the clock again).
  // The next result holds for every later video until set again; Finished at first.
  void ForceReady(std::optional<bool> ready) { forcedReady_ = ready; }
  void SetNextResult(ShowResult result) { nextResult_ = result; }
  // The calls made since the running scene started, one entry per call ("isready rewardedVideo").
  std::vector<std::string> calls() const;

  // The banners and full-screen ads held (those of scenes still running).
  size_t adsHeld() const { return banners_.size() + interstitials_.size(); }

  // The overlay, for the renderer and for the overlay's buttons.
  AdOverlay overlay() const;
  void Skip();   // the video's skip button: reports Skipped (once skippable)
  void Close();  // the full-screen ad's close button

  // Once a frame, on the main thread (the scene's AdOverlayLayer calls it): ends an overlay that
  // ran its time and hands over the results that came in before this frame.
  void Pump();

  // The ad services of the engine, if they are these.
  static OfflineAds* Find(const Engine& engine);

 private:
  using SceneToken = std::weak_ptr<const char>;
  struct Pending {
    ShowCallback callback;
    ShowResult result;
    SceneToken origin;  // the scene that asked; a result for a scene that has gone is dropped
    long frame;         // the frame it came in
  };
  struct Video {
    ShowCallback callback;
    SceneToken origin;
    double shownAt;
    ShowResult atEnd;
  };
  struct Banner {
    SceneToken origin;
    BannerPosition position;
    std::optional<double> loadedAt;
  };
  struct Interstitial {
    SceneToken origin;
    std::optional<double> loadedAt;
  };

  double now() const;
  SceneToken CurrentScene();
  void Log(std::string call);
  bool ReadyNow(std::string_view placement) const;
  void Report(ShowCallback callback, ShowResult result, SceneToken origin);
  bool Loaded(const std::optional<double>& loadedAt) const;
  void DropGoneScenes();

  Engine& engine_;
  bool overlays_;
  std::optional<double> initializedAt_;
  std::optional<bool> forcedReady_;
  ShowResult nextResult_ = ShowResult::Finished;
  std::vector<Pending> pending_;
  std::optional<Video> video_;
  std::optional<double> interstitialShownAt_;
  std::map<int, Banner> banners_;
  std::map<int, Interstitial> interstitials_;
  int lastId_ = 0;  // handles count up across both kinds and are never reused
  // The call log, repeats folded ({"isready rewardedVideo", 80}), and the scene it belongs to.
  std::vector<std::pair<std::string, int>> calls_;
  SceneToken callsScene_;
  long lastPump_ = -1;
};

}  // namespace engine
