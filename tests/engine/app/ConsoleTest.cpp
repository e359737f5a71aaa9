// The console's answer formats, paths and error lines.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include <sstream>

#include "engine/app/Console.h"
#include "engine/app/ConsoleFormat.h"
#include "engine/app/ExitStatus.h"
#include "engine/log/Log.h"
#include "engine/store/ProfileStore.h"
#include "engine/ui/Label.h"
#include "state/DataCenter.h"
#include "support/Harness.h"

namespace {

class ConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SetLogToStderr(false);
    // DataCenter is global and keeps its values between tests, so it is reset both here and in
    // TearDown.
    DataCenter = SharedState{};
    // Makes the shared fields known by name to this engine, which is what the console's get and
    // set look them up by.
    RegisterDataCenterFields(h.engine.fields());
    // Three bombs of one name, told apart by index. Bomb[i] stands at x = i and its counter reads
    // 20 - i, so Bomb[2]/Counter gives "18". The blasts start inactive.
    h.Load([](engine::Scene& s) {
      for (int i = 0; i < 3; ++i) {
        engine::Object& bomb = s.CreateObject("Bomb");
        bomb.setTag("Bomb");
        bomb.transform().setPosition({float(i), 0.5f, -2});
        s.CreateObject("Counter", &bomb).AddComponent<engine::Label>(std::to_string(20 - i));
        s.CreateObject("Blast", &bomb).SetActive(false);
      }
    });
  }
  void TearDown() override { DataCenter = SharedState{}; }

  std::string Run(const std::string& script) {
    std::ostringstream out;
    {
      engine::Console console(h.engine, [this] { h.Frames(1); }, out);
      std::istringstream in(script);
      console.RunScript(in);
      // Read while the console still exists. Each Run overwrites it, so it tells only of the
      // latest script.
      failed = console.hadErrors();
    }
    return out.str();
  }
  testing_support::Harness h;
  bool failed = false;
};

TEST_F(ConsoleTest, AnswersQueriesOnOneLineEach) {
  DataCenter.ChoiceLevel = "Easy";
  const std::string out = Run(
      "# a comment line\n"
      "scene\n"
      "find tag Bomb\n"
      "text Bomb[2]/Counter   # the third bomb's counter\n"
      "active Bomb[1]/Blast\n"
      "tag Bomb\n"
      "pos Bomb[1]\n"
      "get MoveSpeed\n"
      "get PlusTime\n"
      "get MoveVector\n"
      "get ChoiceLevel\n"
      "get Result\n"
      "get isPointOn\n"
      "get TimeScale\n");
  // A name without an index means the first match, as for "tag Bomb". Unset references print a
  // bare none, while text is quoted.
  EXPECT_EQ(out,
            "scene Test\n"
            "find Bomb[0]\nfind Bomb[1]\nfind Bomb[2]\nfind end\n"
            "text Bomb[2]/Counter \"18\"\n"
            "active Bomb[1]/Blast 0\n"
            "tag Bomb \"Bomb\"\n"
            "pos Bomb[1] 1 0.5 -2\n"
            "get MoveSpeed 200\n"
            "get PlusTime 2\n"
            "get MoveVector 0 0 0\n"
            "get ChoiceLevel \"Easy\"\n"
            "get Result none\n"
            "get isPointOn false\n"
            "get TimeScale 1\n");
  EXPECT_FALSE(failed);
}

TEST_F(ConsoleTest, SetWritesFieldsAndFloatsReadBackInTheShortestForm) {
  // A set that works answers nothing, so only the gets show up. A bare none clears AdsKnow, and
  // reading it back gives none without quotes, unlike a text value.
  const std::string out = Run(
      "set MoveSpeed 0.1\nget MoveSpeed\n"
      "set ShakeTime 2.5\nget ShakeTime\n"
      "set FindCitizenName \"Citizen_A(Clone)\"\nget FindCitizenName\n"
      "set AdsKnow GoDog\nget AdsKnow\nset AdsKnow none\nget AdsKnow\n"
      "set BombBurstPos 1 -2 3.25\nget BombBurstPos\n"
      "set DogTarget Bomb[1]\nget DogTarget\n"
      "set TimeScale 0\nget TimeScale\n");
  EXPECT_EQ(out,
            "get MoveSpeed 0.1\nget ShakeTime 2.5\nget FindCitizenName \"Citizen_A(Clone)\"\n"
            "get AdsKnow \"GoDog\"\nget AdsKnow none\nget BombBurstPos 1 -2 3.25\n"
            "get DogTarget Bomb[1]\nget TimeScale 0\n");
  // The printed name alone could hide a wrong pick, so the object itself is compared with the
  // second root.
  EXPECT_EQ(DataCenter.DogTarget.get(), h.scene().roots()[1].get());
}

TEST_F(ConsoleTest, StringsAreQuotedWithEscapes) {
  DataCenter.FindCitizenName = "say \"hi\"\nback\\slash";
  // The C++ literal adds a layer of escapes. On screen the answer is one line, with the newline
  // shown as a backslash and an n.
  EXPECT_EQ(Run("get FindCitizenName\n"), "get FindCitizenName \"say \\\"hi\\\"\\nback\\\\slash\"\n");
}

TEST_F(ConsoleTest, BadLinesAnswerAnErrorWithTheirLineAndTheRunGoesOn) {
  const std::string out = Run(
      "frames two\n"
      "text Bomb[7]/Counter\n"
      "text Bomb/Fuse\n"
      "get NoSuchField\n"
      "set SuccesPoint 1.5\n"
      "dance\n"
      "text Bomb\n"
      "pref Gold = lots\n"
      "get SuccesPoint\n");
  // Eight faulty lines give eight numbered errors and the ninth still runs. Its 0 also shows that
  // the refused 1.5 was not cut down to 1 and stored.
  EXPECT_EQ(out,
            "error 1: malformed frame count 'two'\n"
            "error 2: no object 'Bomb[7]'\n"
            "error 3: no child 'Fuse' under 'Bomb'\n"
            "error 4: unknown field 'NoSuchField'\n"
            "error 5: malformed integer '1.5'\n"
            "error 6: unknown command 'dance'\n"
            "error 7: 'Bomb' has no text\n"
            "error 8: malformed integer 'lots' (quote a text value)\n"
            "get SuccesPoint 0\n");
  EXPECT_TRUE(failed);
}

TEST_F(ConsoleTest, PrefReadsAndWritesTheStoreByType) {
  // Quotes decide the type: 950 is stored as an integer and "No" as text. An unquoted word that is
  // no integer is refused, as the test above shows.
  const std::string out = Run(
      "pref Point\npref Point = 950\npref Point\n"
      "pref FirstCheck = \"No\"\npref FirstCheck\n");
  EXPECT_EQ(out, "pref Point missing\npref Point 950\npref FirstCheck \"No\"\n");
  // Reads the store directly; the fallback 0 would come back if the value were missing.
  EXPECT_EQ(h.engine.store().GetInt("Point", 0), 950);
}

TEST_F(ConsoleTest, WaitRunsFramesOfUnscaledTimeAndLogLinesAppearQuoted) {
  struct Ticker : engine::BehaviourOf<Ticker> {
    // Ticks fall at 0.5 s and 1.0 s. The next is due at 1.5 s, so a wait of 1.1 s logs two.
    void Start() override { InvokeRepeating("Tick", 0.5f, 0.5f, [] { engine::DebugLog("tick"); }); }
  };
  h.scene().CreateObject("Ticker").AddComponent<Ticker>();
  const long before = h.engine.time().frameCount();
  EXPECT_EQ(Run("wait 1.1\n"), "log \"tick\"\nlog \"tick\"\n");
  // 1.1 s at 0.025 s a frame are 44 frames.
  EXPECT_EQ(h.engine.time().frameCount() - before, 44);
}

// Every byte a name or an echoed word may hold comes out as printable text on one line, and
// quoted values read back as they were written.
TEST_F(ConsoleTest, ControlCharactersAreEscapedInEveryAnswer) {
  // The length is given because the name holds a zero byte, where a plain literal would end.
  h.scene().CreateObject(std::string("Tab\tNul\0", 8));
  // The order matters: the third case reads the value that the second one wrote. The tab in the
  // object name comes out as \x09, while a newline in a quoted value comes out as \n.
  const struct Case {
    std::string line;
    std::string answer;
  } cases[] = {
      {std::string("dan\0ce\x1b", 7), "error 1: unknown command 'dan\\x00ce\\x1b'\n"},
      {"set FindCitizenName \"a\\x00b\\x7f\\n\"", ""},
      {"get FindCitizenName", "get FindCitizenName \"a\\x00b\\x7f\\n\"\n"},
      {"find name Nul", "find Tab\\x09Nul\\x00[0]\nfind end\n"},
      {"get \"x\\x1", "error 1: unterminated quote or bad escape\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(Run(c.line + "\n"), c.answer);
  }
  // Checks the stored bytes themselves, since matching mistakes in writing and reading could
  // cancel out in the printed answer.
  EXPECT_EQ(DataCenter.FindCitizenName, std::string("a\0b\x7f\n", 5));
}

TEST_F(ConsoleTest, AByteOrderMarkOpensOnlyTheFirstLine) {
  EXPECT_EQ(Run("\xEF\xBB\xBFscene\nscene\n"), "scene Test\nscene Test\n");
  EXPECT_FALSE(failed);
  // Later in the script the mark is part of the word, so the command is unknown. Its bytes are
  // echoed unchanged, not as \x escapes.
  EXPECT_EQ(Run("scene\n\xEF\xBB\xBFscene\n"), "scene Test\nerror 2: unknown command '\xEF\xBB\xBFscene'\n");
}

// The game quitting mid-script (the back key on the menu) leaves the rest unrun: the console says
// at which line, unless nothing but blank lines and comments was left.
TEST(ConsoleQuitTest, AQuitWithCommandsLeftIsAnsweredWithItsLine) {
  struct Quitter : engine::BehaviourOf<Quitter> {
    // Quits in the first frame that runs, so the script is stopped by its first frames command.
    void Update() override { engine().Quit(); }
  };
  const struct Case {
    const char* script;
    const char* answers;
    bool early;
  } cases[] = {
      {"scene\nframes 1\nscene\nframes 2\n", "scene Test\nquit 2\n", true},
      {"frames 1\n\n   # only a note\n", "", false},
      {"scene\nframes 1\n", "scene Test\n", false},
  };
  engine::SetLogToStderr(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    // A new engine for each case, because the previous one has been told to quit.
    testing_support::Harness h;
    h.Load([](engine::Scene& s) { s.CreateObject("Quitter").AddComponent<Quitter>(); });
    std::ostringstream out;
    {
      engine::Console console(h.engine, [&] { h.Frames(1); }, out);
      std::istringstream in(c.script);
      console.RunScript(in);
      EXPECT_EQ(console.quitEarly(), c.early);
    }
    EXPECT_EQ(out.str(), c.answers);
  }
}

TEST(ExitStatusTest, TheMostSeriousOutcomeIsTold) {
  using engine::RunOutcome;
  // The status numbers do not follow the order of weight. From heaviest to lightest they are 2
  // refused, 3 write failed, 4 quit early, 1 failed line; each case adds a heavier outcome to the
  // ones before.
  const struct Case {
    RunOutcome outcome;
    int status;
  } cases[] = {
      {{}, 0},
      {{.lineFailed = true}, 1},
      {{.quitEarly = true, .lineFailed = true}, 4},
      {{.writeFailed = true, .quitEarly = true, .lineFailed = true}, 3},
      {{.refused = true, .writeFailed = true, .quitEarly = true, .lineFailed = true}, 2},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::ExitStatus(c.outcome), c.status);
}

TEST(ConsoleFormatTest, FloatsPrintInTheShortestFormThatReadsBack) {
  using engine::console::FormatFloat;
  EXPECT_EQ(FormatFloat(200.0f), "200");
  EXPECT_EQ(FormatFloat(2.5f), "2.5");
  EXPECT_EQ(FormatFloat(0.1f), "0.1");
  // Negative zero loses its sign, so a script never has to tell "-0" from "0".
  EXPECT_EQ(FormatFloat(-0.0f), "0");
  EXPECT_EQ(FormatFloat(359.8f), "359.8");
}

// The browser edition's standard library has no floats in to_chars/from_chars; its fallback must
// print and read exactly what the desktop does, or the console's answers would differ.
TEST(ConsoleFormatTest, TheFallbackFormatsAndParsesAsCharconvDoes) {
  using engine::console::ShortestFloat;
  using engine::console::StrictStrtof;
  // Includes the extremes: 1e-45f becomes the smallest positive float and 3.4028235e38f is the
  // largest finite one.
  std::vector<float> values = {1.0f, 0.1f, 2.5f, 359.8f, 1e10f, 1.5e-7f, 123456790.0f, 0.000123f, 1e-45f,
                               3.4028235e38f, 100.0f, 1234567.0f, 12345678.0f, 0.3333333f, 60.0f, 0.05f};
  // The fixed seed gives the same values on each run, so a failure can be repeated.
  std::mt19937 random(7);
  for (int i = 0; i < 5000; ++i) {
    const uint32_t bits = random();
    float f;
    // Random bits taken as a float reach exponents of all sizes, which an even spread over a range
    // would hardly do. Infinities, NaNs and zeros are skipped.
    std::memcpy(&f, &bits, sizeof f);
    if (std::isfinite(f) && f != 0.0f) values.push_back(f);
  }
  std::uniform_real_distribution<float> game(-2000.0f, 2000.0f);
  for (int i = 0; i < 5000; ++i) values.push_back(game(random));
  for (float v : values) {
    for (float f : {v, -v}) {
      char buf[64];
      auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
      // to_chars without a precision writes the shortest text that reads back to the same float.
      // It adds no terminator, so the string is cut at end.
      ASSERT_EQ(ShortestFloat(f), std::string(buf, end));
    }
  }
  for (std::string_view token : {"1", "-2.5", "1e3", ".5", "5.", "1e", "e1", " 1", "1 ", "+1", "0x10", "1e-50",
                                 "abc", "", "-", "3.4028235e38", "7e-46", "1.5e+07"}) {
    float want = 0;
    auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), want);
    // from_chars may stop early and still succeed: for "1e" it reads 1 and leaves the e. A token
    // counts as valid only if it was used up to its last character.
    const bool ok = !token.empty() && ec == std::errc() && end == token.data() + token.size();
    const std::optional<float> got = StrictStrtof(token);
    EXPECT_EQ(got.has_value(), ok) << '"' << token << '"';
    // Values are compared only when both accepted the token; otherwise there is no number to
    // compare.
    if (got && ok) {
      EXPECT_EQ(*got, want) << '"' << token << '"';
    }
  }
}

}  // namespace
