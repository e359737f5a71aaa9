/*
 * Fills the loading screen with a randomly drawn picture and tip. Both draws happen in Start, not
 * when a load begins.
 */
#include "menu/MainManager2.h"

#include "engine/core/Random.h"

namespace {
constexpr int kPictureCount = 3;
}

const std::array<std::string, 4>& MainManager2::Tips() {
  static const std::array<std::string, 4> tips{
      "Play Tip!!\n\n\nIf you find a dead citizen, just touch it.\n\nIf you find a time bomb, touch it.\n\n"
      "If you find a big, weapon - bearing villain, just touch it a lot.\n\n"
      "When you find a citizen you need to find, just touch it.",
      "Play Tip!!\n\n\nIf you don't tell him to find a bad guy, the puppy will follow you.",
      "Play Tip!!\n\n\nTouching a fallen person increases the playable time.",
      "Play Tip!!\n\n\nPeople turn in the direction of the bombs burst.",
  };
  return tips;
}

void MainManager2::Start() {
  const int i = random().Int(0, kPictureCount);
  // The draw covers 0 to 2 whatever the list holds; with fewer pictures, an index past the end
  // leaves the image as it was.
  if (LoadingImage && i < static_cast<int>(Images.size())) LoadingImage->SetPicture(Images[static_cast<size_t>(i)]);
  txtString = Tips();
  // The upper bound is excluded, so j stays within 0 to 3.
  const int j = random().Int(0, static_cast<int>(txtString.size()));
  if (Explain) Explain->setText(txtString[static_cast<size_t>(j)]);
}
