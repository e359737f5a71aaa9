// The bad guy of a mission: his hit points as BadGuyHits counts them; once beaten, while more bad
// guys are due, the next one comes out.
#pragma once

#include "engine/core/Ref.h"
#include "play/BadGuyHits.h"

class ClickBadCitizen : public BadGuyHits<ClickBadCitizen> {
 public:
  // The bad guy brought out most recently for the first time.
  static inline engine::Ref<ClickBadCitizen> CBC;

  void Awake() override;
  // At no hit points left: he counts as beaten, and the next one comes out while any are due.
  void Beaten();
};
