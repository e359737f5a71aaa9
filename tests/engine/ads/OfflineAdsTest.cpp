// The offline ad services: readiness on real time, results handed over on the main thread in the
// next frame, the call log, the console's `ads` commands and the windowed overlay.
#include <gtest/gtest.h>

#include <sstream>
#include <thread>

#include "engine/ads/AdOverlayLayer.h"
#include "engine/ads/OfflineAds.h"
#include "engine/app/AdsCommands.h"
#include "engine/app/Console.h"
#include "engine/app/Settings.h"
#include "engine/input/InputSystem.h"
#include "engine/log/Log.h"
#include "support/Harness.h"

namespace {

using engine::OfflineAds;
using engine::ShowResult;

// Asks for a video from its Update or from a tap, as the game's buttons and behaviours do.
class Asker : public engine::BehaviourOf<Asker> {
 public:
  // One-shot request flag: a test sets it, the next Update acts on it, and Ask clears it, so one
  // setting makes one request.
  bool ask = false;
  // Frame number of the latest request, -1 until there is one. Tests compare it with the frame
  // stored beside each result.
  long askedIn = -1;
  std::vector<std::pair<ShowResult, long>> results;  // and the frame each came in
  // Thread that ran the latest callback, compared with the test's own thread.
  std::thread::id thread;

  void Update() override {
    if (ask) Ask();
  }
  void OnPointerDown(const engine::PointerEvent&) override { Ask(); }
  // Clears the flag before asking, so later Updates do not ask again. The callback captures this,
  // so it may only run while the Asker exists; a scene change between request and result is the
  // case that puts this at risk.
  void Ask() {
    ask = false;
    askedIn = time().frameCount();
    engine::FindRewardedVideo(engine())->Show(engine::kRewardedPlacement, [this](ShowResult r) {
      results.emplace_back(r, time().frameCount());
      thread = std::this_thread::get_id();
    });
  }
};

// The game's world under the overlay: every pointer lands on one object.
class World : public engine::PointerLayer {
 public:
  explicit World(engine::Object& o) : target(o) {}
  int priority() const override { return 0; }
  // Ignores the point and leaves the camera pointer unset, so the place of a tap never decides
  // whether the target is hit.
  engine::Object* Hit(glm::vec2, const engine::Camera**) override { return &target; }
  bool Owns(const engine::Object&) const override { return true; }
  engine::Object& target;
};

// Counts the presses that reach a game object, which shows whether the overlay let a pointer
// through.
class Pressed : public engine::BehaviourOf<Pressed> {
 public:
  int presses = 0;
  void OnPointerDown(const engine::PointerEvent&) override { ++presses; }
};

class OfflineAdsTest : public ::testing::Test {
 protected:
  // Each test calls this first, because ads and asker are null until then. The flag goes straight
  // to OfflineAds: false runs without the windowed overlay, true with it.
  void Start(bool overlays) {
    // Ownership moves to the engine and ads only borrows the object. The downcast holds because
    // the object made in this very statement is an OfflineAds.
    ads = &static_cast<OfflineAds&>(
        h.engine.Provide<engine::AdServices>(std::make_unique<OfflineAds>(h.engine, overlays)));
    // This scene has the overlay layer but no Asker, so after switching to it the asker pointer
    // must not be used.
    h.engine.scenes().Register("Other", [](engine::Scene& s) { s.System<engine::AdOverlayLayer>(); });
    h.Load([](engine::Scene& s) { s.CreateObject("RewardedAds").AddComponent<Asker>(); }, "Play");
    asker = h.scene().Find("RewardedAds")->GetComponent<Asker>();
  }
  // Runs a script through a fresh console and returns its answers. Line numbers in error answers
  // therefore start at 1 on each call, while the service's settings stay in ads from one call to
  // the next.
  std::string Run(const std::string& script) {
    std::ostringstream out;
    {
      // The inner block ends the console's life before Listen puts the test's own log sink back.
      // Scripts advance the engine one frame at a time through the callback.
      engine::Console console(h.engine, [this] { h.Frames(1); }, out);
      engine::AddAdsCommands(console);
      std::istringstream in(script);
      console.RunScript(in);
    }
    Listen();  // the console took the log while it ran
    return out.str();
  }
  // The sink captures this, so it has to be removed before the fixture is destroyed.
  void Listen() {
    engine::SetLogSink([this](std::string_view line) { log.emplace_back(line); });
  }
  void SetUp() override {
    engine::SetLogToStderr(false);
    Listen();
  }
  void TearDown() override {
    // Sink and stderr switch are shared by the whole process. A sink left in place would write to
    // a log vector that no longer exists.
    engine::SetLogSink({});
    engine::SetLogToStderr(true);
  }

  testing_support::Harness h;
  OfflineAds* ads = nullptr;
  Asker* asker = nullptr;
  // Lines logged since the last clear, except those that a console took while it ran.
  std::vector<std::string> log;
};

TEST_F(OfflineAdsTest, VideoIsReadyThreeSecondsOfRealTimeAfterInitialize) {
  Start(false);
  // Four seconds exceed the three-second wait, so a clock that started with the engine rather than
  // with Initialize would fail here.
  h.Seconds(4.0f);
  EXPECT_FALSE(ads->IsReady("rewardedVideo")) << "nothing before Initialize";
  ads->Initialize("1234567");
  h.engine.time().setTimeScale(0.0f);  // the fail pop-up's freeze stops game time, not real time
  h.Frames(116);                       // 2.9 s
  EXPECT_FALSE(ads->IsReady("rewardedVideo"));
  // A frame lasts 0.025 s, so 116 + 4 = 120 frames make exactly 3.0 s.
  h.Frames(4);
  EXPECT_TRUE(ads->IsReady("rewardedVideo"));
  EXPECT_FALSE(ads->IsReady("banner")) << "only the game's placement has videos";
  ads->Initialize("1234567");
  EXPECT_TRUE(ads->IsReady("rewardedVideo")) << "initialising again does not start over";

  Run("ads ready 0\n");
  EXPECT_FALSE(ads->IsReady("rewardedVideo")) << "forced off overrides the clock";
}

TEST_F(OfflineAdsTest, ShownVideoReportsItsResultOnceInTheNextFrameOnTheMainThread) {
  Start(false);
  World world(asker->object());
  h.scene().System<engine::InputSystem>().AddLayer(world);
  struct Case {
    const char* script;
    bool fromTap;  // asked during the input dispatch, before the service's hand-over
    ShowResult expected;
  };
  // The settings carry over from case to case: the video made ready in the first case is still
  // ready in the second and third. The last case sets the result to finished but takes the video
  // away, and Failed shows that a missing video outweighs the chosen result.
  const Case cases[] = {
      {"ads ready 1\n", false, ShowResult::Finished},  // the default result
      {"ads result skipped\n", true, ShowResult::Skipped},
      {"ads result failed\n", false, ShowResult::Failed},
      {"ads result finished\nads ready 0\n", true, ShowResult::Failed},  // no video to show
  };
  for (const Case& c : cases) {
    // These commands answer nothing when they succeed, and the scripts hold no frame command, so
    // the request has not been made yet.
    EXPECT_EQ(Run(c.script), "") << c.script;
    asker->results.clear();
    if (c.fromTap) {
      h.engine.input().PointerDownOn(1000, asker->object());
    } else {
      asker->ask = true;
    }
    // This frame makes the request, through Update or through the input dispatch. Whichever way it
    // went, the result has to wait for the next frame.
    h.Frames(1);
    h.engine.input().PointerUpOn(1000);
    EXPECT_TRUE(asker->results.empty()) << c.script << "not in the frame that asked";
    // Longer than the one frame needed, so that a result delivered twice would show up in the
    // count.
    h.Frames(5);
    ASSERT_EQ(asker->results.size(), 1u) << c.script;
    EXPECT_EQ(asker->results[0].first, c.expected) << c.script;
    // A request made in frame 10 must be answered in frame 11, neither sooner nor later.
    EXPECT_EQ(asker->results[0].second, asker->askedIn + 1) << c.script;
    EXPECT_EQ(asker->thread, std::this_thread::get_id());
  }

  // A result whose scene has gone is dropped, not handed to a behaviour that no longer exists.
  Run("ads ready 1\n");
  asker->ask = true;
  h.Frames(1);
  // The request was made in the frame before and its result is still due. From here the test reads
  // the log instead of asker, which goes away with its scene.
  h.engine.scenes().LoadScene("Other");
  log.clear();
  h.Frames(3);
  // Exactly one line over three frames: the dropped result is reported, and not again in each
  // frame.
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(OfflineAdsTest, EveryCallOfTheSceneIsLoggedForTheConsole) {
  Start(false);
  const engine::Settings settings;
  engine::RewardedVideoService& video = *engine::FindRewardedVideo(h.engine);
  engine::DisplayAdService& display = *engine::FindDisplayAds(h.engine);
  video.Initialize(settings.gameId);
  // Asked twice in a row to show that equal calls are logged separately and not merged.
  video.IsReady(engine::kRewardedPlacement);
  video.IsReady(engine::kRewardedPlacement);
  // An empty callback is allowed, and the call is logged like any other.
  video.Show(engine::kRewardedPlacement, {});
  const engine::BannerView banner = display.CreateBanner(settings.bannerUnitId);
  const engine::AdRequest request =
      engine::AdRequestBuilder().AddTestDevice("SIMULATOR").AddTestDevice(settings.testDeviceId).Build(display);
  EXPECT_EQ(request.testDevices, (std::vector<std::string>{"SIMULATOR", "0123456789ABCDEF"}));
  display.LoadBanner(banner, request);
  const engine::InterstitialAd full = display.CreateInterstitial(settings.interstitialUnitId);
  display.LoadInterstitial(full, request);
  display.ShowInterstitial(full);

  EXPECT_EQ(Run("ads calls\nads calls extra\nads sing\nads result loud\n"),
            "ads initialize 1234567\n"
            "ads isready rewardedVideo\n"
            "ads isready rewardedVideo\n"
            "ads show rewardedVideo\n"
            "ads banner create ca-app-pub-3940256099942544/6300978111 screenwidth top\n"
            "ads request SIMULATOR 0123456789ABCDEF\n"
            "ads banner load\n"
            "ads interstitial create ca-app-pub-3940256099942544/1033173712\n"
            "ads interstitial load\n"
            "ads interstitial show\n"
            "ads end\n"
            "error 2: ads calls takes no argument\n"
            "error 3: ads takes ready, result or calls\n"
            "error 4: ads result takes finished, skipped or failed, not 'loud'\n");

  // The script runs a frame before it reads the log, so that the scene change has taken effect.
  h.engine.scenes().LoadScene("Other");
  EXPECT_EQ(Run("frames 1\nads calls\n"), "ads end\n") << "the log starts afresh with each scene";
}

// Mission after mission makes a banner and a full-screen ad: those of a scene that has gone are
// let go, and their handles name nothing any more.
TEST_F(OfflineAdsTest, TheAdsOfASceneGoWithIt) {
  Start(true);
  engine::DisplayAdService& display = *engine::FindDisplayAds(h.engine);
  const engine::AdRequest request;
  // Both handles live outside the loop, so the last pair can be tried again after its scene has
  // gone.
  engine::BannerView oldBanner;
  engine::InterstitialAd oldFull;
  for (int mission = 0; mission < 20; ++mission) {
    // Even numbers load "Play" and odd ones "Other". The loop ends on 19, which is "Other".
    h.engine.scenes().LoadScene(mission % 2 ? "Other" : "Play");
    // Lets the new scene take over before ads are made. Ads made earlier would belong to the old
    // scene and go with it.
    h.Frames(1);
    oldBanner = display.CreateBanner("banner");
    display.LoadBanner(oldBanner, request);
    oldFull = display.CreateInterstitial("full");
    display.LoadInterstitial(oldFull, request);
    // Two at each turn; if old ads were kept, the count would have reached 40 by the last one.
    EXPECT_EQ(ads->adsHeld(), 2u);
  }
  h.Seconds(2);
  EXPECT_TRUE(ads->overlay().banner);
  // "Other" is already the current scene, so this also shows that loading the same scene again
  // lets its ads go.
  h.engine.scenes().LoadScene("Other");
  h.Frames(2);
  EXPECT_EQ(ads->adsHeld(), 0u);
  EXPECT_FALSE(ads->overlay().banner);
  // The old handles are dead: loading or showing them does nothing.
  display.LoadBanner(oldBanner, request);
  display.ShowInterstitial(oldFull);
  // Gives a load wrongly started through a dead handle the time to finish and be noticed.
  h.Seconds(2);
  EXPECT_EQ(ads->adsHeld(), 0u);
  EXPECT_EQ(ads->overlay().kind, engine::AdOverlay::Kind::None);
}

TEST_F(OfflineAdsTest, WindowedOverlayTakesEveryPointerUntilSkippedOrClosed) {
  Start(true);
  engine::Object& game = h.scene().CreateObject("Ground");
  Pressed& pressed = game.AddComponent<Pressed>();
  World world(game);
  h.scene().System<engine::InputSystem>().AddLayer(world);
  const glm::vec2 screen = h.engine.screenSize();
  const glm::vec2 button = engine::AdOverlay::ButtonRect(screen).centre();
  // Press and release fall in separate frames, so each gets its own input dispatch. One tap takes
  // two frames, or 0.05 s.
  auto tapAt = [&](glm::vec2 p) {
    h.engine.input().PointerDown(0, p);
    h.Frames(1);
    h.engine.input().PointerUp(0, p);
    h.Frames(1);
  };

  Run("ads ready 1\n");
  asker->ask = true;
  h.Frames(1);
  EXPECT_EQ(ads->overlay().kind, engine::AdOverlay::Kind::RewardedVideo);
  tapAt(button);  // too early to skip
  tapAt(screen * 0.5f);
  h.engine.input().PointerDownOn(1000, game);  // a scripted tap on a game object
  h.Frames(2);
  h.engine.input().PointerUpOn(1000);
  EXPECT_EQ(pressed.presses, 0) << "the game gets nothing while the video is up";
  // Seven frames (0.175 s) have passed since the request, so the video is about 2.2 s old when the
  // skip button is checked.
  h.Seconds(2.0f);
  EXPECT_TRUE(ads->overlay().skippable);
  tapAt(button);
  ASSERT_EQ(asker->results.size(), 1u);
  EXPECT_EQ(asker->results[0].first, ShowResult::Skipped);
  EXPECT_EQ(pressed.presses, 0) << "the press on the skip button does not fall through";
  EXPECT_FALSE(ads->overlay().up());
  // The same spot was tapped in vain during the video. It counts now, so the overlay stops taking
  // pointers once it is gone.
  tapAt(screen * 0.5f);
  EXPECT_EQ(pressed.presses, 1);

  asker->ask = true;  // watched to the end
  h.Seconds(5.2f);
  ASSERT_EQ(asker->results.size(), 2u);
  EXPECT_EQ(asker->results[1].first, ShowResult::Finished);

  // The full-screen ad shows only once loaded; the banner shows once loaded, in its scene.
  engine::DisplayAdService& display = ads->displayAds();
  const engine::AdRequest request = display.CreateRequest({"SIMULATOR", "0123456789ABCDEF"});
  const engine::InterstitialAd full = display.CreateInterstitial("unit");
  display.LoadInterstitial(full, request);
  display.LoadBanner(display.CreateBanner("unit"), request);
  // No frame has run since the load was asked for, so there is nothing to show yet. The test calls
  // again after a second, when the ad is loaded.
  display.ShowInterstitial(full);
  EXPECT_FALSE(ads->overlay().up());
  EXPECT_FALSE(ads->overlay().banner);
  h.Seconds(1.0f);
  EXPECT_TRUE(ads->overlay().banner);
  display.ShowInterstitial(full);
  EXPECT_EQ(ads->overlay().kind, engine::AdOverlay::Kind::Interstitial);
  tapAt(button);
  EXPECT_FALSE(ads->overlay().up());
  // Still the single press from before: closing the full-screen ad gives the game no press either.
  EXPECT_EQ(pressed.presses, 1);
  h.engine.scenes().LoadScene("Other");
  h.Frames(1);
  EXPECT_FALSE(ads->overlay().banner);
}

}  // namespace
