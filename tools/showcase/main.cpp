// The showcase program: opens a window on the showcase street corner (or the whole city with its
// crowd), runs it, and optionally saves a screenshot and prints what a frame cost.
//
//   showcase [--scene Showcase|City] [--walkers N] [--frames N] [--screenshot FILE]
//            [--window WxH] [--hidden] [--ad video|interstitial|banner] [--fps N]
//            [--look X,Y,Z,DISTANCE,PITCH,YAW] [--crop X,Y,WIDTH,HEIGHT,ZOOM] [--stats]
//
// Without --frames or --screenshot it runs until the window is closed. --fps caps the frame rate
// (the game runs at 40); without it frames follow the display's refresh.
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/ads/OfflineAds.h"
#include "engine/app/SdlFrontEnd.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/render/PngWriter.h"
#include "engine/render/Renderer.h"
#include "tools/showcase/ShowcaseScene.h"

namespace {
// Milliseconds since the kernel started this process (clock-tick resolution, 10 ms here), or -1.
double MsSinceProcessStart() {
  std::FILE* f = std::fopen("/proc/self/stat", "r");
  if (!f) return -1.0;
  char buf[1024];
  const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
  std::fclose(f);
  buf[n] = '\0';
  // Field 22 (start time) counts from the one after the command name's closing bracket.
  const char* p = std::strrchr(buf, ')');
  if (!p) return -1.0;
  unsigned long long start = 0;
  int field = 2;
  for (const char* q = p + 1; *q; ++q) {
    if (*q == ' ' && ++field == 22) {
      start = std::strtoull(q + 1, nullptr, 10);
      break;
    }
  }
  timespec now{};
  if (clock_gettime(CLOCK_BOOTTIME, &now) != 0) return -1.0;
  const double ticks = static_cast<double>(sysconf(_SC_CLK_TCK));
  return (static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9 -
          static_cast<double>(start) / ticks) *
         1000.0;
}

int Usage(const char* why) {
  std::fprintf(stderr,
               "showcase: %s\nusage: showcase [--scene Showcase|City] [--walkers N] [--frames N] [--screenshot FILE]\n"
               "                [--window WxH] [--hidden] [--ad video|interstitial|banner] [--fps N]\n"
               "                [--look X,Y,Z,DISTANCE,PITCH,YAW] [--crop X,Y,WIDTH,HEIGHT,ZOOM] [--stats]\n",
               why);
  return 2;
}
}  // namespace

int main(int argc, char** argv) {
  using Clock = std::chrono::steady_clock;
  const auto started = Clock::now();
  auto msSince = [](Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
  };
  std::string sceneName = showcase::kShowcaseScene, screenshot, ad;
  int walkers = 60, frames = -1, fps = 0;
  bool stats = false;
  bool lookSet = false;
  int crop[5] = {0, 0, 0, 0, 1};
  glm::vec3 look{0.0f};
  float lookDistance = 0.0f, lookPitch = 0.0f, lookYaw = 0.0f;
  engine::WindowOptions window;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    if (a == "--scene") {
      const char* v = value();
      if (!v) return Usage("--scene needs a name");
      sceneName = v;
    } else if (a == "--walkers" || a == "--frames" || a == "--fps") {
      const char* v = value();
      if (!v) return Usage("a count is missing");
      (a == "--walkers" ? walkers : a == "--frames" ? frames : fps) = std::atoi(v);
    } else if (a == "--screenshot") {
      const char* v = value();
      if (!v) return Usage("--screenshot needs a file");
      screenshot = v;
    } else if (a == "--window") {
      const char* v = value();
      if (!v || std::sscanf(v, "%dx%d", &window.width, &window.height) != 2) return Usage("--window takes WxH");
    } else if (a == "--ad") {
      const char* v = value();
      if (!v) return Usage("--ad needs a kind");
      ad = v;
    } else if (a == "--look") {
      // A closer look: --look X,Y,Z,DISTANCE,PITCH,YAW re-aims the scene's camera.
      const char* v = value();
      if (!v ||
          std::sscanf(v, "%f,%f,%f,%f,%f,%f", &look.x, &look.y, &look.z, &lookDistance, &lookPitch, &lookYaw) != 6) {
        return Usage("--look takes X,Y,Z,DISTANCE,PITCH,YAW");
      }
      lookSet = true;
    } else if (a == "--crop") {
      // Saves only part of the frame (x, y from the top-left, width, height), scaled up by a
      // whole factor so that small text can be looked at closely.
      const char* v = value();
      if (!v || std::sscanf(v, "%d,%d,%d,%d,%d", &crop[0], &crop[1], &crop[2], &crop[3], &crop[4]) != 5) {
        return Usage("--crop takes X,Y,WIDTH,HEIGHT,ZOOM");
      }
    } else if (a == "--hidden") {
      window.hidden = true;
    } else if (a == "--stats") {
      stats = true;
    } else {
      return Usage(("unknown option " + a).c_str());
    }
  }
  if (frames < 0 && !screenshot.empty()) frames = 3;

  engine::Engine engine(7);
  engine.time().setTargetFrameRate(fps);
  showcase::RegisterScenes(engine, walkers);
  std::string error;
  auto front = engine::SdlFrontEnd::Open(engine, window, &error);
  if (!front) {
    std::fprintf(stderr, "showcase: %s\n", error.c_str());
    return 2;
  }
  auto& ads = engine.Provide<engine::AdServices>(std::make_unique<engine::OfflineAds>(engine, true));
  auto* offline = static_cast<engine::OfflineAds*>(&ads);
  engine.scenes().LoadNow(sceneName);
  if (!engine.activeScene()) return Usage(("no scene " + sceneName).c_str());
  if (lookSet) {
    if (engine::Object* camera = engine.activeScene()->Find("Camera")) {
      showcase::AimCamera(*camera, look, lookYaw, lookDistance, lookPitch);
    }
  }
  if (!ad.empty()) {
    offline->Initialize("showcase");
    offline->ForceReady(true);
    if (ad == "video") offline->Show("rewardedVideo", [](engine::ShowResult) {});
    if (ad == "banner" || ad == "interstitial") {
      auto request = offline->CreateRequest({});
      auto full = offline->CreateInterstitial("showcase-full");
      if (ad == "banner") {
        offline->LoadBanner(offline->CreateBanner("showcase-banner"), request);
      } else {
        offline->LoadInterstitial(full, request);
      }
      // House ads take a moment to "fetch": run the scene until they have.
      const double loaded = engine.time().unscaledTime() + engine::OfflineAds::kLoadSeconds + 0.1;
      while (engine.time().unscaledTime() < loaded && !front->closed()) front->RunFrame();
      if (ad == "interstitial") offline->ShowInterstitial(full);
    }
  }

  const double openMs = msSince(started);
  double firstFrameMs = 0.0, sinceProcessStart = -1.0;
  double total = 0.0;
  int counted = 0;
  for (int i = 0; (frames < 0 || i < frames) && !front->closed(); ++i) {
    const auto t0 = Clock::now();
    front->RunFrame();
    total += msSince(t0);
    if (counted++ == 0) {
      firstFrameMs = msSince(started);
      sinceProcessStart = MsSinceProcessStart();
    }
  }
  if (stats) {
    const engine::RenderStats& s = front->renderer().stats();
    std::printf(
        "%s: %d frames, %.2f ms a frame, %d draw calls, %d instances (%d culled), %d triangles, %d quads; "
        "window open after %.0f ms, first frame drawn after %.0f ms (%.0f ms after the process started)\n",
        sceneName.c_str(), counted, counted ? total / counted : 0.0, s.drawCalls, s.instances, s.culled, s.triangles,
        s.quads, openMs, firstFrameMs, sinceProcessStart);
  }
  if (!screenshot.empty()) {
    auto image = front->renderer().Capture(*engine.activeScene(), front->drawableSize(), &error);
    if (image && crop[2] > 0 && crop[3] > 0 && crop[4] > 0) {
      engine::FrameImage part{crop[2] * crop[4], crop[3] * crop[4], {}};
      part.rgb.resize(static_cast<size_t>(part.width) * static_cast<size_t>(part.height) * 3);
      for (int y = 0; y < part.height; ++y) {
        for (int x = 0; x < part.width; ++x) {
          const int sx = std::min(image->width - 1, crop[0] + x / crop[4]);
          const int sy = std::min(image->height - 1, crop[1] + y / crop[4]);
          for (int k = 0; k < 3; ++k) {
            part.rgb[(static_cast<size_t>(y) * part.width + x) * 3 + k] =
                image->rgb[(static_cast<size_t>(sy) * image->width + sx) * 3 + k];
          }
        }
      }
      image = std::move(part);
    }
    if (!image || !engine::WritePng(screenshot, *image, &error)) {
      std::fprintf(stderr, "showcase: %s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}
