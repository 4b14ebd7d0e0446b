// The edit and the memo: their text as bytes, the memo's lines and what it shows, typing, and the
// keys they take.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/classes/Streaming.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestHooks.h"
#include "platform/vcl/WinApi.h"

namespace {

using platform_detail::GrabPixels;
using platform_detail::ProcessEvents;
using platform_detail::SendKey;
using platform_detail::SendText;

std::vector<AnsiString> LinesOf(TStrings* Lines) {
  std::vector<AnsiString> Result;
  for (int I = 0; I < Lines->Count(); ++I) Result.push_back(Lines->Strings(I));
  return Result;
}

std::filesystem::path WriteTemp(const std::string& Name, const std::string& Bytes) {
  const auto Path = std::filesystem::temp_directory_path() / Name;
  std::ofstream(Path, std::ios::binary) << Bytes;
  return Path;
}

// A shown form with a memo on it.
class MemoTest : public testing::Test {
 protected:
  void SetUp() override {
    Form.SetClientSize(300, 200);
    Memo = new TMemo(&Form);
    Memo->SetParent(&Form);
    Memo->SetBounds(10, 10, 120, 100);
  }
  void Show() {
    Form.Show();
    ProcessEvents();
  }

  TForm Form{nullptr};
  TMemo* Memo = nullptr;
};

struct LinesCase {
  const char* Text;
  std::vector<AnsiString> Lines;
};

const LinesCase LinesCases[] = {
    {"", {}},
    {"one", {"one"}},
    {"one\r\ntwo", {"one", "two"}},
    {"one\ntwo\rthree", {"one", "two", "three"}},
    {"one\r\n", {"one"}},
    {"one\r\n\r\n", {"one", ""}},
    {"\r\n", {""}},
    {"a\r\rb", {"a", "", "b"}},
    {"a\n\r", {"a", ""}},
};

TEST_F(MemoTest, LinesEndAtCrLfLfOrCrAndAFinalBreakMakesNoLine) {
  for (const bool Windowed : {false, true}) {
    if (Windowed) Show();
    for (const LinesCase& Case : LinesCases) {
      SCOPED_TRACE(testing::Message()
                   << (Windowed ? "window, " : "no window, ") << '"' << Case.Text << '"');
      Memo->SetText(Case.Text);
      EXPECT_EQ(Memo->Text(), Case.Text);
      EXPECT_EQ(LinesOf(Memo->Lines()), Case.Lines);
      EXPECT_EQ(Memo->Lines()->Count(), static_cast<int>(Case.Lines.size()));
    }
  }
}

TEST_F(MemoTest, ALineLongerThanThePaneIsOneLine) {
  Show();
  ASSERT_TRUE(Memo->WordWrap());
  const AnsiString Long = "pneumonoultramicroscopicsilicovolcanoconiosis " + AnsiString(300, 'x');
  Memo->SetText(Long + "\r\nshort");
  ProcessEvents();
  EXPECT_EQ(LinesOf(Memo->Lines()), (std::vector<AnsiString>{Long, "short"}));
}

TEST_F(MemoTest, LoadingAFileKeepsItsBytesAndShowsThemAsText) {
  Show();
  struct Case {
    std::string Bytes;
    int Shown;  // characters the pane shows
  };
  // Windows-1252 where the bytes are not UTF-8; a break counts as one character in the pane.
  const Case Cases[] = {
      {"caf\xc3\xa9\r\nna\xc3\xafve", 10},
      {"caf\xe9\r\nna\xefve", 10},
      {std::string("nul\0byte", 8), 8},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Bytes);
    const auto Path = WriteTemp("gleaner-memo-load.txt", C.Bytes);
    Memo->Lines()->LoadFromFile(Path.string());
    EXPECT_EQ(Memo->Text(), C.Bytes);
    Memo->SelectAll();
    EXPECT_EQ(Memo->SelLength(), C.Shown);
    std::filesystem::remove(Path);
  }
  try {
    Memo->Lines()->LoadFromFile("/no/such/folder/input.txt");
    ADD_FAILURE() << "no error";
  } catch (const EFOpenError& E) {
    EXPECT_EQ(E.Message(), "Cannot open file /no/such/folder/input.txt: No such file or directory");
  }
}

TEST_F(MemoTest, TypedTextBecomesTheLinesAndSurvivesANewWindow) {
  Show();
  int Changes = 0;
  Memo->OnChange = [&](TObject*) { ++Changes; };
  Memo->SetFocus();
  ProcessEvents();
  ASSERT_TRUE(Memo->Focused());
  SendText("ab\nc");
  EXPECT_GT(Changes, 0);
  EXPECT_TRUE(Memo->Modified());
  EXPECT_EQ(Memo->Lines()->Count(), 2);
  EXPECT_EQ(Memo->Text(), "ab\r\nc");
  SendText("\n");
  EXPECT_EQ(Memo->Lines()->Count(), 2) << "a break at the end makes no line";

  Memo->Lines()->Add("d");
  EXPECT_EQ(Memo->Text(), "ab\r\nc\r\nd\r\n");
  Memo->SetSelStart(100);
  SendText("e");
  Memo->SetSelStart(1);
  // The pane's own text, read back before its window goes.
  Form.Hide();
  Memo->SetParent(nullptr);
  Memo->SetParent(&Form);
  Form.Show();
  ProcessEvents();
  EXPECT_EQ(LinesOf(Memo->Lines()), (std::vector<AnsiString>{"ab", "c", "d", "e"}));
  EXPECT_EQ(Memo->SelStart(), 1);
}

TEST_F(MemoTest, LineOperationsEditTheText) {
  Memo->Lines()->Add("b");
  Memo->Lines()->Insert(0, "a");
  Memo->Lines()->Add("d");
  Memo->Lines()->Insert(2, "c");
  EXPECT_EQ(Memo->Text(), "a\r\nb\r\nc\r\nd\r\n");
  Memo->Lines()->SetString(1, "B");
  Memo->Lines()->Delete(2);
  EXPECT_EQ(Memo->Text(), "a\r\nB\r\nd\r\n");
  Memo->SetText("x\ny");  // no break at the end: an added line starts on a line of its own
  Memo->Lines()->Add("z");
  EXPECT_EQ(LinesOf(Memo->Lines()), (std::vector<AnsiString>{"x", "y", "z"}));
  EXPECT_THROW(Memo->Lines()->Strings(3), EStringListError);
  Show();
  TStringList Other;
  Other.Add("one");
  Other.Add("two");
  Memo->Lines()->Assign(&Other);
  EXPECT_EQ(Memo->Text(), "one\r\ntwo\r\n");
}

size_t Differing(const std::vector<TColor>& A, const std::vector<TColor>& B) {
  if (A.size() != B.size()) return std::max(A.size(), B.size());
  size_t N = 0;
  for (size_t I = 0; I < A.size(); ++I) N += A[I] != B[I];
  return N;
}

// A memo that gets its text just before a message box owned by no window, or while that box
// waits for its answer, shows the text while the box is up, as a memo filled at rest does.
TEST_F(MemoTest, TextGivenAroundAnOwnerlessMessageBoxShowsWhileTheBoxIsUp) {
  std::string Many;  // more lines than the pane shows: the scroll bar comes with them
  for (int I = 0; I < 40; ++I) Many += "line " + std::to_string(I) + "\r\n";
  const auto File = WriteTemp("gleaner-memo-box.txt", Many);
  struct Route {
    const char* Name;
    std::function<void(TMemo*)> Give;
  };
  const Route Routes[] = {
      {"Text", [&](TMemo* M) { M->SetText(Many); }},
      {"Lines->Text, a short list", [](TMemo* M) { M->Lines()->SetText("cat\r\nmat\r\nsat\r\n"); }},
      {"Lines->Add",
       [](TMemo* M) {
         for (int I = 0; I < 40; ++I) M->Lines()->Add("added " + std::to_string(I));
       }},
      {"Lines->Add inside BeginUpdate",
       [](TMemo* M) {
         M->Lines()->BeginUpdate();
         for (int I = 0; I < 40; ++I) M->Lines()->Add("added " + std::to_string(I));
         M->Lines()->EndUpdate();
       }},
      {"Lines->LoadFromFile", [&](TMemo* M) { M->Lines()->LoadFromFile(File.string()); }},
      {"Lines->Clear", [](TMemo* M) { M->Lines()->Clear(); }},
  };
  Memo->SetScrollBars(ssVertical);
  auto* Reference = new TMemo(&Form);
  Reference->SetParent(&Form);
  Reference->SetBounds(140, 10, 120, 100);
  Reference->SetScrollBars(ssVertical);
  // The focus stays off both memos, so that no caret tells them apart.
  auto* Focus = new TButton(&Form);
  Focus->SetParent(&Form);
  Focus->SetBounds(10, 150, 75, 25);
  Show();
  Focus->SetFocus();

  for (const Route& R : Routes) {
    for (const bool During : {false, true}) {
      SCOPED_TRACE(testing::Message() << R.Name << (During ? ", while the box is up" : ", before"));
      Memo->SetText("old text");
      Reference->SetText("old text");
      ProcessEvents();
      const std::vector<TColor> Old = GrabPixels(Reference);
      R.Give(Reference);
      ProcessEvents();
      const std::vector<TColor> Expected = GrabPixels(Reference);
      ASSERT_NE(Differing(Expected, Old), 0u) << "the route changes nothing that shows";

      std::vector<TColor> Shown;
      int Ticks = 0;
      TTimer Look(nullptr);
      Look.SetInterval(10);
      Look.OnTimer = [&](TObject*) {
        if (platform_detail::ShownMessageBoxes().empty()) return;
        if (++Ticks == 1 && During) {
          R.Give(Memo);
          return;
        }
        Shown = GrabPixels(Memo);
        Look.SetEnabled(false);
        platform_detail::AnswerMessageBox(IDOK);
      };
      if (!During) R.Give(Memo);
      MessageBox(nullptr, "Look at the memo", "Memo", MB_OK | MB_ICONEXCLAMATION);
      EXPECT_EQ(Memo->Text(), Reference->Text());
      EXPECT_EQ(Differing(Shown, Expected), 0u) << "pixels that differ from the memo at rest";
    }
  }
  std::filesystem::remove(File);
}

// Enter goes to the form's default button unless the focused control takes it.
TEST(EditKeys, EnterPressesTheDefaultButtonOnlyFromControlsThatDoNotTakeIt) {
  TForm Form(nullptr);
  Form.SetClientSize(300, 200);
  auto* Edit = new TEdit(&Form);
  Edit->SetParent(&Form);
  auto* Memo = new TMemo(&Form);
  Memo->SetParent(&Form);
  Memo->SetTop(40);
  auto* Rich = new TRichEdit(&Form);
  Rich->SetParent(&Form);
  Rich->SetTop(140);
  auto* Button = new TButton(&Form);
  Button->SetParent(&Form);
  Button->SetLeft(200);
  Button->SetDefault(true);
  int Pressed = 0;
  Button->OnClick = [&](TObject*) { ++Pressed; };
  Form.Show();
  ProcessEvents();

  struct Case {
    TCustomEdit* Control;
    bool WantReturns;
    bool Presses;
  };
  const Case Cases[] = {
      {Edit, true, true}, {Memo, true, false}, {Memo, false, true}, {Rich, true, false}};
  for (const Case& C : Cases) {
    SCOPED_TRACE(testing::Message() << C.Control->ClassName() << " WantReturns " << C.WantReturns);
    if (auto* M = dynamic_cast<TCustomMemo*>(C.Control)) {
      M->SetWantReturns(C.WantReturns);
      M->Clear();
    }
    C.Control->SetFocus();
    ProcessEvents();
    Pressed = 0;
    SendKey(VK_RETURN, {}, '\r');
    EXPECT_EQ(Pressed, C.Presses ? 1 : 0);
    if (auto* M = dynamic_cast<TCustomMemo*>(C.Control)) {
      EXPECT_EQ(M->Text(), C.Presses ? "" : "\r\n");
    }
  }
}

TEST(EditText, TypingAndSettingTheTextAgree) {
  TForm Form(nullptr);
  auto* Edit = new TEdit(&Form);
  Edit->SetParent(&Form);
  Edit->SetText("ab");
  std::vector<AnsiString> Seen;
  Edit->OnChange = [&](TObject*) { Seen.push_back(Edit->Text()); };
  Form.Show();
  ProcessEvents();
  Edit->SetFocus();
  ProcessEvents();
  Edit->SetSelStart(2);
  SendText("c");
  EXPECT_EQ(Edit->Text(), "abc");
  EXPECT_TRUE(Edit->Modified());
  Edit->SetText("caf\xe9");
  EXPECT_EQ(Edit->Text(), "caf\xe9");
  EXPECT_FALSE(Edit->Modified());
  EXPECT_EQ(Seen, (std::vector<AnsiString>{"abc", "caf\xe9"}));

  Edit->SetSelStart(1);
  Edit->SetSelLength(2);
  EXPECT_EQ(Edit->SelStart(), 1);
  EXPECT_EQ(Edit->SelLength(), 2);
  Edit->SetReadOnly(true);
  SendText("x");
  EXPECT_EQ(Edit->Text(), "caf\xe9");
}

TEST(EditLayout, PropertiesAreStoredUnlessDefaultAndReadBack) {
  TForm Source(nullptr);
  Source.SetName("Form1");
  auto* Rich = new TRichEdit(&Source);
  Rich->SetName("Rich1");
  Rich->Clear();  // a named edit takes its name as its text, as in the designer
  Rich->SetParent(&Source);
  Rich->SetPlainText(true);
  Rich->SetReadOnly(true);
  Rich->SetScrollBars(ssVertical);
  Rich->Lines()->Add("first");
  Rich->Lines()->Add("second");
  auto* Edit = new TEdit(&Source);
  Edit->SetName("Edit1");
  EXPECT_EQ(Edit->Text(), "Edit1");
  Edit->SetParent(&Source);
  Edit->SetText("C:\\Gleaner.txt");
  const AnsiString Layout = WriteComponentRes(&Source);
  EXPECT_NE(Layout.find("ScrollBars = ssVertical"), AnsiString::npos) << Layout;
  EXPECT_EQ(Layout.find("WordWrap"), AnsiString::npos) << Layout;
  EXPECT_EQ(Layout.find("HideScrollBars"), AnsiString::npos) << Layout;

  TForm Copy(nullptr);
  ReadComponentRes(Layout, &Copy);
  auto* RichCopy = dynamic_cast<TRichEdit*>(Copy.FindComponent("Rich1"));
  auto* EditCopy = dynamic_cast<TEdit*>(Copy.FindComponent("Edit1"));
  ASSERT_TRUE(RichCopy && EditCopy);
  EXPECT_TRUE(RichCopy->PlainText());
  EXPECT_TRUE(RichCopy->ReadOnly());
  EXPECT_TRUE(RichCopy->WordWrap());
  EXPECT_EQ(RichCopy->ScrollBars(), ssVertical);
  EXPECT_EQ(RichCopy->Text(), "first\r\nsecond\r\n");
  EXPECT_EQ(EditCopy->Text(), "C:\\Gleaner.txt");
  EXPECT_TRUE(EditCopy->TabStop());
}

}  // namespace
