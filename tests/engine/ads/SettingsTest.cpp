// The settings file that holds the ad identifiers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/app/Settings.h"

namespace {

namespace fs = std::filesystem;

// Writes a file to the test's temporary folder, replacing one of the same name. Binary mode keeps
// "\r\n" as written on each platform. The unnamed stream closes at the end of its statement, so
// the text is on disk before the path is returned.
fs::path Write(const std::string& name, const std::string& text) {
  const fs::path p = fs::path(::testing::TempDir()) / name;
  std::ofstream(p, std::ios::binary) << text;
  return p;
}

TEST(SettingsTest, MissingFileGivesTheDefaults) {
  engine::Settings s;
  // A value unlike the default shows that a missing file resets the settings and counts as
  // success, rather than leaving the caller's values alone.
  s.gameId = "99";
  std::string error;
  EXPECT_TRUE(engine::LoadSettings(fs::path(::testing::TempDir()) / "no-such.ini", &s, &error));
  EXPECT_EQ(s.gameId, "1234567");
  EXPECT_EQ(s.testDeviceId, "0123456789ABCDEF");
}

TEST(SettingsTest, ValuesAreReadAroundCommentsBlanksAndWindowsLineEnds) {
  // One file mixes a byte order mark, both kinds of line end, a blank line, leading spaces, an
  // equals sign with and without spaces around it, and a comment after a value. None of these may
  // end up in the values read.
  const fs::path p = Write("good.ini",
                           "\xEF\xBB\xBF# ad identifiers\r\n"
                           "\r\n"
                           "  game_id=7654321   # the store build\r\n"
                           "test_device_id = abcdef0123456789\r\n"
                           "banner_unit_id = ca-app-pub-1/2\n"
                           "interstitial_unit_id = ca-app-pub-1/3\n");
  engine::Settings s;
  std::string error;
  ASSERT_TRUE(engine::LoadSettings(p, &s, &error)) << error;
  EXPECT_EQ(s.gameId, "7654321");
  EXPECT_EQ(s.testDeviceId, "abcdef0123456789");
  EXPECT_EQ(s.bannerUnitId, "ca-app-pub-1/2");
  EXPECT_EQ(s.interstitialUnitId, "ca-app-pub-1/3");
}

TEST(SettingsTest, MalformedLineFailsNamingFileAndLine) {
  struct Case {
    const char* line;
    const char* mentions;
  };
  // Each line breaks one rule. The two device identifiers differ in kind: the first has only 15
  // digits, the second has 16 characters but ends in G, which is not hexadecimal.
  const Case cases[] = {
      {"game_id 1234567", "key = value"},
      {"sound = off", "unknown setting 'sound'"},
      {"game_id = 12a4", "game_id"},
      {"game_id =", "game_id"},
      {"test_device_id = 0123456789ABCDE", "16 hexadecimal"},
      {"test_device_id = 0123456789ABCDEG", "16 hexadecimal"},
      {"banner_unit_id = ca app pub", "banner_unit_id"},
      {"= 1234567", "key"},
  };
  for (const Case& c : cases) {
    const fs::path p = Write("bad.ini", std::string("# settings\ngame_id = 1\n") + c.line + "\n");
    engine::Settings s;
    s.gameId = "untouched";
    std::string error;
    EXPECT_FALSE(engine::LoadSettings(p, &s, &error)) << c.line;
    // rfind with position 0 can match only at the start, so the message has to begin with path and
    // line number.
    EXPECT_EQ(error.rfind(p.string() + ":3: ", 0), 0u) << error;
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    EXPECT_EQ(s.gameId, "untouched") << "a failed load changes nothing";
  }
}

TEST(SettingsTest, ShippedFileHoldsTheDefaultsAndIsFoundFirstThroughTheEnvironment) {
  // The test needs this variable from whoever runs it and fails at once without it, since the
  // shipped file cannot be found otherwise.
  const char* source = std::getenv("DOGWATCH_SOURCE");
  ASSERT_NE(source, nullptr);
  const fs::path shipped = fs::path(source) / "settings" / "dogwatch.ini";
  engine::Settings s;
  // Emptied so that a match with the default has to come from the file and not from the freshly
  // made object.
  s.gameId = "";
  std::string error;
  ASSERT_TRUE(engine::LoadSettings(shipped, &s, &error)) << error;
  const engine::Settings defaults;
  EXPECT_EQ(s.gameId, defaults.gameId);
  EXPECT_EQ(s.bannerUnitId, defaults.bannerUnitId);
  EXPECT_EQ(s.interstitialUnitId, defaults.interstitialUnitId);
  EXPECT_EQ(s.testDeviceId, defaults.testDeviceId);

  // Set only while the places are collected, so later tests in this process do not see it. The
  // checks run after it is unset, so the path must have been taken over by then.
  setenv("DOGWATCH_SETTINGS", shipped.c_str(), 1);
  const engine::SettingsPlaces places = engine::SettingsPlacesOf(std::nullopt);
  unsetenv("DOGWATCH_SETTINGS");
  ASSERT_TRUE(places.environment);
  EXPECT_EQ(*places.environment, shipped);
  std::string why;
  const auto chosen = engine::ChooseSettings(places, &why);
  ASSERT_TRUE(chosen) << why;
  EXPECT_EQ(chosen->path, shipped);
}

// Each place present or missing: the first one that has a file wins, and a file named by the
// option or the environment must exist.
TEST(SettingsTest, LookupOrderTakesTheFirstPlaceThatHasAFile) {
  // The files are empty because only their existence matters for the choice.
  const fs::path named = Write("named.ini", ""), env = Write("env.ini", ""), user = Write("user.ini", ""),
                 installed = Write("installed.ini", ""), source = Write("source.ini", "");
  // Even the folder is absent, so this path stands for a place that is known but has no file. An
  // empty path in the table stands for a place that is not known at all.
  const fs::path none = fs::path(::testing::TempDir()) / "no-such-dir" / "dogwatch.ini";
  struct Case {
    const char* name;
    std::optional<fs::path> named, environment;
    fs::path user, installed, sourceTree;
    // The label that ChooseSettings gives the place it took, so a right path found for the wrong
    // reason fails too.
    const char* wantSource;  // nullptr: refused
    fs::path wantPath;
  } cases[] = {
      {"option wins over all", named, env, user, installed, source, "--settings", named},
      {"environment next", std::nullopt, env, user, installed, source, "$DOGWATCH_SETTINGS", env},
      {"then the user's config", std::nullopt, std::nullopt, user, installed, source, "user", user},
      {"then the installed file", std::nullopt, std::nullopt, none, installed, source, "installed", installed},
      {"then the source tree", std::nullopt, std::nullopt, none, none, source, "source tree", source},
      {"no place is unknown", std::nullopt, std::nullopt, {}, {}, {}, "built-in defaults", {}},
      {"nothing anywhere", std::nullopt, std::nullopt, none, none, none, "built-in defaults", {}},
      {"a missing named file is refused", none, env, user, installed, source, nullptr, {}},
      {"a missing environment file is refused", std::nullopt, none, user, installed, source, nullptr, {}},
  };
  for (const Case& c : cases) {
    engine::SettingsPlaces places;
    places.named = c.named;
    places.environment = c.environment;
    places.user = c.user;
    places.installed = c.installed;
    places.sourceTree = c.sourceTree;
    std::string error;
    const auto chosen = engine::ChooseSettings(places, &error);
    if (!c.wantSource) {
      EXPECT_FALSE(chosen) << c.name;
      // A refusal must name the missing path, although usable files exist further down the order:
      // nothing is quietly used in its place.
      EXPECT_NE(error.find(none.string()), std::string::npos) << c.name << ": " << error;
      continue;
    }
    ASSERT_TRUE(chosen) << c.name << ": " << error;
    EXPECT_EQ(chosen->source, c.wantSource) << c.name;
    EXPECT_EQ(chosen->path, c.wantPath) << c.name;
  }
}

}  // namespace
