/*
 * Replaces the message box and the shell's open action with handlers that record their arguments,
 * then calls the Windows-style functions and checks what arrived and what came back. Each test
 * puts the previous handler back, since the replacement is shared by the whole process.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/vcl/WinApi.h"

namespace {

TEST(MessageBoxTest, AReplacedBoxGetsTheTextCaptionAndFlags) {
  AnsiString Text, Caption;
  unsigned Flags = 0;
  TMessageBoxHandler Previous =
      SetMessageBoxHandler([&](const AnsiString& T, const AnsiString& C, unsigned F) {
        Text = T;
        Caption = C;
        Flags = F;
        return IDCANCEL;
      });
  EXPECT_EQ(MessageBox(nullptr, "Unable to create the output file", "Gleaner",
                       MB_OKCANCEL | MB_ICONEXCLAMATION),
            IDCANCEL);
  EXPECT_EQ(Text, "Unable to create the output file");
  EXPECT_EQ(Caption, "Gleaner");
  EXPECT_EQ(Flags, MB_OKCANCEL | MB_ICONEXCLAMATION);
  // The handler refers to this test's local variables, so it has to be removed before they go out
  // of scope.
  SetMessageBoxHandler(Previous);
}

struct TOpened {
  AnsiString Verb, File;
};

class ShellOpenTest : public testing::Test {
 protected:
  // The handler captures the fixture itself; TearDown removes it before the fixture is destroyed.
  void SetUp() override {
    Previous = SetShellOpenHandler([this](const AnsiString& Verb, const AnsiString& File) {
      Opened.push_back({Verb, File});
      return Succeed;
    });
  }
  void TearDown() override { SetShellOpenHandler(Previous); }

  // ShellExecute returns a status number in the shape of a handle: above 32 means success, 32 or
  // less an error.
  static std::intptr_t Code(HINSTANCE H) { return reinterpret_cast<std::intptr_t>(H); }

  TShellOpenHandler Previous;
  std::vector<TOpened> Opened;
  bool Succeed = true;
};

TEST_F(ShellOpenTest, OpenHandsTheAddressToTheDesktopHandler) {
  EXPECT_GT(Code(ShellExecute(nullptr, "Open", "http://www.example.com/", nullptr, nullptr,
                              SW_SHOWNORMAL)),
            32);
  ASSERT_EQ(Opened.size(), 1u);
  EXPECT_EQ(Opened[0].Verb, "Open");
  EXPECT_EQ(Opened[0].File, "http://www.example.com/");

  // The handler still runs and records the request, so the count reaches 2, but its false result
  // must come back as an error code.
  Succeed = false;
  EXPECT_LE(Code(ShellExecute(nullptr, "open", "mailto:someone@example.com", nullptr, nullptr,
                              SW_SHOWNORMAL)),
            32);
  EXPECT_EQ(Opened.size(), 2u);
}

TEST_F(ShellOpenTest, OtherVerbsAndEmptyAddressesOpenNothing) {
  EXPECT_EQ(Code(ShellExecute(nullptr, "print", "http://www.example.com/", nullptr, nullptr,
                              SW_SHOWNORMAL)),
            SE_ERR_NOASSOC);
  EXPECT_EQ(Code(ShellExecute(nullptr, "Open", "", nullptr, nullptr, SW_SHOWNORMAL)), SE_ERR_FNF);
  EXPECT_TRUE(Opened.empty());
}

}  // namespace
