// The banner and the full-screen ad: each only creates, loads and shows.
#include "ads/BannerAds.h"
#include "ads/FullAds.h"
#include "engine/ads/AdServices.h"
#include "engine/app/Settings.h"

namespace {
// Every request names the simulator and the configured test device, in this order.
engine::AdRequest TestRequest(engine::DisplayAdService& service, const engine::Engine& engine) {
  return engine::AdRequestBuilder()
      .AddTestDevice("SIMULATOR")
      .AddTestDevice(engine::SettingsOf(engine).testDeviceId)
      .Build(service);
}
}  // namespace

void BannerAds::Start() {
  engine::DisplayAdService* service = engine::FindDisplayAds(engine());
  if (!service) return;
  banner = service->CreateBanner(engine::SettingsOf(engine()).bannerUnitId, engine::BannerSize::ScreenWidth,
                                 engine::BannerPosition::Top);
  request = TestRequest(*service, engine());
  service->LoadBanner(banner, request);
}

void FullAds::Start() {
  engine::DisplayAdService* service = engine::FindDisplayAds(engine());
  if (!service) return;
  interstitial = service->CreateInterstitial(engine::SettingsOf(engine()).interstitialUnitId);
  fullrequestAds = TestRequest(*service, engine());
  service->LoadInterstitial(interstitial, fullrequestAds);
}

void FullAds::showFullAds() {
  if (engine::DisplayAdService* service = engine::FindDisplayAds(engine())) service->ShowInterstitial(interstitial);
}
