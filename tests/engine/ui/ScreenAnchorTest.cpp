// An object riding with the camera shows, on every screen shape from 4:3 to 20:9, where the
// overlay's widgets expect it: the same canvas units from its corner as on the 1280x720 reference.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScreenAnchor.h"
#include "support/Harness.h"

namespace {

TEST(ScreenAnchorTest, ShowsAtItsCornerOffsetOnEveryScreenShape) {
  const glm::vec2 offset{109.2f, 215.2f};
  const glm::vec2 screens[] = {{1280, 720}, {1024, 768}, {1560, 720}, {1600, 720}, {2560, 1440}, {720, 1280}};
  for (glm::vec2 screen : screens) {
    SCOPED_TRACE(std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y)));
    testing_support::Harness h;
    h.engine.setScreenSize(screen);
    engine::Camera* camera = nullptr;
    engine::Object* anchored = nullptr;
    h.Load([&](engine::Scene& s) {
      engine::Object& cam = s.CreateObject("Camera");
      cam.transform().setPosition({3, 20, -35});
      cam.transform().setEulerAngles({30, 40, 0});
      camera = &cam.AddComponent<engine::Camera>();
      anchored = &s.CreateObject("FindCitizenPos", &cam);
      anchored->AddComponent<engine::ScreenAnchor>(glm::vec2(1, 1), offset, 4.0f);
    });
    h.Frames(1);
    const auto at = camera->WorldToScreenPoint(anchored->transform().position(), screen);
    ASSERT_TRUE(at.has_value());
    const float s = engine::Canvas::ScaleFor(screen, {1280, 720});
    EXPECT_NEAR(at->x, screen.x - offset.x * s, 0.5f);
    EXPECT_NEAR(at->y, screen.y - offset.y * s, 0.5f);
    EXPECT_NEAR(glm::dot(anchored->transform().position() - camera->object().transform().position(),
                         camera->object().transform().forward()),
                4.0f, 1e-3f)
        << "the depth stays";
  }
  // On the reference screen it stands where the view put it by hand: 2.75 right, 0.75 up.
  const glm::vec3 reference = engine::ScreenAnchor({1, 1}, offset, 4.0f).LocalPosition({1280, 720}, 50.0f);
  EXPECT_NEAR(reference.x, 2.75f, 0.01f);
  EXPECT_NEAR(reference.y, 0.75f, 0.01f);
}

}  // namespace
