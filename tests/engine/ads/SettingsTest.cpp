// The settings file that holds the ad identifiers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/app/Settings.h"

namespace {

namespace fs = std::filesystem;

fs::path Write(const std::string& name, const std::string& text) {
  const fs::path p = fs::path(::testing::TempDir()) / name;
  std::ofstream(p, std::ios::binary) << text;
  return p;
}

TEST(SettingsTest, MissingFileGivesTheDefaults) {
  engine::Settings s;
  s.gameId = "99";
  std::string error;
  EXPECT_TRUE(engine::LoadSettings(fs::path(::testing::TempDir()) / "no-such.ini", &s, &error));
  EXPECT_EQ(s.gameId, "1234567");
  EXPECT_EQ(s.testDeviceId, "0123456789ABCDEF");
}

TEST(SettingsTest, ValuesAreReadAroundCommentsBlanksAndWindowsLineEnds) {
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
    EXPECT_EQ(error.rfind(p.string() + ":3: ", 0), 0u) << error;
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    EXPECT_EQ(s.gameId, "untouched") << "a failed load changes nothing";
  }
}

TEST(SettingsTest, ShippedFileHoldsTheDefaultsAndIsFoundFirstThroughTheEnvironment) {
  const char* source = std::getenv("DOGWATCH_SOURCE");
  ASSERT_NE(source, nullptr);
  const fs::path shipped = fs::path(source) / "settings" / "dogwatch.ini";
  engine::Settings s;
  s.gameId = "";
  std::string error;
  ASSERT_TRUE(engine::LoadSettings(shipped, &s, &error)) << error;
  const engine::Settings defaults;
  EXPECT_EQ(s.gameId, defaults.gameId);
  EXPECT_EQ(s.bannerUnitId, defaults.bannerUnitId);
  EXPECT_EQ(s.interstitialUnitId, defaults.interstitialUnitId);
  EXPECT_EQ(s.testDeviceId, defaults.testDeviceId);

  setenv("DOGWATCH_SETTINGS", shipped.c_str(), 1);
  const std::vector<fs::path> candidates = engine::SettingsCandidates();
  unsetenv("DOGWATCH_SETTINGS");
  ASSERT_FALSE(candidates.empty());
  EXPECT_EQ(candidates[0], shipped);
  EXPECT_EQ(engine::DefaultSettingsPath({"/no/such/dogwatch.ini", shipped}), shipped);
  EXPECT_TRUE(engine::DefaultSettingsPath({"/no/such/dogwatch.ini"}).empty());
}

}  // namespace
