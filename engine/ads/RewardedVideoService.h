// The rewarded-video service as the game uses it: initialise it with the game's identifier, ask
// whether a video is ready for a placement, and show one; the result comes back exactly once,
// on the main thread, in a later frame.
#pragma once

#include <functional>
#include <string_view>

namespace engine {

enum class ShowResult { Failed, Skipped, Finished };

// The game's one placement.
inline constexpr std::string_view kRewardedPlacement = "rewardedVideo";

class RewardedVideoService {
 public:
  using ShowCallback = std::function<void(ShowResult)>;
  virtual ~RewardedVideoService() = default;

  virtual void Initialize(std::string_view gameId) = 0;
  virtual bool IsReady(std::string_view placement) = 0;
  // A video that cannot be shown (none ready, one already up) reports Failed.
  virtual void Show(std::string_view placement, ShowCallback callback) = 0;
};

}  // namespace engine
