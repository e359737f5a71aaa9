// The price tag of a dog for sale: a tap checks the gold and opens the confirmation pop-up, or
// shows the not-enough notice for a second.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

class DogBuy : public engine::BehaviourOf<DogBuy> {
 public:
  explicit DogBuy(int dogNumber = 2) : dogNumber_(dogNumber) {}

  // Scene data.
  engine::Object* NotEnough = nullptr;
  engine::Object* BuyOk = nullptr;

  void OnPointerDown(const engine::PointerEvent&) override;
  int dogNumber() const { return dogNumber_; }

 private:
  void NotEnoughOut();
  int dogNumber_;
};

// The four price tags' behaviours differ only in their dog.
struct Dog2Buy : DogBuy { Dog2Buy() : DogBuy(2) {} };
struct Dog3Buy : DogBuy { Dog3Buy() : DogBuy(3) {} };
struct Dog4Buy : DogBuy { Dog4Buy() : DogBuy(4) {} };
struct Dog5Buy : DogBuy { Dog5Buy() : DogBuy(5) {} };
