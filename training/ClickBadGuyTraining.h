// The training bad guy: his hit points as BadGuyHits counts them; once he falls, a second later the
// three citizens of the find task come out.
#pragma once

#include "engine/core/Object.h"
#include "engine/ui/Label.h"
#include "play/BadGuyHits.h"

class ClickBadGuyTraining : public BadGuyHits<ClickBadGuyTraining> {
 public:
  // Scene data (and the bar, HPBar).
  engine::Label* BadGuyCount = nullptr;
  engine::Object* BadTxt = nullptr;       // the bad-guy hint
  engine::Object* FindCitizen = nullptr;  // the one to find
  engine::Object* FindCitizen2 = nullptr;
  engine::Object* FindCitizen3 = nullptr;
  engine::Object* FindCitizenTxt = nullptr;

  // At no hit points left: his count reads done and the find task follows.
  void Beaten();

 private:
  void ShowFindCitizen();
};
