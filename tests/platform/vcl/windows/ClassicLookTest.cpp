// The application's look: the toolkit's classic style for every window, whose metrics the
// platform's system tables take over.

#include <gtest/gtest.h>

#include "platform/vcl/WinApi.h"

namespace {

TEST(ClassicLook, ScrollBarsHaveTheClassicWidth) {
  for (int Metric : {SM_CXVSCROLL, SM_CYHSCROLL, SM_CYVSCROLL, SM_CXHSCROLL})
    EXPECT_EQ(GetSystemMetrics(Metric), 16) << Metric;
}

}  // namespace
