// A mission's start button: refuses an unowned dog with a one-second notice, otherwise sets the
// level, reads the mission's six figures back from the board's labels and loads "Play" behind
// the loading screen. One class serves the three missions; the level name is its setting.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"

class GoPlay : public engine::BehaviourOf<GoPlay> {
 public:
  static constexpr const char* kEasy = "Easy";      // M1
  static constexpr const char* kMiddle = "Middle";  // M2
  static constexpr const char* kHard = "Hard";      // M3

  explicit GoPlay(std::string levelName = kEasy) : levelName_(std::move(levelName)) {}

  // Scene data.
  engine::Object* NotYourDog = nullptr;
  engine::Object* MainCamera = nullptr;
  engine::Object* LoadingSceneCamera = nullptr;
  engine::Slider* slider = nullptr;
  engine::Label* LoadingRate = nullptr;
  // Shown on the board, with the reason, when the mission could not be prepared.
  engine::Object* LoadFailed = nullptr;
  engine::Label* LoadFailedText = nullptr;
  engine::Label *Su = nullptr, *RC = nullptr, *RB = nullptr, *RBG = nullptr, *FC = nullptr, *Fa = nullptr;

  void ClickStart();  // bound to the start button
  void Update() override;

  const std::string& levelName() const { return levelName_; }
  // What the loading screen shows for a reported load progress.
  static float PercentageFor(float reportedProgress);
  static std::string RateText(float percentage);

 private:
  bool DogCheck();
  void SceneLoad();
  void NotyourDogOut();
  void BackToTheBoard(const std::string& why);

  std::string levelName_;
  enum class Loading { Idle, ShowScreen, Started } loading_ = Loading::Idle;
  long tapFrame_ = -1;
  std::shared_ptr<const engine::SceneLoad> async;
  float progress = 0.0f;
  float persentage = 0.0f;
};
