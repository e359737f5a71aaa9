// The loading screen's content: one of three pictures and one of four tips, chosen once per
// visit of the menu.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

class MainManager2 : public engine::BehaviourOf<MainManager2> {
 public:
  // Scene data.
  engine::Image* LoadingImage = nullptr;
  std::vector<std::string> Images;  // picture names; three expected
  engine::Label* Explain = nullptr;

  void Start() override;

  static const std::array<std::string, 4>& Tips();

 private:
  std::array<std::string, 4> txtString;
};
