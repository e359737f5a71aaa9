// Renders the showcase in a real window (under a private X server, or offscreen where there is
// none: see with_display.sh) and looks at the frame: not blank, and the figures, the 3D text and the widgets each where
// the layout puts them, in their own colours.
#include <SDL.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>

#include "engine/app/Console.h"
#include "engine/app/RenderCommands.h"
#include "engine/app/SdlFrontEnd.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Shaders.h"
#include "engine/store/StoreTestSupport.h"
#include "scenes/Figures.h"
#include "scenes/UiBuilder.h"
#include "tools/showcase/ShowcaseScene.h"
#include "support/HiddenWindow.h"

namespace {
using namespace engine;

// How far a drawn colour may stray from what was asked for, once lighting and fog are in.
float Distance(glm::vec3 a, glm::vec3 b) { return glm::length(a - b); }
// The same hue whatever the light: the colours' directions nearly agree.
float Hue(glm::vec3 drawn, glm::vec3 wanted) {
  return glm::dot(glm::normalize(drawn + 1e-4f), glm::normalize(wanted + 1e-4f));
}
glm::vec3 Rgb(glm::vec4 c) { return glm::vec3(c); }

class RenderShowcaseTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    SetLogToStderr(false);
    engine_ = new Engine(7);
    showcase::RegisterScenes(*engine_, 20);
    front_ = testing_support::OpenHiddenWindow(*engine_, &openError_).release();
  }
  static void TearDownTestSuite() {
    delete front_;
    delete engine_;

    front_ = nullptr;
    engine_ = nullptr;
    SetLogToStderr(true);
  }
  void SetUp() override {
    if (!front_) GTEST_SKIP() << "no window can be opened here: " << openError_;
  }
  // Loads a scene, runs a few frames and reads the frame back.
  FrameImage Shoot(const char* scene) {
    engine_->scenes().LoadNow(scene);
    for (int i = 0; i < 3; ++i) front_->RunFrame();
    std::string error;
    auto image = front_->renderer().Capture(*engine_->activeScene(), front_->drawableSize(), &error);
    EXPECT_TRUE(image) << error;
    return image ? *image : FrameImage{};
  }
  glm::vec2 ScreenOf(glm::vec3 world) {
    const Camera* cam = Camera::Main(*engine_->activeScene());
    auto p = cam->WorldToScreenPoint(world, engine_->screenSize());
    EXPECT_TRUE(p);
    return p ? *p : glm::vec2(-1.0f);
  }
  // The share of pixels in a square around `at` for which `match` holds.
  template <class Match>
  static float Share(const FrameImage& f, glm::vec2 at, int half, Match match) {
    int hits = 0, all = 0;
    for (int y = static_cast<int>(at.y) - half; y <= static_cast<int>(at.y) + half; ++y) {
      for (int x = static_cast<int>(at.x) - half; x <= static_cast<int>(at.x) + half; ++x, ++all)
        hits += match(f.At(x, y));
    }
    return static_cast<float>(hits) / static_cast<float>(all);
  }
  // Canvas units of the 1280x720 reference to pixels of this window.
  glm::vec2 Canvas(glm::vec2 p) const {
    const glm::vec2 s = engine_->screenSize();
    return p * std::min(s.x / 1280.0f, s.y / 720.0f);
  }

  static inline Engine* engine_ = nullptr;
  static inline SdlFrontEnd* front_ = nullptr;
  static inline std::string openError_;
};

TEST_F(RenderShowcaseTest, TheFrameIsFullAndVaried) {
  const FrameImage f = Shoot(showcase::kShowcaseScene);
  ASSERT_EQ(f.width, front_->drawableSize().x);
  // Count coarse colours over a grid: a blank or broken frame has one or two.
  std::vector<int> seen;
  for (int y = 0; y < f.height; y += 16) {
    for (int x = 0; x < f.width; x += 16) {
      const glm::ivec3 c(f.At(x, y) * 7.99f);
      const int key = c.r * 64 + c.g * 8 + c.b;
      if (std::find(seen.begin(), seen.end(), key) == seen.end()) seen.push_back(key);
    }
  }
  EXPECT_GT(seen.size(), 20u);
  EXPECT_GT(front_->renderer().stats().instances, 100);
  EXPECT_LT(front_->renderer().stats().drawCalls, 50);
}

TEST_F(RenderShowcaseTest, EachCitizenShowsInHisOwnShirt) {
  const FrameImage f = Shoot(showcase::kShowcaseScene);
  for (int i = 0; i < scenes::kCitizenLookCount; ++i) {
    SCOPED_TRACE(i);
    const Object* c = engine_->activeScene()->Find("Citizen" + std::to_string(i + 1));
    ASSERT_NE(c, nullptr);
    // The chest, about two thirds of the way up a person.
    const float h = scenes::CitizenLook(i).height;
    const glm::vec2 at = ScreenOf(c->transform().position() + glm::vec3(0, 0.66f * h, 0));
    const glm::vec3 shirt = Rgb(scenes::CitizenLook(i).shirt);
    EXPECT_GT(Share(f, at, 1, [&](glm::vec3 p) { return Hue(p, shirt) > 0.97f && glm::length(p) > 0.25f; }), 0.3f)
        << "shirt " << shirt.r << "," << shirt.g << "," << shirt.b << " vs " << f.At(int(at.x), int(at.y)).r << ","
        << f.At(int(at.x), int(at.y)).g << "," << f.At(int(at.x), int(at.y)).b;
  }
}

TEST_F(RenderShowcaseTest, TheBadGuyIsDarkWithHisBarAndTheBombShowsItsRedCount) {
  const FrameImage f = Shoot(showcase::kShowcaseScene);
  const glm::vec2 body = ScreenOf(showcase::kBadGuyAt + glm::vec3(0, 1.6f, 0));
  EXPECT_GT(Share(f, body, 1, [](glm::vec3 p) { return glm::length(p) < 0.45f; }), 0.5f);
  auto red = [](glm::vec3 p) { return p.r > 0.6f && p.g < 0.35f && p.b < 0.35f; };
  const glm::vec2 bar = ScreenOf(showcase::kBadGuyAt + glm::vec3(0, 3.3f, 0));
  EXPECT_GT(Share(f, bar, 3, red), 0.2f) << "the hit-point bar's red fill";
  const glm::vec2 count = ScreenOf(showcase::kBombAt + glm::vec3(0, 1.9f, 0));
  EXPECT_GT(Share(f, count, 6, red), 0.1f) << "the bomb's count";
  EXPECT_GT(Share(f, count, 8, [](glm::vec3 p) { return glm::all(glm::greaterThan(p, glm::vec3(0.9f))); }), 0.03f)
      << "the count's white rim";
}

TEST_F(RenderShowcaseTest, WidgetsAndTextSitWhereTheLayoutPutsThem) {
  const FrameImage f = Shoot(showcase::kShowcaseScene);
  // The start button: green off its caption, white caption in its middle.
  const glm::vec2 button = Canvas(showcase::kStartButtonCentre);
  const glm::vec2 edge = Canvas(showcase::kStartButtonCentre + glm::vec2(-90, 25));
  EXPECT_LT(Distance(f.At(int(edge.x), int(edge.y)), Rgb(showcase::kStartButtonColour)), 0.05f);
  EXPECT_GT(Share(f, button, 12, [](glm::vec3 p) { return glm::all(glm::greaterThan(p, glm::vec3(0.95f))); }), 0.1f);
  // The timer bar: filled orange to 65 %, the rest a see-through dark track.
  const glm::vec2 filled = Canvas(showcase::kTimerBarMin + showcase::kTimerBarSize * glm::vec2(0.3f, 0.5f));
  const glm::vec2 empty = Canvas(showcase::kTimerBarMin + showcase::kTimerBarSize * glm::vec2(0.9f, 0.5f));
  EXPECT_LT(Distance(f.At(int(filled.x), int(filled.y)), Rgb(showcase::kTimerColour)), 0.05f);
  EXPECT_GT(Distance(f.At(int(empty.x), int(empty.y)), Rgb(showcase::kTimerColour)), 0.3f);
  // The title: white letters with a dark rim, centred on its place.
  const glm::vec2 title = Canvas(showcase::kTitleCentre);
  float lo = 1e9f, hi = -1e9f;
  const int reach = static_cast<int>(Canvas({250, 0}).x);  // the word is about 310 wide
  for (int x = static_cast<int>(title.x) - reach; x <= static_cast<int>(title.x) + reach; ++x) {
    for (int dy = -20; dy <= 20; ++dy) {
      if (glm::all(glm::greaterThan(f.At(x, int(title.y) + dy), glm::vec3(0.97f)))) {
        lo = std::min(lo, float(x));
        hi = std::max(hi, float(x));
      }
    }
  }
  ASSERT_LT(lo, hi) << "no white title letters";
  EXPECT_NEAR((lo + hi) / 2, title.x, 6.0f);
  EXPECT_GT(hi - lo, Canvas({200, 0}).x) << "the whole word, not a letter";
  EXPECT_GT(Share(f, title, 20, [](glm::vec3 p) { return p.b > 0.3f && p.r < 0.2f; }), 0.05f) << "the rim";
}

TEST_F(RenderShowcaseTest, TheCityWithItsCrowdStaysWithinTheDrawCallBudget) {
  Shoot(showcase::kCityScene);
  const RenderStats& s = front_->renderer().stats();
  EXPECT_GT(s.instances, 100);
  EXPECT_GT(s.culled, s.instances) << "most of the city lies outside the view";
  EXPECT_LT(s.drawCalls, 50);
}

// A scene that has run a while lets go of the textures and atlases of the one before, and one
// that comes back makes them again: its frame is the same to the pixel.
TEST_F(RenderShowcaseTest, TextAndPicturesLetGoByALaterSceneComeBackTheSame) {
  namespace ui = scenes::ui;
  engine_->scenes().Register("Still", [](Scene& s) {
    s.CreateObject("Camera").AddComponent<Camera>();
    Object& canvas = ui::Canvas(s, "Hud");
    ui::Text(canvas, "Words", {{900, 80}, {640, 420}, ui::anchor::kBottomLeft, {0.5f, 0.5f}}, "Dogwatch 1:23", 64.0f);
    ui::Panel(canvas, "Coin", {{96, 96}, {640, 250}, ui::anchor::kBottomLeft, {0.5f, 0.5f}}, glm::vec4(1.0f), "Coin");
  });
  engine_->scenes().Register("Blank", [](Scene& s) { s.CreateObject("Camera").AddComponent<Camera>(); });
  const FrameImage first = Shoot("Still");
  ASSERT_GT(front_->renderer().fonts().atlasCount(), 0u);
  engine_->scenes().LoadNow("Blank");
  for (int i = 0; i < 40; ++i) front_->RunFrame();  // more than a new scene's grace
  EXPECT_EQ(front_->renderer().fonts().atlasCount(), 0u);
  const FrameImage again = Shoot("Still");
  EXPECT_GT(front_->renderer().fonts().atlasCount(), 0u);
  ASSERT_EQ(again.rgb.size(), first.rgb.size());
  EXPECT_TRUE(again.rgb == first.rgb);
}

TEST_F(RenderShowcaseTest, ALaterCameraDrawsOverOrInsteadOfAnEarlierOne) {
  struct Case {
    bool clearColour;
    glm::vec3 corner;  // what the second camera leaves in a corner it sees no box in
  } cases[] = {{false, {0.0f, 0.8f, 0.0f}}, {true, {0.0f, 0.0f, 0.8f}}};
  for (const Case& c : cases) {
    engine_->scenes().Register("TwoCameras", [c](Scene& s) {
      // The first camera sees a green wall filling the view, the second only a red box in the
      // middle, with a blue sky around it should it clear.
      Object& first = s.CreateObject("First");
      first.AddComponent<Camera>().depth = 0;
      Object& wall = s.CreateObject("Wall");
      wall.transform().setPosition({0, 0, 5});
      wall.transform().setLocalScale({40, 40, 0.1f});
      wall.AddComponent<MeshRenderer>(Mesh::Box(), glm::vec4(0, 0.8f, 0, 1), true);
      Object& second = s.CreateObject("Second");
      second.transform().setPosition({100, 0, 0});
      auto& cam = second.AddComponent<Camera>();
      cam.depth = 1;
      cam.clearColour = c.clearColour;
      cam.background = {0, 0, 0.8f};
      Object& box = s.CreateObject("Box");
      box.transform().setPosition({100, 0, 5});
      box.AddComponent<MeshRenderer>(Mesh::Box(), glm::vec4(0.8f, 0, 0, 1), true);
    });
    const FrameImage f = Shoot("TwoCameras");
    const glm::vec2 mid = glm::vec2(f.width, f.height) * 0.5f;
    EXPECT_LT(Distance(f.At(int(mid.x), int(mid.y)), {0.8f, 0, 0}), 0.02f) << c.clearColour;
    EXPECT_LT(Distance(f.At(5, 5), c.corner), 0.02f) << c.clearColour;
    EXPECT_EQ(front_->renderer().stats().cameras, 2);
  }
}

TEST_F(RenderShowcaseTest, ARoundShapeSmallOnTheScreenIsDrawnByItsPlainerCopy) {
  // Three balls in view: one near and large, one far and a pixel across, and a large one far off
  // (big enough on the screen to stay round).
  engine_->scenes().Register("Balls", [](Scene& s) {
    s.CreateObject("Camera").AddComponent<Camera>();
    auto ball = [&](glm::vec3 at, float size) {
      Object& o = s.CreateObject("Ball");
      o.transform().setPosition(at);
      o.transform().setLocalScale(glm::vec3(size));
      o.AddComponent<MeshRenderer>(Mesh::Sphere(), glm::vec4(0.8f, 0.2f, 0.2f, 1));
    };
    ball({0, 0, 3}, 1.0f);
    ball({1, 0, 60}, 0.1f);
    ball({-8, 0, 60}, 6.0f);
  });
  Shoot("Balls");
  const RenderStats& st = front_->renderer().stats();
  EXPECT_EQ(st.instances, 3);
  const int full = static_cast<int>(Mesh::Sphere()->triangleCount());
  const int plain = static_cast<int>(Mesh::Sphere()->distant()->triangleCount());
  EXPECT_EQ(st.triangles, 2 * full + plain);
}

TEST_F(RenderShowcaseTest, FramesArePacedToTheCapOnTheClock) {
  engine_->scenes().Register("Empty", [](Scene& s) { s.CreateObject("Camera").AddComponent<Camera>(); });
  engine_->scenes().LoadNow("Empty");
  engine_->time().setTargetFrameRate(40);
  front_->RunFrame();  // starts the beat
  constexpr int kFrames = 20;
  const double start = engine_->time().unscaledTime();
  for (int i = 0; i < kFrames; ++i) front_->RunFrame();
  const double elapsed = engine_->time().unscaledTime() - start;
  engine_->time().setTargetFrameRate(-1);
  // Never faster than the cap over a run of frames (a frame after a late one may be short: the
  // pacing keeps to the beat of the clock). How much slower a busy machine is says nothing here.
  EXPECT_GT(elapsed, kFrames * 0.0225);
}

TEST_F(RenderShowcaseTest, AResizedWindowResizesTheScreen) {
  engine_->scenes().LoadNow(showcase::kShowcaseScene);
  SDL_SetWindowSize(front_->window(), 640, 360);
  for (int i = 0; i < 3; ++i) front_->RunFrame();
  EXPECT_EQ(engine_->screenSize(), glm::vec2(front_->drawableSize()));
  EXPECT_EQ(front_->renderer().lastSize(), front_->drawableSize());
  if (front_->drawableSize() == glm::ivec2(640, 360)) {
    // The HUD scales with the window: the start button is where the reference layout puts it.
    std::string error;
    auto f = front_->renderer().Capture(*engine_->activeScene(), front_->drawableSize(), &error);
    ASSERT_TRUE(f) << error;
    const glm::vec2 edge = Canvas(showcase::kStartButtonCentre + glm::vec2(-90, 25));
    EXPECT_LT(Distance(f->At(int(edge.x), int(edge.y)), Rgb(showcase::kStartButtonColour)), 0.06f);
  }
  SDL_SetWindowSize(front_->window(), 1280, 720);
  for (int i = 0; i < 3; ++i) front_->RunFrame();
}

TEST_F(RenderShowcaseTest, TheScreenshotCommandWritesTheFrameAsPng) {
  Shoot(showcase::kShowcaseScene);
  // A name of this run's own: another run of the suite may be writing its shot beside it.
  const std::string path = ::testing::TempDir() + "dogwatch-shot-" + std::to_string(::getpid()) + ".png";
  std::remove(path.c_str());
  std::ostringstream out;
  Console console(
      *engine_, [] { front_->RunFrame(); }, out);
  AddRenderCommands(console, &front_->renderer());
  std::istringstream script("screenshot " + path + "\nscreenshot /no/such/folder/shot.png\n");
  console.RunScript(script);
  EXPECT_NE(out.str().find("error 2: cannot write"), std::string::npos) << out.str();
  EXPECT_EQ(out.str().find("error 1"), std::string::npos) << out.str();
  std::ifstream png(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(png)), std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 1000u);
  EXPECT_EQ(bytes.substr(1, 3), "PNG");
  // The header's size is the window's.
  auto be32 = [&](size_t at) {
    return (uint32_t(uint8_t(bytes[at])) << 24) | (uint32_t(uint8_t(bytes[at + 1])) << 16) |
           (uint32_t(uint8_t(bytes[at + 2])) << 8) | uint32_t(uint8_t(bytes[at + 3]));
  };
  EXPECT_EQ(be32(16), uint32_t(front_->drawableSize().x));
  EXPECT_EQ(be32(20), uint32_t(front_->drawableSize().y));
  std::remove(path.c_str());
}

TEST_F(RenderShowcaseTest, ARendererWithAFolderKeepsItsProgramsAndTheNextDrawsTheSameFrameFromThem) {
  store_test::TempDir folder;
  engine_->scenes().LoadNow(showcase::kShowcaseScene);
  for (int i = 0; i < 3; ++i) front_->RunFrame();
  std::string error;
  auto shoot = [&](Renderer& r) {
    auto image = r.Capture(*engine_->activeScene(), front_->drawableSize(), &error);
    EXPECT_TRUE(image) << error;
    return image ? *image : FrameImage{};
  };
  auto compiled = Renderer::Create(&error, folder.path());
  ASSERT_TRUE(compiled) << error;
  for (const char* name : {"mesh", "shadow", "quad"}) {
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / (std::string(name) + ".program"))) << name;
  }
  auto loaded = Renderer::Create(&error, folder.path());
  ASSERT_TRUE(loaded) << error;
  const FrameImage first = shoot(*compiled);
  const FrameImage second = shoot(*loaded);
  ASSERT_GT(first.rgb.size(), 0u);
  EXPECT_TRUE(first.rgb == second.rgb);
}

TEST_F(RenderShowcaseTest, AKeptProgramThatIsDamagedStaleOrRefusedIsBuiltAfreshAndKeptAgain) {
  const bool es = !epoxy_is_desktop_gl();
  auto build = [&](ProgramCache& cache, const char* fragment) {
    std::string error;
    auto p = ShaderProgram::Build("mesh", shaders::kMeshVertex, fragment, es, &error, &cache);
    EXPECT_TRUE(p) << error;
    // Built either way, it is a whole program: its uniforms are there to set.
    if (p) {
      EXPECT_GE(p->Uniform("uViewProjection"), 0);
    }
    return p;
  };
  store_test::TempDir folder;
  const std::filesystem::path file = folder / "mesh.program";
  {
    ProgramCache first(folder.path());
    build(first, shaders::kMeshFragment);
    ASSERT_EQ(first.kept(), 1) << "this driver keeps no binaries";
    ProgramCache again(folder.path());
    build(again, shaders::kMeshFragment);
    EXPECT_EQ(again.loaded(), 1);
    EXPECT_EQ(again.kept(), 0);
  }
  const std::string good = store_test::ReadFile(file);
  const std::string otherFragment = std::string(shaders::kMeshFragment) + "\n// the same, said again\n";
  struct Case {
    const char* name;
    std::function<void()> tamper;
    const char* fragment;
    bool saidOnce;  // a damaged file is told of; a stale or refused one is just built again
  } cases[] = {
      {"a byte flipped", [&] { std::string b = good; b[b.size() / 2] ^= 0x20; store_test::WriteFile(file, b); },
       shaders::kMeshFragment, true},
      {"another source", [&] { store_test::WriteFile(file, good); }, otherFragment.c_str(), false},
      {"a binary the driver refuses",
       [&] {
         uint64_t key = 0;  // it stands after the magic and the format
         std::memcpy(&key, good.data() + 12, sizeof key);
         const engine::kept::Bytes junk = ProgramCache::Encode(key, {0x1234, std::vector<unsigned char>(600, 0xAB)});
         store_test::WriteFile(file, std::string(junk.begin(), junk.end()));
       },
       shaders::kMeshFragment, false},
  };
  for (const Case& c : cases) {
    c.tamper();
    store_test::LogCapture log;
    ProgramCache cache(folder.path());
    build(cache, c.fragment);
    EXPECT_EQ(cache.loaded(), 0) << c.name;
    EXPECT_EQ(cache.kept(), 1) << c.name;
    EXPECT_EQ(log.lines.size(), c.saidOnce ? 1u : 0u) << c.name;
    if (c.saidOnce && !log.lines.empty()) {
      EXPECT_NE(log.lines[0].find("damaged"), std::string::npos) << log.lines[0];
    }
    ProgramCache next(folder.path());
    build(next, c.fragment);
    EXPECT_EQ(next.loaded(), 1) << c.name << ": kept again, it loads";
  }
}

TEST_F(RenderShowcaseTest, AFolderThatTakesNoFileIsSaidOnceAndTheRendererStillStarts) {
  store_test::TempDir scratch;
  store_test::WriteFile(scratch / "programs", "a file where the folder should be");
  store_test::LogCapture log;
  std::string error;
  auto r = Renderer::Create(&error, scratch / "programs");
  ASSERT_TRUE(r) << error;
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("could not keep the program"), std::string::npos) << log.lines[0];
}

}  // namespace
