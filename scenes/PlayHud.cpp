/*
 * Builds the mission's readouts, buttons and pop-ups as one tree of widgets and hands out pointers
 * to the parts that change. BuildHudFrame makes the shared part and returns its pointers in a
 * HudFrame. BuildPlayHud calls it first, copies the pointers into GameManager, and only then adds
 * the item scripts, the time bonus and the pop-ups, so the bare frame has item buttons without any
 * item action. BuildPlayScene keeps the GameManager's object switched off until this wiring is
 * done, so the fields are filled before it wakes.
 */
#include "scenes/PlayHud.h"

#include <string>

#include "ads/FailPopUpClick.h"
#include "control/CameraMoveControl.h"
#include "dog/FindBadCitizen.h"
#include "engine/render/Sight.h"
#include "engine/ui/Image.h"
#include "menu/PopUpClick.h"
#include "play/GameManager.h"
#include "play/SpeedUp.h"
#include "play/TargetCaption.h"
#include "play/TimeUpClick.h"
#include "play/TimerReadout.h"
#include "scenes/UiBuilder.h"

namespace scenes {
namespace {
using glm::vec2;
using glm::vec4;
namespace c = ui::colour;
namespace a = ui::anchor;
using engine::HorizontalAlign;

constexpr vec2 kMid{0.5f, 0.5f};
constexpr float kCountSize = 34;

// An item button: its icon, and beside it what it is and how many are left. The whole panel
// takes the press.
engine::Object& ItemButton(engine::Object& canvas, const std::string& name, float up, const char* caption,
                           const char* icon, vec4 colour, engine::Label*& count, engine::Label*& label) {
  // The offset runs from the bottom-right corner, so x is negated to move inwards, and `up` lifts
  // the button above the lowest place.
  engine::Object& item =
      ui::Panel(canvas, name, {hud::kItemSize, {-hud::kItemsCorner.x, hud::kItemsCorner.y + up}, a::kBottomRight},
                c::kPanelDark, "RoundedPanel")
          .object();
  // The icon lets the press through to the panel behind it. It ends at 8 + 80 = 88, and the texts
  // run from 96 to 96 + 124 = 220, the panel's full width.
  ui::Panel(item, name + "Icon", {{80, 80}, {8, 0}, a::kLeft}, colour, icon).raycastTarget = false;
  // `label` and `count` are references to the caller's pointers, so these assignments fill in the
  // HudFrame's slots.
  label = &ui::Text(item, name + "Caption", {{124, 36}, {96, 18}, a::kLeft}, caption, ui::kSmallestText, c::kWhite,
                    HorizontalAlign::Left);
  count = &ui::Text(item, name + "Count", {{124, 40}, {96, -20}, a::kLeft}, "0", kCountSize, c::kGold,
                    HorizontalAlign::Left);
  count->bold = true;
  item.AddComponent<engine::BadgeKeepOut>();  // badges at the screen's edge stay off the button
  return item;
}
}  // namespace

HudFrame BuildHudFrame(engine::Object& canvas, const std::array<const char*, 4>& countNames) {
  // Starts with null pointers; every field is set before the return.
  HudFrame f{};
  // Top centre: the clock, the bar and the seconds left.
  engine::Object& timerPanel =
      ui::Panel(canvas, "TimerPanel", {hud::kTimerPanelSize, {0, -hud::kTimerPanelTop}, a::kTop}, c::kPanelDark,
                "RoundedPanel")
          .object();
  timerPanel.AddComponent<engine::BadgeKeepOut>();  // a badge never hides the time left
  // The middle pivot keeps the clock in place if it is scaled or turned; its 48 units span 14 to
  // 62 of the panel.
  f.timerImage = &ui::Panel(timerPanel, "TimerImage", {{48, 48}, {38, 0}, a::kLeft, kMid}, c::kWhite, "Clock").object();
  // The bar runs from 76 to 496, just where the seconds begin: 620 - 14 - 110 = 496. Widening
  // either one makes them overlap.
  f.timer = &ui::Bar(timerPanel, "Timer", {{420, 22}, {76, 0}, a::kLeft}, 0, 120, 120, c::kGreen);
  auto& seconds = ui::Text(timerPanel, "TimerSeconds", {{110, 48}, {-14, 0}, a::kRight}, "120 s", kCountSize, c::kWhite,
                           HorizontalAlign::Right);
  seconds.bold = true;
  auto& readout = timerPanel.AddComponent<TimerReadout>();
  readout.Timer = f.timer;
  readout.Seconds = &seconds;

  // Top left: what is left to do.
  engine::Object& goals =
      ui::Panel(canvas, "Goals", {hud::kGoalsSize, {hud::kGoalsCorner.x, -hud::kGoalsCorner.y}, a::kTopLeft}, c::kPanel,
                "RoundedPanel")
          .object();
  goals.AddComponent<engine::BadgeKeepOut>();
  // The rows, `countNames` and HudFrame::counts share one index, so their order must stay the
  // same: revive, bombs, bad guys, find.
  struct Goal {
    const char* caption;
    vec4 colour;
  } rows[] = {{"Revive", c::kGreen}, {"Bombs", c::kRed}, {"Bad guys", {0.3f, 0.3f, 0.38f, 1}}, {"Find", c::kBlue}};
  for (size_t i = 0; i < 4; ++i) {
    // Rows go down by 44: the first at -18, the last at -18 - 3 * 44 = -150. The last caption ends
    // at -188, inside the panel's 200.
    const float y = -18.0f - float(i) * 44.0f;
    // The number's label gets this bare name, its dot and caption a longer one. A null entry in
    // `countNames` is not allowed, as a std::string cannot be made from it.
    const std::string name = countNames[i];
    ui::Panel(goals, name + "Dot", {{24, 24}, {18, y - 6}, a::kTopLeft}, rows[i].colour, "Dot");
    ui::Text(goals, name + "Caption", {{170, 40}, {54, y + 2}, a::kTopLeft}, rows[i].caption, ui::kSmallestText,
             c::kInk, HorizontalAlign::Left);
    auto& value = ui::Text(goals, name, {{80, 40}, {-18, y + 2}, a::kTopRight}, "0", kCountSize - 2, c::kInk,
                           HorizontalAlign::Right);
    value.bold = true;
    f.counts[i] = &value;
  }

  // Top right: the citizen to find turns in front of the camera under this caption.
  f.findCaption = &ui::Text(canvas, "FindCaption", {{300, 40}, {-10, -14}, a::kTopRight}, "Find this citizen!",
                            ui::kSmallestText, c::kWhite);
  f.findCaption->outline = true;

  // Bottom left: the joystick. Pivot in the middle: the stick reads its deflection from there.
  engine::Object& stick = ui::Widget(canvas, "Joystick", {{230, 230}, {155, 145}, a::kBottomLeft, kMid});
  stick.AddComponent<engine::Image>("StickPad", vec4(1, 1, 1, 0.55f));
  // The knob lets touches through, so they land on the pad, whose object carries
  // CameraMoveControl.
  ui::Panel(stick, "Knob", {{96, 96}, {0, 0}}, vec4(1, 1, 1, 0.95f), "StickKnob").raycastTarget = false;
  f.joystick = &stick.AddComponent<CameraMoveControl>();
  stick.AddComponent<engine::BadgeKeepOut>();

  // Bottom right, one above the other, clear of the turn buttons: the items.
  const float step = hud::kItemSize.y + hud::kItemGap;
  f.items[0] = &ItemButton(canvas, "SpeedUpItem", step, "Speed", "SpeedUpIcon", c::kBlue, f.itemCounts[0], f.itemCaptions[0]);
  f.items[1] = &ItemButton(canvas, "GoDogItem", 0, "Go dog", "GoDogIcon", c::kAccent, f.itemCounts[1], f.itemCaptions[1]);
  return f;
}

Hud BuildPlayHud(engine::Scene& scene, GameManager& gm) {
  engine::Object& canvas = ui::Canvas(scene, "HudCanvas");
  const HudFrame f = BuildHudFrame(canvas, {"ReviveCitizen", "RemoveBomb", "RemoveBadGuy", "FindCitizen"});
  gm.Timer = f.timer;
  gm.TimerImage = f.timerImage;
  // Follows the order of the rows in BuildHudFrame; a swap there would put the numbers beside the
  // wrong captions.
  gm.ReviveCitizen = f.counts[0], gm.RemoveBomb = f.counts[1];
  gm.RemoveBadGuy = f.counts[2], gm.FindCitizen = f.counts[3];
  // Placed on the canvas, so it stays active even when the caption's own object is switched off.
  canvas.AddComponent<TargetCaption>().Caption = &f.findCaption->object();

  gm.SpeedUpItem = f.items[0];
  gm.SpeedUpItemCount = f.itemCounts[0];
  // The item's script and GameManager hold the same label, so whichever writes last decides what
  // is shown.
  f.items[0]->AddComponent<SpeedUp>().txtItemCount = f.itemCounts[0];
  gm.GoDogItem = f.items[1];
  gm.GoDogItemCount = f.itemCounts[1];
  f.items[1]->AddComponent<FindBadCitizen>().txtItemCount = f.itemCounts[1];

  // The time bonus item, offered once near the end.
  engine::Object& bonus =
      ui::Panel(canvas, "TimeUpBonusItem", {{150, 150}, {-40, 40}, a::kRight}, c::kGold, "TimeBonus").object();
  // Its label on a strip of its own under the stopwatch, which would hide the text.
  auto& bonusLabel = ui::Panel(bonus, "TimeUpBonusLabel", {{150, 54}, {0, -34}, a::kBottom}, c::kPanelDark,
                               "RoundedPanel");
  // The strip overlaps the lowest 20 units of the item and hangs 34 below it; a press on the
  // overlap must reach the item.
  bonusLabel.raycastTarget = false;
  // The strip reaches outside the item's own rectangle, so it needs a keep-out of its own.
  bonusLabel.object().AddComponent<engine::BadgeKeepOut>();
  // Text only: nothing here sets how many seconds TimeUpClick gives.
  auto& bonusText = ui::Text(bonusLabel.object(), "TimeUpBonusTxt", {{150, 54}, {0, 0}}, "+15 s", 40, c::kWhite);
  bonusText.bold = true;
  bonus.AddComponent<TimeUpClick>();
  bonus.AddComponent<engine::BadgeKeepOut>();
  bonus.SetActive(false);
  gm.TimeUpBonusItem = &bonus;

  // The mission explanation, up for the first seconds.
  engine::Object& explain = ui::Panel(canvas, "Explain", {{900, 184}, {0, 40}}, c::kPanel, "RoundedPanel").object();
  ui::Text(explain, "ExplainTitle", {{860, 60}, {0, -16}, a::kTop}, "Mission start!", 44, c::kInk).bold = true;
  auto& explainTxt = ui::Text(explain, "ExplainTxt", {{860, 150}, {0, -88}, a::kTop},
                              "Tap dead citizens to revive them, tap bombs to defuse them, tap the bad guy until he "
                              "falls, and find the citizen shown top right.",
                              ui::kSmallestText, c::kInk);
  explainTxt.wrap = true;
  // Lines fill downwards from the top of the box, so the text starts right below the title however
  // many lines it wraps to.
  explainTxt.vertical = engine::VerticalAlign::Top;
  gm.Explain = &explain;

  // The result panel and its text.
  engine::Object& result = ui::Panel(canvas, "ResultPanel", {{600, 170}, {0, 60}}, c::kPanelDark, "RoundedPanel").object();
  auto& resultTxt = ui::Text(result, "ResultTxt", {{560, 150}, {0, 0}}, "", 84, c::kGold);
  resultTxt.bold = true;
  gm.ResultTxt = &resultTxt;
  // Hides the text along with its panel. GameManager gets the label, while the fail pop-up is
  // given the panel.
  result.SetActive(false);

  // The back-key pop-up: leave the mission? Its dim covers the whole screen.
  engine::Object& back = ui::Cover(canvas, "BackKeyPopUp");
  ui::Backdrop(back, "BackShade", c::kShade);
  engine::Object& backBox = ui::Panel(back, "BackBox", {{600, 270}, {0, 0}}, c::kPanel, "RoundedPanel").object();
  ui::Text(backBox, "BackQuestion", {{560, 110}, {0, -20}, a::kTop}, "Leave the mission?\nNothing will be counted.", 34,
           c::kInk);
  // A reference to the component itself, not to a local copy, so the button lambdas may capture it
  // and still use it after this function returns. Making it a plain `auto` would leave them with a
  // dangling reference.
  auto& popUp = back.AddComponent<PopUpClick>();
  ui::Button(backBox, "BackYesBtn", {{220, 68}, {-130, 28}, a::kBottom}, "Leave", c::kRed, [&popUp] { popUp.ClickYes(); });
  ui::Button(backBox, "BackNoBtn", {{220, 68}, {130, 28}, a::kBottom}, "Stay", c::kGreen, [&popUp] { popUp.ClickNo(); });
  // The shade, the box and the buttons are all below this object, so one switch hides them and
  // frees the screen for touches.
  back.SetActive(false);
  gm.BackKeyPopUp = &back;

  // The fail pop-up: one continue for a video.
  engine::Object& fail = ui::Cover(canvas, "FailPopUp");
  ui::Backdrop(fail, "FailShade", c::kShade);
  engine::Object& failBox = ui::Panel(fail, "FailBox", {{680, 290}, {0, 0}}, c::kPanel, "RoundedPanel").object();
  // The 33 here is only wording; a change to the seconds given has to be made in this text too.
  ui::Text(failBox, "FailQuestion", {{640, 120}, {0, -20}, a::kTop}, "Time is up!\nWatch a video for 33 more seconds?",
           34, c::kInk);
  auto& failClick = fail.AddComponent<FailPopUpClick>();
  // Despite the field's name, this is the whole result panel, which is still switched off at this
  // point.
  failClick.ResultText = &result;
  ui::Button(failBox, "FailYesBtn", {{240, 68}, {-140, 28}, a::kBottom}, "Watch", c::kGreen,
             [&failClick] { failClick.ClickYes(); });
  ui::Button(failBox, "FailNoBtn", {{240, 68}, {140, 28}, a::kBottom}, "No thanks", c::kRed,
             [&failClick] { failClick.ClickNo(); });
  fail.SetActive(false);
  gm.FailPopUp = &fail;

  // The joystick goes back to the caller because the rig's CameraMove, added after the HUD, reads
  // it.
  return {&gm, f.joystick};
}

}  // namespace scenes
