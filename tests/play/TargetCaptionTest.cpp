// The "Find this citizen!" caption: up while marked citizens are left to find and a display is
// named, down once the count is 0 even though the last display's name stays in the shared state.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "play/TargetCaption.h"
#include "state/DataCenter.h"
#include "support/Harness.h"

namespace {

TEST(TargetCaptionTest, ShowsOnlyWhileThereIsACitizenToFind) {
  struct Case {
    int count;
    const char* name;
    bool shown;
    const char* meaning;
  } cases[] = {
      {2, "CitizenBaker(Clone)", true, "a display turns in front of the camera"},
      {1, "CitizenBaker(Clone)", true, "the last one to find"},
      {0, "CitizenBaker(Clone)", false, "the last one found: the name stays, the caption goes"},
      {0, "", false, "a mission with no citizens to find"},
      {3, "", false, "no display built"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.meaning);
    DataCenter = SharedState{};
    DataCenter.FindCitizenCount = c.count;
    DataCenter.FindCitizenName = c.name;
    testing_support::Harness h;
    engine::Object* caption = nullptr;
    h.Load([&](engine::Scene& s) {
      caption = &s.CreateObject("FindCaption");
      caption->SetActive(!c.shown);  // starts the other way round
      s.CreateObject("Hud").AddComponent<TargetCaption>().Caption = caption;
    });
    h.Frames(2);
    EXPECT_EQ(caption->activeSelf(), c.shown);
    EXPECT_EQ(DataCenter.FindCitizenName, c.name) << "the caption writes no name";
  }
  DataCenter = SharedState{};
}

}  // namespace
