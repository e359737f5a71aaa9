// Options, and the one clear message for each bad one.
#include <gtest/gtest.h>

#include <vector>

#include "engine/app/CommandLine.h"

namespace {

// Puts a program name in front, as in a real argument list, so the tests give only the options.
// The list is a copy, and it has no closing null pointer, so the parser has to go by the count.
std::optional<engine::Options> Parse(std::vector<const char*> args, std::string* error) {
  args.insert(args.begin(), "dogwatch");
  return engine::ParseCommandLine(static_cast<int>(args.size()), args.data(), error);
}

TEST(CommandLineTest, ReadsEveryOption) {
  std::string error;
  // A lone "-" is taken as the value of --script and not as an option.
  auto o = Parse({"--headless", "--profile", "/tmp/p.db", "--settings", "s.ini", "--seed", "42", "--script", "-",
                  "--platform", "desktop", "--window", "1080x2340", "--fullscreen"},
                 &error);
  ASSERT_TRUE(o) << error;
  EXPECT_TRUE(o->headless);
  EXPECT_EQ(*o->profile, "/tmp/p.db");
  EXPECT_EQ(*o->settings, "s.ini");
  EXPECT_EQ(*o->seed, 42u);
  EXPECT_EQ(*o->script, "-");
  EXPECT_EQ(o->platform, engine::Platform::Desktop);
  EXPECT_EQ(o->width, 1080);
  EXPECT_EQ(o->height, 2340);
  EXPECT_TRUE(o->fullscreen);
}

TEST(CommandLineTest, ValuesMayBeAttachedWithAnEqualsSign) {
  std::string error;
  // Only the first equals sign separates name from value, so the profile path keeps its own. The
  // empty --script= makes the whole parse fail, good options included.
  auto o = Parse({"--profile=/tmp/a=b.db", "--seed=7", "--window=800x600", "--script=", "--version"}, &error);
  EXPECT_FALSE(o) << "an empty attached file name is still no file";
  EXPECT_NE(error.find("--script needs a file"), std::string::npos) << error;
  // The same line without --script= now passes, which pins the refusal above on that one option.
  o = Parse({"--profile=/tmp/a=b.db", "--seed=7", "--window=800x600", "--version"}, &error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(*o->profile, "/tmp/a=b.db");
  EXPECT_EQ(*o->seed, 7u);
  EXPECT_EQ(o->width, 800);
  EXPECT_TRUE(o->version);
  EXPECT_NE(engine::VersionText().find("dogwatch "), std::string::npos);
}

TEST(CommandLineTest, BadOptionsAreRefusedWithAReason) {
  // Each case pairs arguments with a piece the message must contain. They cover missing, malformed
  // and out-of-range values, unknown names, and a value given to a switch that takes none; for
  // --jump=3 the message names the option without its value.
  struct Case {
    std::vector<const char*> args;
    const char* mentions;
  } cases[] = {
      {{"--seed", "-3"}, "--seed"},          {{"--seed", "12x"}, "--seed"},
      {{"--seed"}, "--seed needs"},          {{"--platform", "ios"}, "android or desktop"},
      {{"--window", "1280"}, "--window"},    {{"--window", "0x0"}, "--window"},
      {{"--profile", ""}, "--profile"},      {{"--jump"}, "unknown option '--jump'"},
      {{"--headless=1"}, "--headless takes no value"}, {{"--seed=x"}, "--seed"},
      {{"--jump=3"}, "unknown option '--jump'"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(Parse(c.args, &error)) << c.mentions;
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
  }
}

}  // namespace
