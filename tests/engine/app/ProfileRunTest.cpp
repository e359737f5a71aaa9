// Whole runs of the program in-process around the profile: a profile another game holds, a disk
// that fills up after the start, and the exit status when several of those meet a failed line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/store/ProfileStore.h"
#include "scenes/Scenes.h"
#include "state/DataCenter.h"
#include "tests/engine/store/FaultyDisk.h"
#include "tests/engine/store/StoreTestSupport.h"

namespace {

namespace fs = std::filesystem;

struct GameRun {
  int status = -1;
  std::string out, err;
};

// Runs the game headless on `profile` with `script` on the menu. `fillDisk` fills the disk once
// the store is open, before the first scene starts.
GameRun RunGame(const fs::path& profile, const std::string& script, store_test::FaultyDisk* fillDisk) {
  store_test::TempDir scratch;
  const fs::path scriptFile = scratch / "run.script";
  store_test::WriteFile(scriptFile, script);
  DataCenter = SharedState{};
  engine::GameSetup game;
  game.registerGame = [fillDisk](engine::Engine& engine) {
    RegisterDataCenterFields(engine.fields());
    scenes::RegisterAll(engine);
    if (fillDisk) fillDisk->full = true;
  };
  game.firstScene = "Main";
  const std::string profileArg = profile.string(), scriptArg = scriptFile.string();
  const char* argv[] = {"dogwatch", "--headless", "--profile", profileArg.c_str(), "--seed", "4",
                        "--script", scriptArg.c_str()};
  std::ostringstream out, err;
  std::streambuf* oldOut = std::cout.rdbuf(out.rdbuf());
  std::streambuf* oldErr = std::cerr.rdbuf(err.rdbuf());
  GameRun run;
  run.status = engine::RunApp(static_cast<int>(std::size(argv)), argv, game);
  std::cout.rdbuf(oldOut);
  std::cerr.rdbuf(oldErr);
  engine::SetLogToStderr(true);
  if (fillDisk) fillDisk->full = false;
  DataCenter = SharedState{};
  run.out = out.str();
  run.err = err.str();
  return run;
}

TEST(ProfileRun, AFailedWriteIsShownKeptAndEndsTheRunWithStatusThree) {
  store_test::TempDir dir;
  const fs::path profile = dir / "profile.db";
  store_test::FaultyDisk disk;
  // The menu's first start writes the new player's values onto a full disk.
  const GameRun run = RunGame(profile,
                          "frames 2\n"
                          "active SaveNotice\n"
                          "pref SpeedUp\n"
                          "pref FirstCheck\n",
                          &disk);
  EXPECT_EQ(run.status, 3) << run.err;
  EXPECT_NE(run.out.find("active SaveNotice 1\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("pref SpeedUp 10\n"), std::string::npos) << run.out;  // kept for the session
  EXPECT_NE(run.out.find("pref FirstCheck \"No\"\n"), std::string::npos) << run.out;
  EXPECT_NE(run.err.find("did not store \"SpeedUp\", \"GoDog\", \"Gold\", \"FirstCheck\", \"ChoiceDog\""),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("full"), std::string::npos) << run.err;

  std::string error;
  auto store = engine::ProfileStore::Open(profile, &error);
  ASSERT_NE(store, nullptr) << error;
  EXPECT_EQ(store->KindOf("FirstCheck"), engine::ProfileStore::Kind::Missing);  // none of the five landed
  EXPECT_EQ(store->KindOf("SpeedUp"), engine::ProfileStore::Kind::Missing);
}

TEST(ProfileRun, TheNoticeTellsWhyAndGoesAfterAWhile) {
  store_test::TempDir dir;
  store_test::FaultyDisk disk;
  const GameRun run = RunGame(dir / "profile.db",
                          "frames 2\n"
                          "text SaveNoticeText\n"
                          "wait 7\n"
                          "active SaveNotice\n",
                          &disk);
  EXPECT_NE(run.out.find("text SaveNoticeText \"Your progress could not be saved (database or disk is full)"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("active SaveNotice 0\n"), std::string::npos) << run.out;
}

TEST(ProfileRun, ExitStatusTakesTheGravestReason) {
  struct Case {
    const char* name;
    bool heldByAnotherGame;
    bool diskFull;
    bool badLine;
    int status;
  };
  const Case cases[] = {
      {"nothing wrong", false, false, false, 0},
      {"a failed line", false, false, true, 1},
      {"a failed write", false, true, false, 3},
      {"a failed write and a failed line", false, true, true, 3},
      {"a profile in use, with a failed line", true, false, true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store_test::TempDir dir;
    const fs::path profile = dir / "profile.db";
    std::unique_ptr<engine::ProfileStore> other;
    if (c.heldByAnotherGame) other = engine::ProfileStore::Open(profile, nullptr);
    store_test::FaultyDisk disk;
    const GameRun run = RunGame(profile, std::string("frames 1\n") + (c.badLine ? "text NoSuchObject\n" : ""),
                            c.diskFull ? &disk : nullptr);
    EXPECT_EQ(run.status, c.status) << run.err;
    if (c.heldByAnotherGame) {
      // The message names the profile and the game that has it (here: this very process).
      EXPECT_NE(run.err.find(profile.string()), std::string::npos) << run.err;
      EXPECT_NE(run.err.find("process " + std::to_string(getpid())), std::string::npos) << run.err;
      EXPECT_TRUE(run.out.empty()) << run.out;
    }
  }
}

}  // namespace
