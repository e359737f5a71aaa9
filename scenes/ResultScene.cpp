// The result screen, "Result": the outcome in big letters on a green or red plate, the points
// and gold the mission brought, its four totals, the points and grades before and after with
// the next goal, and the way back to the menu. The menu's lawn shows behind the cards.
#include "scenes/ResultScene.h"

#include <array>
#include <string>

#include "engine/core/Camera.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "menu/ButtonManager.h"
#include "result/OutcomeBadge.h"
#include "result/ResultManager.h"
#include "scenes/Figures.h"
#include "scenes/UiBuilder.h"

namespace scenes {
namespace {
using namespace ui;
namespace c = ui::colour;
namespace a = ui::anchor;
using engine::HorizontalAlign;

// What a label shows until the settlement writes it; a mission with no outcome leaves some so.
constexpr const char* kUnsetNumber = "0";
constexpr const char* kUnsetText = "-";

constexpr float kRowHeight = 52.0f;
constexpr float kNumberSize = 38.0f;
constexpr float kCaptionSize = 30.0f;

// The level and the gold paid, on tags at the top corners; the outcome plate between them.
void BuildTop(engine::Object& canvas, ResultManager& rm) {
  engine::Object& level =
      Panel(canvas, "LevelTag", {{300, 84}, {30, -24}, a::kTopLeft}, c::kPanelDark, "RoundedPanel").object();
  Text(level, "LevelCaption", {{120, 30}, {20, 0}, a::kLeft}, "Level", kCaptionSize, c::kGold, HorizontalAlign::Left);
  rm.MissionLevel = &Text(level, "MissionLevel", {{170, 60}, {-20, 0}, a::kRight}, kUnsetText, 40, c::kWhite,
                          HorizontalAlign::Right);
  rm.MissionLevel->bold = true;

  engine::Object& gold =
      Panel(canvas, "GoldTag", {{250, 84}, {-30, -24}, a::kTopRight}, c::kPanelDark, "RoundedPanel").object();
  Panel(gold, "GoldIcon", {{48, 48}, {20, 0}, a::kLeft}, c::kGold, "Coin");
  Text(gold, "GoldPlus", {{30, 60}, {78, 0}, a::kLeft}, "+", 44, c::kGold, HorizontalAlign::Left).bold = true;
  rm.GoldCount = &Text(gold, "GoldCount", {{124, 60}, {108, 0}, a::kLeft}, kUnsetNumber, 44, c::kGold,
                       HorizontalAlign::Left);
  rm.GoldCount->bold = true;

  engine::Image& plate = Panel(canvas, "ResultBadge", {{520, 140}, {0, -20}, a::kTop}, c::kShade, "RoundedPanel");
  engine::Label& outcome = Text(plate.object(), "Result", {{500, 130}, {0, 0}}, "", 100, c::kWhite);
  outcome.bold = true;
  outcome.outline = true;
  rm.Result = &outcome;
  OutcomeBadge& badge = plate.object().AddComponent<OutcomeBadge>();
  badge.Outcome = &outcome;
  badge.Badge = &plate;
  badge.successColour = c::kGreen;
  badge.failColour = c::kRed;

  engine::Object& points =
      Panel(canvas, "PointsTag", {{380, 64}, {0, -172}, a::kTop}, c::kPanel, "RoundedPanel").object();
  Text(points, "ResultPointCaption", {{200, 40}, {24, 0}, a::kLeft}, "Points", kCaptionSize, c::kInk, HorizontalAlign::Left);
  rm.ResultPoint = &Text(points, "ResultPoint", {{160, 56}, {-24, 0}, a::kRight}, kUnsetNumber, 44, c::kAccent,
                         HorizontalAlign::Right);
  rm.ResultPoint->bold = true;
}

// The mission's four totals, one row each.
void BuildTotals(engine::Object& canvas, ResultManager& rm) {
  engine::Object& card =
      Panel(canvas, "TotalsCard", {{500, 300}, {-360, 116}, a::kBottom}, c::kPanel, "RoundedPanel").object();
  Text(card, "TotalsTitle", {{460, 44}, {0, -12}, a::kTop}, "This mission", 32, c::kInk).bold = true;
  struct Row {
    const char* name;
    const char* caption;
    glm::vec4 colour;
    engine::Label* ResultManager::*field;
  };
  const std::array<Row, 4> rows{{
      {"ReviveCitizenCount", "Citizens revived", c::kGreen, &ResultManager::ReviveCitizenCount},
      {"RemoveBomb", "Bombs removed", c::kRed, &ResultManager::RemoveBomb},
      {"RemoveBadGuy", "Bad guys beaten", c::kPanelDark, &ResultManager::RemoveBadGuy},
      {"FindCitizen", "Citizens found", c::kBlue, &ResultManager::FindCitizen},
  }};
  for (size_t i = 0; i < rows.size(); ++i) {
    const float y = -66.0f - float(i) * kRowHeight;
    Panel(card, std::string(rows[i].name) + "Dot", {{18, 18}, {26, y - 15}, a::kTopLeft}, rows[i].colour, "Circle");
    Text(card, std::string(rows[i].name) + "Caption", {{300, 48}, {58, y}, a::kTopLeft}, rows[i].caption,
         kCaptionSize + 2, c::kInk, HorizontalAlign::Left);
    engine::Label& value = Text(card, rows[i].name, {{120, 48}, {-26, y}, a::kTopRight}, kUnsetNumber, kNumberSize,
                                c::kInk, HorizontalAlign::Right);
    value.bold = true;
    rm.*rows[i].field = &value;
  }
}

// Points and grade before and after, and what comes next: a small table. The two cards stand
// side by side about the middle, so that a wide screen widens the margins, not the gap.
void BuildGrades(engine::Object& canvas, ResultManager& rm) {
  engine::Object& card =
      Panel(canvas, "GradeCard", {{680, 300}, {270, 116}, a::kBottom}, c::kPanel, "RoundedPanel").object();
  Text(card, "GradeTitle", {{640, 44}, {0, -12}, a::kTop}, "Your grade", 32, c::kInk).bold = true;
  constexpr float kPointsX = 210.0f, kGradeX = 430.0f, kColumnWidth = 200.0f;
  Text(card, "PointsColumn", {{kColumnWidth, 34}, {kPointsX, -58}, a::kTopLeft}, "Points", kCaptionSize, c::kAccent,
       HorizontalAlign::Left);
  Text(card, "GradeColumn", {{kColumnWidth, 34}, {kGradeX, -58}, a::kTopLeft}, "Grade", kCaptionSize, c::kAccent,
       HorizontalAlign::Left);
  // The row after the mission stands out: it is what the player takes home.
  Panel(card, "AfterRowBand", {{648, kRowHeight}, {0, -152}, a::kTop}, {1.0f, 0.9f, 0.6f, 0.8f}, "RoundedPanel");

  struct Row {
    const char* caption;
    const char* points;
    const char* grade;
    engine::Label* ResultManager::*pointsField;
    engine::Label* ResultManager::*gradeField;
  };
  const std::array<Row, 3> rows{{
      {"Before", "BeforePoint", "BeforeGrade", &ResultManager::BeforePoint, &ResultManager::BeforeGrade},
      {"After", "AfterPoint", "AfterGrade", &ResultManager::AfterPoint, &ResultManager::AfterGrade},
      {"Next goal", "NextLevelPoint", "NextLevelGrade", &ResultManager::NextLevelPoint, &ResultManager::NextLevelGrade},
  }};
  for (size_t i = 0; i < rows.size(); ++i) {
    const float y = -94.0f - float(i) * (kRowHeight + 6.0f);
    Text(card, std::string(rows[i].points) + "Caption", {{180, kRowHeight}, {26, y}, a::kTopLeft}, rows[i].caption,
         kCaptionSize + 2, c::kInk, HorizontalAlign::Left);
    engine::Label& points = Text(card, rows[i].points, {{kColumnWidth, kRowHeight}, {kPointsX, y}, a::kTopLeft},
                                 kUnsetNumber, kNumberSize, c::kInk, HorizontalAlign::Left);
    points.bold = true;
    rm.*rows[i].pointsField = &points;
    engine::Label& grade = Text(card, rows[i].grade, {{kColumnWidth + 20, kRowHeight}, {kGradeX, y}, a::kTopLeft},
                                kUnsetText, kNumberSize - 4, c::kBlue, HorizontalAlign::Left);
    grade.bold = true;
    rm.*rows[i].gradeField = &grade;
  }
}
}  // namespace

void BuildResultScene(engine::Scene& scene) {
  BuildMenuView(scene);

  engine::Object& screen = Canvas(scene, "ResultCanvas");
  // The whole width, and the reference's height in the middle: a squarer screen gets margins
  // above and below instead of a gap between the outcome and the cards.
  engine::Object& canvas = Widget(screen, "ResultFrame", {{100, engine::Canvas::kReferenceHeight}, {0, 0}});
  Span(canvas, 0, 0);
  ResultManager& rm = scene.CreateObject("ResultManager").AddComponent<ResultManager>();
  BuildTop(canvas, rm);
  BuildTotals(canvas, rm);
  BuildGrades(canvas, rm);

  engine::Button& home =
      Button(canvas, "GoMainBtn", {{340, 78}, {0, 22}, a::kBottom}, "To the menu", c::kGreen, nullptr, 34);
  ButtonManager& go = home.object().AddComponent<ButtonManager>();
  home.onClick = [&go] { go.GoMain(); };
}

}  // namespace scenes
