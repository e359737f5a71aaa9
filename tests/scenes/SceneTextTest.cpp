// Every line of text the game's screens show reads on a phone: at 1280x720 the capitals of each
// label stand at least 18 px tall, measured with the game's own font.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/RecordingAudio.h"
#include "engine/core/Object.h"
#include "engine/log/Log.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/FontFace.h"
#include "engine/render/FontLocator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextMesh.h"
#include "menu/SceneNames.h"
#include "scenes/Scenes.h"
#include "state/DataCenter.h"
#include "support/Harness.h"

namespace {

constexpr float kSmallestCapital = 18.0f;  // pixels at 1280x720

class SceneTextTest : public ::testing::TestWithParam<std::string_view> {
 protected:
  static void SetUpTestSuite() {
    auto path = engine::FindFont(engine::FontSearch::FromEnvironment(), false, nullptr);
    if (path) face_ = engine::FontFace::Load(*path, nullptr).release();
  }
  static void TearDownTestSuite() {
    delete face_;
    face_ = nullptr;
  }
  // How tall a capital stands in a line `pixels` high. The atlas's box rounds the ink out to whole
  // pixels, up to one more than the ink: that pixel does not count.
  static float CapitalHeight(int pixels) {
    static std::map<int, float> heights;
    auto it = heights.find(pixels);
    if (it != heights.end()) return it->second;
    auto atlas = engine::FontAtlas::Bake(*face_, pixels);
    const float h = atlas ? atlas->Find('H').max.y - atlas->Find('H').min.y - 1.0f : 0.0f;
    return heights[pixels] = h;
  }
  static inline engine::FontFace* face_ = nullptr;
};

TEST_P(SceneTextTest, NoLineOfTextIsSmallerThanAPhoneReads) {
  if (!face_) GTEST_SKIP() << "no TrueType font on this machine (install fonts-dejavu-core)";
  engine::SetLogToStderr(false);
  DataCenter = SharedState{};
  testing_support::Harness h;
  h.engine.Provide<engine::AudioDevice>(std::make_unique<engine::RecordingAudio>());
  h.engine.setScreenSize({1280, 720});
  scenes::RegisterAll(h.engine);
  h.engine.scenes().LoadNow(std::string(GetParam()));
  int labels = 0;
  // Inactive widgets too: pop-ups, notices and hints wait hidden.
  h.scene().ForEachObject([&](engine::Object& o) {
    const engine::RectTransform* rt = o.GetComponent<engine::RectTransform>();
    const engine::Canvas* canvas = rt ? rt->canvas() : nullptr;
    if (!canvas || !canvas->overlay()) return;
    for (const engine::Label* label : o.GetComponents<engine::Label>()) {
      if (dynamic_cast<const engine::TextMesh*>(label)) continue;
      ++labels;
      const int pixels = static_cast<int>(label->fontSize * canvas->scaleFactor() + 0.5f);
      EXPECT_GE(CapitalHeight(pixels), kSmallestCapital)
          << o.name() << " (\"" << label->text() << "\") at " << label->fontSize << " units";
    }
  });
  EXPECT_GT(labels, 0);
  DataCenter = SharedState{};
  engine::SetLogToStderr(true);
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, SceneTextTest,
                         ::testing::Values(SceneNames::TrainingRoom, SceneNames::Main, SceneNames::Play,
                                           SceneNames::Result),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
