// The roster on the menu: shows the chosen dog with its detail text and, while it is not owned,
// its price tag; the arrows step through the five dogs and store the choice.
#pragma once

#include <array>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/Label.h"

class DogList : public engine::BehaviourOf<DogList> {
 public:
  // Scene data.
  std::array<engine::Object*, 5> Dog{};        // Dog_1 .. Dog_5, the five dog displays
  std::array<engine::Object*, 4> DogPrice{};   // Dog2Price .. Dog5Price
  engine::Label* Detail = nullptr;

  void Start() override;
  void Left_Click();   // bound to the left arrow
  void Right_Click();  // bound to the right arrow

 private:
  void Step(int delta);
  void Show(int dog);  // display, detail text, figures and price tag of a dog 1..5
  engine::Object* PriceTag(int dog) const;  // nullptr for dog 1

  int ChoiceDogNo = 0;
  int DogGetCheck = 0;
};
