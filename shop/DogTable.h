// The five dogs of the shop: price, ownership key, move speed, find time and detail text.
#pragma once

#include <string_view>

struct DogInfo {
  int number;                // 1 to 5
  int price;                 // gold; 0 for dog 1, which is always owned
  float moveSpeed;
  float findTime;            // seconds the dog chases the bad guy after the go-dog item
  std::string_view detail;   // the roster's detail text
};

// Nullptr for a number outside 1 to 5.
const DogInfo* FindDog(int number);
