// The mission's pop-ups drawn by the real renderer: the dim behind each one darkens every pixel
// of the screen, whatever its shape, and not just the middle 16:9 of it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "engine/app/SdlFrontEnd.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "menu/SceneNames.h"
#include "scenes/Scenes.h"
#include "state/DataCenter.h"
#include "support/HiddenWindow.h"

namespace {
using namespace engine;

class SceneWindowTest : public ::testing::Test {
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
  }
  // The current frame of the running scene as a screen of `size` shows it.
  FrameImage Shoot(glm::ivec2 size) {
    engine_->setScreenSize(glm::vec2(size));
    std::string error;
    auto image = front_->renderer().Capture(*engine_->activeScene(), size, &error);
    EXPECT_TRUE(image) << error;
    return image ? *image : FrameImage{};
  }

  // Any object of the scene by name, hidden ones too.
  static Object* Named(Scene& s, const std::string& name) {
    Object* found = nullptr;
    s.ForEachObject([&](Object& o) {
      if (!found && o.name() == name) found = &o;
    });
    return found;
  }

  static inline Engine* engine_ = nullptr;
  static inline SdlFrontEnd* front_ = nullptr;
  static inline std::string openError_;
};

TEST_F(SceneWindowTest, PopUpDimsCoverTheWholeScreen) {
  engine_->scenes().LoadNow(std::string(SceneNames::Play));
  for (int i = 0; i < 3; ++i) front_->RunFrame();
  Scene& scene = *engine_->activeScene();
  struct Case {
    const char* popUp;
    const char* box;  // the pop-up's own panel, which is not dimmed
  } popUps[] = {{"BackKeyPopUp", "BackBox"}, {"FailPopUp", "FailBox"}};
  const glm::ivec2 screens[] = {{1560, 720}, {1024, 768}};
  for (const Case& c : popUps) {
    Object* popUp = Named(scene, c.popUp);
    Object* box = Named(scene, c.box);
    ASSERT_TRUE(popUp && box) << c.popUp;
    for (glm::ivec2 size : screens) {
      SCOPED_TRACE(std::string(c.popUp) + " at " + std::to_string(size.x) + "x" + std::to_string(size.y));
      popUp->SetActive(false);
      const FrameImage open = Shoot(size);
      popUp->SetActive(true);
      const FrameImage dimmed = Shoot(size);
      popUp->SetActive(false);
      ASSERT_EQ(dimmed.width, size.x);
      ASSERT_EQ(dimmed.height, size.y);
      const Rect panel = box->GetComponent<RectTransform>()->screenRect();
      // Under a dim of 55% black every pixel keeps at most about half its light; the panel's
      // lip under it stays out of the count too.
      int bright = 0, firstX = -1, firstY = -1;
      for (int y = 0; y < size.y; ++y) {
        for (int x = 0; x < size.x; ++x) {
          const glm::vec2 p(x + 0.5f, y + 0.5f);
          if (p.x >= panel.min.x - 2 && p.x <= panel.max().x + 2 && p.y >= panel.min.y - 8 && p.y <= panel.max().y + 2)
            continue;
          const float before = glm::dot(open.At(x, y), glm::vec3(1.0f));
          const float after = glm::dot(dimmed.At(x, y), glm::vec3(1.0f));
          if (after > before * 0.5f + 0.03f) {
            if (bright++ == 0) firstX = x, firstY = y;
          }
        }
      }
      EXPECT_EQ(bright, 0) << "first undimmed pixel at " << firstX << ", " << firstY;
    }
  }
}

}  // namespace
