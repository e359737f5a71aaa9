/*
 * Rebuilds the mission board each time its scene starts. The stored points select the grade, and
 * the grade sets the mission times and the ranges from which the missions are drawn. WriteMission
 * leaves the drawn figures in the labels, where GoPlay later parses them. After that, Update only
 * follows ad readiness and the back key.
 */
#include "menu/MainManager.h"

#include "ads/AdsAccess.h"
#include "engine/core/CompilerQuirks.h"
#include "engine/core/Engine.h"
#include "engine/store/ProfileStore.h"
#include "state/DataCenter.h"
#include "state/Grade.h"
#include "state/Profile.h"

namespace {
constexpr int kMenuFrameRate = 40;
constexpr int kCitizenGrade = 0;

void SetNumber(engine::Label* label, int value) {
  if (label) label->setText(std::to_string(value));
}
}  // namespace

void MainManager::Awake() {
  time().setTargetFrameRate(kMenuFrameRate);
  MM = this;
}

// Clears what an earlier mission left in DataCenter, which outlives scene changes. The counts of
// work still to do are not reset here, because GoPlay overwrites them when a mission starts.
void MainManager::MenuReset() {
  DataCenter.MoveSpeed = 200;
  DataCenter.MoveSpeedUpItemUse = false;
  DataCenter.GoDogItemUse = false;
  DataCenter.MoveVector = glm::vec3(0, 0, 0);
  DataCenter.Citizens.clear();
  DataCenter.BombBurstPos = glm::vec3(0, 0, 0);
  DataCenter.TotalReviveCitizen = 0;
  DataCenter.TotalRemoveBomb = 0;
  DataCenter.TotalRemoveBadGuy = 0;
  DataCenter.TotalFindCitizen = 0;
  DataCenter.FindCitizenName.clear();
  DataCenter.DogTarget.reset();
}

void MainManager::WriteMission(const MissionFigures& m, engine::Label* su, engine::Label* rc, engine::Label* rb,
                               engine::Label* rbg, engine::Label* fc, engine::Label* fa) {
  SetNumber(su, m.Su);
  SetNumber(rc, m.RC);
  SetNumber(rb, m.RB);
  SetNumber(rbg, m.RBG);
  SetNumber(fc, m.FC);
  // The minus sign becomes part of the figure: an Fa of 9 is written as "-9" and GoPlay reads it
  // back as -9. Any other decoration would make its parser return 0.
  DOGWATCH_STRING_PREPEND_BEGIN
  if (fa) fa->setText("-" + std::to_string(m.Fa));
  DOGWATCH_STRING_PREPEND_END
}

void MainManager::Start() {
  // A mission left through the back-key pop-up while the fail pop-up froze time would otherwise
  // leave the menu, and the next mission, frozen.
  time().setTimeScale(1.0f);

  // Has to come before the reads of points, gold and item counts below, so that they see a
  // completed profile.
  RunFirstRunInitialisation(prefs());
  MenuReset();

  const int points = prefs().GetInt(ProfileKeys::Point, 0);
  if (PointSlider) PointSlider->SetValue(static_cast<float>(points));
  SetNumber(UserPoint, points);

  const Grade& grade = GradeOf(points);
  // GameManager uses PlayTime as the timer's maximum and PlusTime as the seconds that TimeUpdate
  // gives back.
  DataCenter.PlusTime = grade.plusTime;
  DataCenter.PlayTime = grade.playTime;
  if (UserGrade) UserGrade->setText(std::string(grade.name));

  const auto missions = GenerateMissions(random(), grade.index);
  // M1 never shows bad guys or citizens to find, M2 no citizens to find: those labels keep the
  // scene's text.
  WriteMission(missions[0], M1_Su, M1_RC, M1_RB, nullptr, nullptr, M1_Fa);
  WriteMission(missions[1], M2_Su, M2_RC, M2_RB, M2_RBG, nullptr, M2_Fa);
  // Points lock a mission only in the lowest grade: with 12 points, an M2 worth 60 loses its start
  // button. MissionLock reads that switched-off state.
  if (grade.index == kCitizenGrade && points < missions[1].Su && M2StartBtn) M2StartBtn->SetActive(false);
  WriteMission(missions[2], M3_Su, M3_RC, M3_RB, M3_RBG, M3_FC, M3_Fa);
  if (grade.index == kCitizenGrade && points < missions[2].Su && M3StartBtn) M3StartBtn->SetActive(false);

  SetNumber(GoldCount, prefs().GetInt(ProfileKeys::Gold, 0));
  ReSpeedUpCount();
  ReGoDogCount();
}

void MainManager::Update() {
  const bool ready = RewardedVideoReady(engine());
  if (GetSpeedUpItem) GetSpeedUpItem->SetActive(ready);
  if (GetGoDogItem) GetGoDogItem->SetActive(ready);
  if (engine().isAndroid() && engine().input().backKeyDown()) engine().Quit();
}

// The count is read from the profile at each call, so call this after the stored value has
// changed.
void MainManager::ReSpeedUpCount() { SetNumber(SpeedUpCount, prefs().GetInt(ProfileKeys::SpeedUp, 0)); }
void MainManager::ReGoDogCount() { SetNumber(GoDogCount, prefs().GetInt(ProfileKeys::GoDog, 0)); }
