// The mission as the player sees it, drawn in a real window (under a private X server, or
// offscreen: see with_display.sh) on the real "Play" scene: buildings step aside for the rig,
// off-screen bombs get a badge at the edge (clear of the HUD's controls), the fallen wear their
// marker, and the view glides evenly while the rig is driven.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/app/SdlFrontEnd.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PngWriter.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sight.h"
#include "engine/render/SightBadges.h"
#include "engine/ui/RectTransform.h"
#include "scenes/Scenes.h"
#include "state/DataCenter.h"
#include "support/HiddenWindow.h"

namespace {
using namespace engine;
using glm::vec3;

constexpr float kFrame = 1.0f / 40.0f;
constexpr int kStickPointer = 77;

class MissionViewTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    SetLogToStderr(false);
    engine_ = new Engine(7);
    engine_->Provide<AudioDevice>(std::make_unique<RecordingAudio>());
    scenes::RegisterAll(*engine_);
    front_ = testing_support::OpenHiddenWindow(*engine_, &openError_).release();
  }
  static void TearDownTestSuite() {
    delete front_;
    delete engine_;
    front_ = nullptr;
    engine_ = nullptr;
    DataCenter = SharedState{};
    SetLogToStderr(true);
  }
  void SetUp() override {
    if (!front_) GTEST_SKIP() << "no window can be opened here: " << openError_;
    // A mission with something of everything, that does not end while it is looked at.
    DataCenter = SharedState{};
    DataCenter.ChoiceLevel = "Middle";
    DataCenter.ReviveCitizenCount = 10;
    DataCenter.RemoveBombCount = 10;
    DataCenter.RemoveBadGuyCount = 2;
    DataCenter.FindCitizenCount = 1;
    DataCenter.PlayTime = 10000;
    engine_->scenes().LoadNow("Play");
    Frames(3);
    rig_ = scene().Find("Rig");
    ASSERT_NE(rig_, nullptr);
    // The explanation covers the middle of the screen for the first seconds.
    if (Object* explain = scene().Find("Explain")) explain->SetActive(false);
  }
  void TearDown() override {
    if (front_) engine_->input().PointerUpOn(kStickPointer);
  }

  static Scene& scene() { return *engine_->activeScene(); }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_->Frame(kFrame);
  }
  // The frame as drawn; kept as a PNG in the test's temporary folder, to look at when it fails.
  FrameImage Shoot() {
    std::string error;
    auto image = front_->renderer().Capture(scene(), front_->drawableSize(), &error);
    EXPECT_TRUE(image) << error;
    if (!image) return FrameImage{};
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    WritePng(::testing::TempDir() + std::string("mission-") + test->name() + ".png", *image, nullptr);
    return *image;
  }
  glm::vec2 ScreenOf(vec3 world) {
    const glm::vec4 clip = front_->renderer().lastViewProjection() * glm::vec4(world, 1.0f);
    return (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * glm::vec2(front_->drawableSize());
  }
  // Puts the rig (and so the view) at `at` on the street, at rest.
  void PlaceRig(vec3 at) {
    rig_->transform().setPosition({at.x, 0.9f, at.z});
    rig_->GetComponent<RigidBody>()->setVelocity(vec3(0));
  }
  template <class Match>
  static float Share(const FrameImage& f, glm::vec2 at, int half, Match match) {
    int hits = 0, all = 0;
    for (int y = int(at.y) - half; y <= int(at.y) + half; ++y) {
      for (int x = int(at.x) - half; x <= int(at.x) + half; ++x, ++all) hits += match(f.At(x, y));
    }
    return float(hits) / float(all);
  }
  // Every object of the scene named `name`, active or not, in scene order.
  static std::vector<Object*> All(const std::string& name) {
    std::vector<Object*> out;
    scene().ForEachObject([&](Object& o) {
      if (o.name() == name) out.push_back(&o);
    });
    return out;
  }
  // The last bomb of the pool, the only one out: the rest are put away.
  static Object& OnlyBomb() {
    std::vector<Object*> bombs = All("Bomb");
    EXPECT_FALSE(bombs.empty());
    for (Object* b : bombs) b->SetActive(false);
    Object& bomb = *bombs.back();
    bomb.SetActive(true);
    return bomb;
  }

  static inline Engine* engine_ = nullptr;
  static inline SdlFrontEnd* front_ = nullptr;
  static inline std::string openError_;
  Object* rig_ = nullptr;
};

// The keeper's shirt: a strong cyan that no facade of the city has.
bool Cyan(vec3 p) { return p.b > p.r + 0.25f && p.g > p.r + 0.25f; }

TEST_F(MissionViewTest, TheRigShowsThroughTheBuildingInFrontOfItAndTheBuildingComesBack) {
  // A tall building on the near side of its block as the camera looks (north), with the street
  // behind it; the rig stands just behind it, so the line of sight runs through its walls.
  Object* wall = nullptr;
  SeeThrough* see = nullptr;
  vec3 spot;
  for (Object* b : All("Building")) {
    auto* box = b->GetComponent<BoxCollider>();
    auto* walls = b->child(0) ? b->child(0)->GetComponent<MeshRenderer>() : nullptr;
    if (!box || !walls || box->size.y < 14.0f || Cyan(vec3(walls->colour))) continue;
    const vec3 p = b->transform().position();
    if (std::abs(p.x) > 60.0f || p.z > 100.0f || p.z < -60.0f) continue;
    // Nothing solid in the two metres behind it.
    const vec3 behind = p + vec3(0, 0, box->size.z / 2 + 2.5f);
    bool clear = true;
    for (Object* o : All("Building")) {
      const auto* c = o->GetComponent<BoxCollider>();
      const vec3 q = o->transform().position();
      if (o != b && c && std::abs(behind.x - q.x) < c->size.x / 2 + 2.0f && std::abs(behind.z - q.z) < c->size.z / 2 + 2.0f)
        clear = false;
    }
    if (!clear) continue;
    wall = b;
    see = b->GetComponent<SeeThrough>();
    spot = behind;
    break;
  }
  ASSERT_NE(wall, nullptr) << "no tall building with a clear street behind it";
  ASSERT_NE(see, nullptr) << "the city's buildings step aside";
  PlaceRig(spot);
  Frames(8);
  const vec3 chest = rig_->transform().position() + vec3(0, 0.6f, 0);
  const Camera* cam = Camera::Main(scene());
  ASSERT_NE(cam, nullptr);
  // The building really is in the way: the line from the eye to the chest passes through it.
  const vec3 eye = cam->object().transform().position();
  const auto* box = wall->GetComponent<BoxCollider>();
  const vec3 lo = wall->transform().position() + box->center - box->size / 2.0f;
  const vec3 hi = lo + box->size;
  bool through = false;
  for (float t = 0.0f; t < 0.97f; t += 0.002f) {
    const vec3 p = eye + (chest - eye) * t;
    through = through || (glm::all(glm::greaterThan(p, lo)) && glm::all(glm::lessThan(p, hi)));
  }
  ASSERT_TRUE(through);
  EXPECT_GT(see->fade, 0.99f);
  const FrameImage f = Shoot();
  EXPECT_GT(Share(f, ScreenOf(chest), 2, Cyan), 0.3f) << "the keeper's shirt through the walls";

  // Out in the open square, the building is drawn solid again.
  PlaceRig({0, 0, 0});
  Frames(15);
  EXPECT_EQ(see->fade, 0.0f);
}

TEST_F(MissionViewTest, AnOffScreenBombGetsABadgeWithItsCountAtTheRightEdge) {
  PlaceRig({0, 0, -10});
  Frames(2);
  // One bomb, out far to the right of the view.
  ASSERT_FALSE(All("Bomb").empty());
  Object& bomb = OnlyBomb();
  bomb.transform().setPosition(rig_->transform().position() + vec3(90, -0.9f, 4));
  Frames(2);
  const FrameImage f = Shoot();
  const Camera* cam = Camera::Main(scene());
  const vec3 eye = cam->object().transform().position();
  const vec3 at = bomb.transform().position() + vec3(0, bomb.GetComponent<KeepInSight>()->height, 0);
  const auto place = PlaceBadge(at, front_->renderer().lastViewProjection(), eye, glm::vec2(f.width, f.height));
  ASSERT_TRUE(place) << "the bomb lies off the screen";
  EXPECT_GT(place->centre.x, f.width - 3.0f * place->radius) << "at the right edge";
  EXPECT_GT(place->pointing.x, 0.9f);
  // The red disc, with the white count on it.
  auto red = [](vec3 p) { return p.r > 0.7f && p.g < 0.35f && p.b < 0.35f; };
  auto white = [](vec3 p) { return glm::all(glm::greaterThan(p, vec3(0.9f))); };
  EXPECT_GT(Share(f, place->centre + glm::vec2(0, -0.8f * place->radius), 2, red), 0.8f);
  EXPECT_GT(Share(f, place->centre, int(place->radius * 0.4f), white), 0.1f);
  // Brought into the view, it has none.
  bomb.transform().setPosition(rig_->transform().position() + vec3(4, -0.9f, 6));
  Frames(1);
  EXPECT_FALSE(PlaceBadge(bomb.transform().position(), front_->renderer().lastViewProjection(), eye,
                          glm::vec2(f.width, f.height)));
}

TEST_F(MissionViewTest, AFallenCitizenInTheMissionShowsItsMarker) {
  PlaceRig({0, 0, -10});
  Frames(40);  // the crowd comes out
  Object* citizen = nullptr;
  scene().ForEachObject([&](Object& o) {
    // One of the crowd (not the target display, a copy that stands in front of the camera).
    if (!citizen && o.activeInHierarchy() && o.CompareTag("Citizen") && !o.parent() && o.GetComponent<NavAgent>())
      citizen = &o;
  });
  ASSERT_NE(citizen, nullptr);
  citizen->transform().setPosition(rig_->transform().position() + vec3(5, -0.9f, 6));
  citizen->setTag("Die_Citizen");
  Frames(3);
  Object* marker = nullptr;
  for (const auto& c : citizen->children()) {
    if (c->name() == "FallenMarker") marker = c.get();
  }
  ASSERT_NE(marker, nullptr);
  EXPECT_TRUE(marker->activeInHierarchy()) << "its own marker, not its template's";
  const FrameImage f = Shoot();
  auto red = [](vec3 p) { return p.r > 0.7f && p.g < 0.35f && p.b < 0.4f; };
  EXPECT_GT(Share(f, ScreenOf(marker->transform().position() + vec3(0, 0.1f, 0)), 2, red), 0.4f);
  // Revived, the marker goes.
  citizen->setTag("Citizen");
  Frames(1);
  EXPECT_FALSE(marker->activeInHierarchy());
}

TEST_F(MissionViewTest, WithTheStickHeldTheViewMovesEvenlyFromFrameToFrame) {
  // Northwards across the open square in the middle of town, at a steady speed.
  PlaceRig({0, 0, -30});
  Object* stick = scene().Find("Joystick");
  ASSERT_NE(stick, nullptr);
  const auto* rt = stick->GetComponent<RectTransform>();
  const auto thumb = rt->LocalPointToScreenPoint({0.0f, 0.25f * rt->size().y});
  ASSERT_TRUE(thumb);
  engine_->input().PointerDown(kStickPointer, *thumb);
  engine_->input().PointerDownOn(kStickPointer, *stick);
  Frames(100);  // up to speed
  // Far ahead, so that coming nearer changes its pace on the screen little.
  const vec3 landmark = rig_->transform().position() + vec3(6, 0, 28);
  std::vector<glm::vec2> seen;
  for (int i = 0; i <= 40; ++i) {
    Frames(1);
    seen.push_back(ScreenOf(landmark));
  }
  float least = 1e9f, most = 0.0f;
  for (size_t i = 1; i < seen.size(); ++i) {
    const float step = glm::length(seen[i] - seen[i - 1]);
    least = std::min(least, step);
    most = std::max(most, step);
  }
  ASSERT_GT(least, 0.5f) << "the view moves";
  EXPECT_LE(most, 1.2f * least) << "steps from " << least << " to " << most << " pixels";
}

// Where a control shows on the screen: a widget's rectangle, or a turn button's box before the
// camera as the last frame drew it.
Rect ScreenBox(const glm::mat4& viewProjection, const Object& o, vec3 centre, vec3 size, glm::vec2 screen) {
  glm::vec2 lo(1e9f), hi(-1e9f);
  for (int i = 0; i < 8; ++i) {
    const vec3 corner = centre + size * (vec3(i & 1, (i >> 1) & 1, (i >> 2) & 1) - 0.5f);
    const glm::vec4 clip = viewProjection * o.transform().localToWorld() * glm::vec4(corner, 1.0f);
    const glm::vec2 at = (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * screen;
    lo = glm::min(lo, at);
    hi = glm::max(hi, at);
  }
  return Rect{lo, hi - lo};
}

TEST_F(MissionViewTest, BadgesKeepOffTheTurnAndItemButtons) {
  PlaceRig({0, 0, -10});
  Frames(2);
  ASSERT_FALSE(All("Bomb").empty());
  Object& bomb = OnlyBomb();
  // Items in hand, so both item buttons show.
  for (const char* name : {"SpeedUpItem", "GoDogItem"}) {
    ASSERT_EQ(All(name).size(), 1u) << name;
    All(name)[0]->SetActive(true);
  }
  const glm::vec2 screen(front_->drawableSize());
  int wouldCover = 0, drawn = 0;
  // A bomb on a ring round the rig, a step at a time: its badge goes round the screen's edges.
  // (Last in the suite: the frames it runs would change what the crowd does in later tests.)
  for (int degrees = 0; degrees < 360; degrees += 8) {
    const float a = glm::radians(float(degrees));
    bomb.transform().setPosition(rig_->transform().position() + vec3(std::sin(a) * 70.0f, -0.9f, std::cos(a) * 70.0f));
    // Drawn without running the game, so the suite's later scenes come out as before.
    front_->renderer().Draw(scene(), front_->drawableSize());
    const glm::mat4& vp = front_->renderer().lastViewProjection();
    std::vector<std::pair<const char*, Rect>> controls;
    for (const char* name : {"SpeedUpItem", "GoDogItem"}) {
      Object* item = scene().Find(name);
      ASSERT_NE(item, nullptr) << name;
      controls.emplace_back(name, item->GetComponent<RectTransform>()->screenRect());
    }
    for (const char* name : {"LeftTurnBtn", "RightTurnBtn"}) {
      Object* button = scene().Find(name);
      ASSERT_NE(button, nullptr) << name;
      const auto* box = button->GetComponent<BoxCollider>();
      controls.emplace_back(name, ScreenBox(vp, *button, box->center, box->size, screen));
    }
    const Camera* cam = Camera::Main(scene());
    const vec3 at = bomb.transform().position() + vec3(0, bomb.GetComponent<KeepInSight>()->height, 0);
    if (const auto raw = PlaceBadge(at, vp, cam->object().transform().position(), screen)) {
      for (const auto& [name, area] : controls) wouldCover += BadgeTouches(*raw, area, 0.0f);
    }
    for (const BadgePlace& badge : front_->renderer().lastBadges()) {
      ++drawn;
      for (const auto& [name, area] : controls) {
        EXPECT_FALSE(BadgeTouches(badge, area, 0.0f)) << "a badge on " << name << " with the bomb at " << degrees << " degrees";
      }
    }
  }
  EXPECT_GT(drawn, 20) << "the bomb was off the screen for much of the ring";
  EXPECT_GT(wouldCover, 0) << "some of the ring's badges would have landed on a control";
}

}  // namespace
