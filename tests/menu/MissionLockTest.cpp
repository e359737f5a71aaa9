// The menu as built for the player: a mission card whose start button the board switched off
// shows its lock, with the points the mission is worth, in the button's place.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/audio/RecordingAudio.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/store/ProfileStore.h"
#include "engine/ui/Label.h"
#include "menu/MissionLock.h"
#include "menu/SceneNames.h"
#include "scenes/Scenes.h"
#include "state/DataCenter.h"
#include "support/Harness.h"

namespace {

// Any object of the scene by name, hidden ones too.
engine::Object& Named(engine::Scene& s, const std::string& name) {
  engine::Object* found = nullptr;
  s.ForEachObject([&](engine::Object& o) {
    // Keeps the first object of that name and ignores later ones, as the walk goes on over the
    // whole scene.
    if (!found && o.name() == name) found = &o;
  });
  if (!found) {
    std::fprintf(stderr, "no object %s in the menu\n", name.c_str());
    // The function returns a reference, so it has no way to report a missing object to the caller.
    std::abort();
  }
  return *found;
}
std::string Text(engine::Scene& s, const std::string& name) { return Named(s, name).GetComponent<engine::Label>()->text(); }

TEST(MissionLockTest, ALockStandsExactlyWhereTheBoardSwitchedAStartButtonOff) {
  engine::SetLogToStderr(false);
  struct Case {
    int points;
    const char* meaning;
  } cases[] = {{0, "a new player: both missions locked"},
               {60, "M2 opens when it is worth 60 or less"},
               {999, "the last points of Citizen"},
               {1000, "Offical: the board touches no button"}};
  // These totals run across all cases and seeds, which the checks on them below rely on.
  int locked = 0, open = 0;
  for (const Case& c : cases) {
    for (uint32_t seed = 1; seed <= 6; ++seed) {
      SCOPED_TRACE(std::string(c.meaning) + ", seed " + std::to_string(seed));
      DataCenter = SharedState{};
      // A fresh harness for each run starts from a new profile in which only the points are set;
      // DataCenter is global and needs its own reset.
      testing_support::Harness h(seed);
      h.engine.Provide<engine::AudioDevice>(std::make_unique<engine::RecordingAudio>());
      h.engine.store().SetInt("Point", c.points);
      scenes::RegisterAll(h.engine);
      h.engine.scenes().LoadNow(std::string(SceneNames::Main));
      h.Frames(2);
      engine::Scene& s = h.scene();
      for (const std::string m : {"M2", "M3"}) {
        const bool off = !Named(s, m + "StartBtn").activeSelf();
        // The button's state decides what is expected, so the lock is checked in both directions:
        // shown when the button is off, hidden when it is on.
        ASSERT_EQ(Named(s, m + "Lock").activeSelf(), off) << m;
        (off ? locked : open)++;
        if (off) {
          // For a mission worth 97 the caption is "Locked", a line break, then "97 points".
          EXPECT_EQ(Text(s, m + "LockTxt"), "Locked\n" + Text(s, m + "_Su") + " points") << m;
        }
      }
      if (c.points == 0) {
        // Holds because 0 points is the first case, when nothing else has been counted: after seed
        // 3 the total is 2 * 3 = 6.
        EXPECT_EQ(locked, 2 * int(seed)) << "at 0 points nothing but M1 starts";
      }
      if (c.points >= 1000) {
        EXPECT_FALSE(Named(s, "M2Lock").activeSelf() || Named(s, "M3Lock").activeSelf());
      }
    }
  }
  EXPECT_GT(open, 0);
  // Without a figure the caption drops its second line altogether.
  EXPECT_EQ(MissionLock::Caption(""), "Locked") << "a card whose points label is empty";
  DataCenter = SharedState{};
  engine::SetLogToStderr(true);
}

}  // namespace
