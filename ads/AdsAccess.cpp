#include "ads/AdsAccess.h"

bool RewardedVideoReady(engine::Engine&) { return false; }
