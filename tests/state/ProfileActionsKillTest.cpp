// The phone kills the game at any moment. Each action that writes several profile keys is run in
// a process killed before it, after every step of every write, and after it: the profile must
// hold none of the action before its writes are committed and all of it from then on.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "tests/engine/store/StoreTestSupport.h"
#include "tools/profilekill/KillRig.h"

namespace {

using killrig::Action;
using Left = killrig::KillPoint::Left;

class ProfileActionsKill : public ::testing::TestWithParam<Action> {};

TEST_P(ProfileActionsKill, LeaveAllOrNothingWhereverTheKillLands) {
  store_test::TempDir dir;
  store_test::LogCapture quiet;
  const std::vector<killrig::KillPoint> points = killrig::KillAtEveryWriteStep(GetParam(), dir.path(), 3);
  // Before, at least two writes with a step each, the commit, after.
  ASSERT_GE(points.size(), 7u) << "the action wrote fewer keys than it should";
  bool committed = false;
  for (const killrig::KillPoint& p : points) {
    SCOPED_TRACE(p.where);
    committed = committed || p.where == "after committed";
    EXPECT_TRUE(p.allowed) << "left " << killrig::NameOf(p.left);
    // Nothing shows on disk before the commit, everything from it on.
    EXPECT_EQ(p.left, committed ? Left::All : Left::None);
  }
  EXPECT_TRUE(committed);
}

INSTANTIATE_TEST_SUITE_P(EveryMultiKeyAction, ProfileActionsKill, ::testing::ValuesIn(killrig::AllActions()),
                         [](const ::testing::TestParamInfo<Action>& info) {
                           std::string name = killrig::NameOf(info.param);
                           std::erase(name, '-');
                           return name;
                         });

}  // namespace
