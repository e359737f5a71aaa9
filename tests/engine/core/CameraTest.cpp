// The main camera: the live one of highest depth, the first in scene order on a tie, whatever
// order the cameras came in and went.
#include <gtest/gtest.h>

#include "engine/core/Camera.h"
#include "support/Harness.h"

namespace {

using testing_support::Harness;

TEST(CameraTest, TheMainCameraIsTheLiveOneOfHighestDepthAndTheFirstInSceneOrderOnATie) {
  Harness h;
  engine::Object *low = nullptr, *high = nullptr, *first = nullptr;
  engine::Camera *lowCam = nullptr, *highCam = nullptr, *tieCam = nullptr;
  h.Load([&](engine::Scene& s) {
    // Added in another order than the scene's: the later root holds the first camera added.
    first = &s.CreateObject("First");
    low = &s.CreateObject("Low");
    lowCam = &low->AddComponent<engine::Camera>();
    high = &s.CreateObject("High", first);
    highCam = &high->AddComponent<engine::Camera>();
    highCam->depth = 5;
  });
  engine::Scene& s = h.scene();
  EXPECT_EQ(engine::Camera::Main(s), highCam);
  high->SetActive(false);
  EXPECT_EQ(engine::Camera::Main(s), lowCam) << "an inactive camera is not the main one";
  high->SetActive(true);
  highCam->depth = 0;
  EXPECT_EQ(engine::Camera::Main(s), highCam) << "a tie: the first in scene order (under the first root)";
  tieCam = &first->AddComponent<engine::Camera>();
  EXPECT_EQ(engine::Camera::Main(s), tieCam) << "a tie: a parent comes before its child";
  // A second camera on one object does not count: its first camera stands for it.
  engine::Camera& second = low->AddComponent<engine::Camera>();
  second.depth = 9;
  EXPECT_EQ(engine::Camera::Main(s), tieCam);
  low->RemoveComponent(*lowCam);
  EXPECT_EQ(engine::Camera::Main(s), &second) << "removed: the next camera on the object counts";
  s.Destroy(*low);
  h.Frames(1);
  EXPECT_EQ(engine::Camera::Main(s), tieCam) << "destroyed with its object";
}

}  // namespace
