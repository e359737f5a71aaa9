/*
 * Keeps the dogs in a constant table and finds one by its number.
 */
#include "shop/DogTable.h"

#include <array>

namespace {
// Row n - 1 must hold dog n, as FindDog indexes by position. The detail texts repeat the speed and
// time figures, so change both together.
constexpr std::array<DogInfo, 5> kDogs{{
    {1, 0, 13, 20, "\n Move Speed : 13 \n Find Time : 20"},
    {2, 500, 13, 30, "\n Move Speed : 13 \n Find Time : 30"},
    {3, 1000, 13, 30, "\n Move Speed : 13 \n Find Time : 30 \n Revive Citizen"},
    {4, 2000, 14, 30, "\n Move Speed : 14 \n Find Time : 30 \n Remove Bombs"},
    {5, 3000, 15, 30, "\n Move Speed : 15 \n Find Time : 30 \n Attack Bad Guy"},
}};
}  // namespace

const DogInfo* FindDog(int number) {
  if (number < 1 || number > static_cast<int>(kDogs.size())) return nullptr;
  return &kDogs[static_cast<size_t>(number - 1)];
}
