// The player's profile: the keys kept in the profile store, and the first-run initialisation.
#pragma once

#include <string_view>

namespace engine {
class ProfileStore;
}

namespace ProfileKeys {
inline constexpr std::string_view FirstCheck = "FirstCheck";  // string: "OK" until first run, then "No"
inline constexpr std::string_view Point = "Point";            // int, never negative
inline constexpr std::string_view Gold = "Gold";
inline constexpr std::string_view ChoiceDog = "ChoiceDog";    // 1 to 5
inline constexpr std::string_view Dog_2_Get = "Dog_2_Get";    // 1 when owned; dog 1 is always owned
inline constexpr std::string_view Dog_3_Get = "Dog_3_Get";
inline constexpr std::string_view Dog_4_Get = "Dog_4_Get";
inline constexpr std::string_view Dog_5_Get = "Dog_5_Get";
inline constexpr std::string_view SpeedUp = "SpeedUp";        // items held
inline constexpr std::string_view GoDog = "GoDog";            // items held
inline constexpr std::string_view Sound = "Sound";            // 0 on, anything else off

inline constexpr std::string_view kFirstCheckNew = "OK";
inline constexpr std::string_view kFirstCheckDone = "No";

// The ownership key of dog 2 to 5; empty for any other number (dog 1 has none).
std::string_view DogOwnedKey(int dog);
}  // namespace ProfileKeys

// Gives a new player 10 speed-up and 10 go-dog items, 0 gold and dog 1, once: while
// "FirstCheck" still reads "OK". Returns true if it wrote anything.
bool RunFirstRunInitialisation(engine::ProfileStore& store);
