// The scope guards: the undo step runs however the scope is left, and only once.

#include "platform/rtl/Guards.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

TEST(Guards, AScopeExitRunsWhenTheScopeReturnsOrThrowsButNotWhenDismissed) {
  int Runs = 0;
  {
    TScopeExit Count([&] { ++Runs; });
  }
  EXPECT_EQ(Runs, 1);
  // Runs goes from 1 to 2 while the exception unwinds the block, before EXPECT_THROW catches it.
  EXPECT_THROW(
      {
        TScopeExit Count([&] { ++Runs; });
        throw std::runtime_error("step failed");
      },
      std::runtime_error);
  EXPECT_EQ(Runs, 2);
  {
    TScopeExit Count([&] { ++Runs; });
    // Dismiss must come before the closing brace, where the guard would otherwise raise the count
    // to 3.
    Count.Dismiss();
  }
  EXPECT_EQ(Runs, 2);
}

TEST(Guards, ARestoreGivesBackTheValueTheVariableHadBeforeTheScope) {
  std::string Text = "before";
  {
    TRestore Keep(Text);
    Text = "changed";
  }
  EXPECT_EQ(Text, "before");
  bool Flag = false;
  // The second argument is set as the guard is made: Flag is true inside the block and false again
  // after the throw.
  EXPECT_THROW(
      {
        TRestore Set(Flag, true);
        EXPECT_TRUE(Flag);
        throw std::runtime_error("step failed");
      },
      std::runtime_error);
  EXPECT_FALSE(Flag);
}

}  // namespace
