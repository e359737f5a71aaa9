// The banner and full-screen ad service as the game uses it: create a banner or a full-screen ad
// for an ad unit, build a request naming the test devices, load, and show the full-screen ad.
// Loading happens in the background; what a show does before the ad has loaded is the service's
// business.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class DisplayAdService;

enum class BannerSize { ScreenWidth };  // as wide as the screen, height chosen by the service
enum class BannerPosition { Top, Bottom };

// Handles to the service's objects; a default one names nothing.
struct BannerView {
  int id = 0;
  explicit operator bool() const { return id > 0; }
};
struct InterstitialAd {
  int id = 0;
  explicit operator bool() const { return id > 0; }
};
struct AdRequest {
  std::vector<std::string> testDevices;
};

// Adds the test devices one by one, then asks the service for the request.
class AdRequestBuilder {
 public:
  AdRequestBuilder& AddTestDevice(std::string id) {
    devices_.push_back(std::move(id));
    return *this;
  }
  AdRequest Build(DisplayAdService& service) const;

 private:
  std::vector<std::string> devices_;
};

class DisplayAdService {
 public:
  virtual ~DisplayAdService() = default;

  virtual BannerView CreateBanner(std::string_view adUnitId, BannerSize size = BannerSize::ScreenWidth,
                                  BannerPosition position = BannerPosition::Top) = 0;
  virtual AdRequest CreateRequest(std::vector<std::string> testDevices) = 0;
  virtual void LoadBanner(BannerView banner, const AdRequest& request) = 0;
  virtual InterstitialAd CreateInterstitial(std::string_view adUnitId) = 0;
  virtual void LoadInterstitial(InterstitialAd ad, const AdRequest& request) = 0;
  virtual void ShowInterstitial(InterstitialAd ad) = 0;
};

inline AdRequest AdRequestBuilder::Build(DisplayAdService& service) const { return service.CreateRequest(devices_); }

}  // namespace engine
