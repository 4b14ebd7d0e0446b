// Files dropped on windows: a drop goes to the nearest window, from the one under the pointer
// outward, that accepts files, posted as WM_DROPFILES; where none does, and for anything but
// files of this machine, the drag is refused.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProbeControls.h"
#include "platform/shell/ShellApi.h"
#include "platform/testing/TestHooks.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/WinApi.h"

namespace {

using platform_detail::ProcessEvents;
using platform_detail::SendFileDrop;
using platform_detail::TDropAnswer;

// What a window's handler read of a drop.
struct TDropSeen {
  TControl* Window;
  std::vector<AnsiString> Files;
  TPoint At;
  bool InClient;
  HDROP Drop;
};

std::vector<TDropSeen> GDrops;

// Notes the drops it is sent, and leaves them for the platform to release.
template <class Base>
class TDropLog : public Base {
 public:
  using Base::Base;
  void Dispatch(TMessage& Message) override {
    if (Message.Msg == WM_DROPFILES) {
      const auto Drop = reinterpret_cast<HDROP>(Message.WParam);
      TDropSeen Seen{this, {}, {}, false, Drop};
      for (UINT I = 0; I < DragQueryFile(Drop, DRAGQUERY_COUNT, nullptr, 0); ++I) {
        AnsiString Name(DragQueryFile(Drop, I, nullptr, 0), '\0');
        DragQueryFile(Drop, I, Name.data(), static_cast<UINT>(Name.size() + 1));
        Seen.Files.push_back(Name);
      }
      Seen.InClient = DragQueryPoint(Drop, &Seen.At);
      GDrops.push_back(Seen);
      return;
    }
    Base::Dispatch(Message);
  }
};

class FileDrop : public testing::Test {
 protected:
  void SetUp() override {
    GDrops.clear();
    Panel = new TDropLog<TPanel>(&Form);
    Panel->SetParent(&Form);
    Panel->SetBounds(20, 10, 200, 120);
    Edit = new TDropLog<TEdit>(&Form);
    Edit->SetParent(Panel);
    Edit->SetBounds(30, 40, 100, 21);
    Label = new TLabel(&Form);
    Label->SetParent(Panel);
    Label->SetBounds(30, 80, 60, 17);
    Label->SetCaption("label");
    Form.Show();
    ProcessEvents();
  }
  void TearDown() override { GDrops.clear(); }

  static bool Accepts(TWinControl* Control) {
    return (GetWindowLong(Control->Handle(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES) != 0;
  }

  TDropLog<TShownForm> Form;
  TDropLog<TPanel>* Panel = nullptr;
  TDropLog<TEdit>* Edit = nullptr;
  TLabel* Label = nullptr;
};

const AnsiString TwoFiles = "file:///tmp/first%20one.txt\r\nfile:///tmp/caf%E9.gz\r\n";

TEST_F(FileDrop, ADropOnAChildIsPostedToTheNearestWindowThatAcceptsFiles) {
  DragAcceptFiles(Form.Handle(), true);
  EXPECT_TRUE(Accepts(&Form));
  EXPECT_FALSE(Accepts(Panel));

  struct Case {
    const char* Name;
    TControl* Under;
    TPoint At;    // in Under's client coordinates
    TPoint Seen;  // in the form's
  };
  const Case Cases[] = {
      {"the form", &Form, Point(5, 150), Point(5, 150)},
      {"the panel", Panel, Point(150, 5), Point(170, 15)},
      {"an edit in it", Edit, Point(3, 4), Point(53, 54)},
      {"a label in it", Label, Point(2, 2), Point(52, 92)},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    GDrops.clear();
    EXPECT_EQ(SendFileDrop(C.Under, C.At.x, C.At.y, TwoFiles), TDropAnswer::Copy);
    EXPECT_TRUE(GDrops.empty()) << "the drop is posted, not sent";
    ProcessEvents();
    ASSERT_EQ(GDrops.size(), 1u);
    EXPECT_EQ(GDrops[0].Window, &Form);
    EXPECT_EQ(GDrops[0].Files, (std::vector<AnsiString>{"/tmp/first one.txt", "/tmp/caf\xE9.gz"}));
    EXPECT_EQ(GDrops[0].At, C.Seen);
    EXPECT_TRUE(GDrops[0].InClient);
    // Left unreleased by the handler, the drop was released after it.
    EXPECT_EQ(DragQueryFile(GDrops[0].Drop, DRAGQUERY_COUNT, nullptr, 0), 0u);
  }

  // A window nearer the pointer that accepts files takes the drop, until it no longer does.
  GDrops.clear();
  DragAcceptFiles(Panel->Handle(), true);
  EXPECT_EQ(SendFileDrop(Edit, 3, 4, TwoFiles), TDropAnswer::Copy);
  ProcessEvents();
  DragAcceptFiles(Panel->Handle(), false);
  EXPECT_FALSE(Accepts(Panel));
  EXPECT_EQ(SendFileDrop(Edit, 3, 4, TwoFiles), TDropAnswer::Copy);
  ProcessEvents();
  ASSERT_EQ(GDrops.size(), 2u);
  EXPECT_EQ(GDrops[0].Window, Panel);
  EXPECT_EQ(GDrops[0].At, Point(33, 44));
  EXPECT_EQ(GDrops[1].Window, &Form);
}

TEST_F(FileDrop, WhereNoWindowAcceptsFilesTheDragIsRefused) {
  for (TControl* Under : std::vector<TControl*>{&Form, Panel, Edit, Label})
    EXPECT_EQ(SendFileDrop(Under, 2, 2, TwoFiles), TDropAnswer::Refused);
  // A window that accepts files does not make its parent accept them.
  DragAcceptFiles(Edit->Handle(), true);
  EXPECT_EQ(SendFileDrop(Panel, 150, 5, TwoFiles), TDropAnswer::Refused);
  EXPECT_EQ(SendFileDrop(Edit, 3, 4, TwoFiles), TDropAnswer::Copy);
  ProcessEvents();
  ASSERT_EQ(GDrops.size(), 1u);
  EXPECT_EQ(GDrops[0].Window, Edit);
}

TEST_F(FileDrop, OnlyFilesOfThisMachineAreDroppedAndNeverMoved) {
  DragAcceptFiles(Form.Handle(), true);
  struct Case {
    const char* Name;
    AnsiString UriList;
    bool MoveOnly;
    TDropAnswer Answer;
  };
  const Case Cases[] = {
      {"web addresses", "https://example.com/a.txt\r\n", false, TDropAnswer::Refused},
      {"a file of another machine", "file://elsewhere.example/a.txt\r\n", false,
       TDropAnswer::Refused},
      {"plain text", "", false, TDropAnswer::Refused},
      {"files that the source only moves", TwoFiles, true, TDropAnswer::Refused},
      {"a local file among web addresses", "https://example.com/a\r\nfile:///tmp/b\r\n", false,
       TDropAnswer::Copy},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    GDrops.clear();
    EXPECT_EQ(SendFileDrop(Edit, 3, 4, C.UriList, C.MoveOnly), C.Answer);
    ProcessEvents();
    EXPECT_EQ(GDrops.size(), C.Answer == TDropAnswer::Refused ? 0u : 1u);
  }
  ASSERT_EQ(GDrops.size(), 1u);
  EXPECT_EQ(GDrops[0].Files, (std::vector<AnsiString>{"/tmp/b"}));
}

TEST_F(FileDrop, ADisabledWindowIsPassedOverAndAWindowMadeAgainAcceptsNoFiles) {
  DragAcceptFiles(Form.Handle(), true);
  DragAcceptFiles(Panel->Handle(), true);
  // The panel that accepts the files is disabled: as the mouse, the drop goes to the form.
  Panel->SetEnabled(false);
  EXPECT_EQ(SendFileDrop(Edit, 3, 4, TwoFiles), TDropAnswer::Copy);
  ProcessEvents();
  Panel->SetEnabled(true);
  // With the whole window disabled, nothing takes it.
  Form.SetEnabled(false);
  EXPECT_EQ(SendFileDrop(Edit, 3, 4, TwoFiles), TDropAnswer::Refused);
  ProcessEvents();
  Form.SetEnabled(true);

  Panel->RecreateWnd();
  ProcessEvents();
  EXPECT_FALSE(Accepts(Panel));
  EXPECT_EQ(SendFileDrop(Edit, 3, 4, TwoFiles), TDropAnswer::Copy);
  ProcessEvents();
  ASSERT_EQ(GDrops.size(), 2u);
  EXPECT_EQ(GDrops[0].Window, &Form);
  EXPECT_EQ(GDrops[1].Window, &Form);
}

TEST_F(FileDrop, ADropWhoseWindowGoesBeforeItsMessageIsNotDelivered) {
  DragAcceptFiles(Panel->Handle(), true);
  EXPECT_EQ(SendFileDrop(Panel, 5, 5, TwoFiles), TDropAnswer::Copy);
  Panel->RecreateWnd();
  ProcessEvents();
  EXPECT_TRUE(GDrops.empty());
}

}  // namespace
