// The tags the game's rules tell objects apart by: set by the scenes, read by the behaviours.
#pragma once

namespace tags {
inline constexpr const char* kCitizen = "Citizen";            // a citizen on its feet
inline constexpr const char* kFallenCitizen = "Die_Citizen";  // one that fell, waiting to be revived
inline constexpr const char* kBomb = "Bomb";
}  // namespace tags
