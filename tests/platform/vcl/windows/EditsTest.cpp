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

#include "MemoLines.h"
#include "platform/classes/Streaming.h"
#include "platform/testing/TestHooks.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/WinApi.h"

namespace {

using platform_detail::GrabPixels;
using platform_detail::ProcessEvents;
using platform_detail::SendKey;
using platform_detail::SendMouse;
using platform_detail::SendText;
using platform_detail::TMouseAction;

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

// Lines of words, now and then one too long for a narrow pane (with spaces or without), with
// CR LF after each.
std::string ManyLines(int Count) {
  std::string Text;
  for (int I = 0; I < Count; ++I) {
    if (I % 97 == 41)
      Text += "long" + std::string(60, static_cast<char>('a' + I % 26));
    else if (I % 89 == 13)
      Text += "a line of several words that wraps in a narrow pane " + std::to_string(I);
    else
      Text += "word" + std::to_string(I);
    Text += "\r\n";
  }
  return Text;
}

// Where line Index of Text starts, in characters of the pane (a CR LF counts as one).
int LineStart(const std::string& Text, int Index) {
  int Chars = 0;
  for (size_t I = 0; I < Text.size() && Index > 0; ++I) {
    if (Text[I] == '\r') continue;
    ++Chars;
    if (Text[I] == '\n') --Index;
  }
  return Chars;
}

// The line of Text that holds character Position of the pane.
int LineAt(const std::string& Text, int Position) {
  int Line = 0;
  for (size_t I = 0; I < Text.size() && Position > 0; ++I) {
    if (Text[I] == '\r') continue;
    --Position;
    if (Text[I] == '\n') ++Line;
  }
  return Line;
}

// A read-only memo beside an editable one of the same size and text, which shows the text
// with every line on its own as the read-only one must too; and a button to take the focus,
// so that no caret tells them apart.
class ReadOnlyMemoTest : public testing::Test {
 protected:
  void SetUp() override {
    Form.SetClientSize(420, 260);
    for (TRichEdit** Memo : {&ReadOnlyPane, &EditablePane}) {
      *Memo = new TRichEdit(&Form);
      (*Memo)->SetParent(&Form);
      (*Memo)->SetBounds(Memo == &ReadOnlyPane ? 10 : 210, 10, 180, 181);
      (*Memo)->SetScrollBars(ssVertical);
      (*Memo)->SetColor(clBtnFace);
      (*Memo)->SetHideSelection(false);
    }
    ReadOnlyPane->SetReadOnly(true);
    Focus = new TButton(&Form);
    Focus->SetParent(&Form);
    Focus->SetBounds(10, 220, 75, 25);
    Form.Show();
    Focus->SetFocus();
    ProcessEvents();
  }

  void Fill(const std::string& Text) {
    for (TRichEdit* Memo : {ReadOnlyPane, EditablePane}) Memo->Lines()->SetText(Text);
    ProcessEvents();
  }

  // The same keys pressed in both memos; the focus then goes back to the button.
  void Press(unsigned short Key, TShiftState Shift = {}, int Times = 1) {
    for (TRichEdit* Memo : {ReadOnlyPane, EditablePane}) {
      Memo->SetFocus();
      ProcessEvents();
      for (int I = 0; I < Times; ++I) SendKey(Key, Shift);
    }
    Focus->SetFocus();
    ProcessEvents();
  }

  // Shows every line of the editable memo once, so that it knows how many lines of the pane
  // each takes and its scroll bar is exact (until then it counts one for a line it has not
  // shown); then both memos go to the start.
  void ShowEveryEditableLine() { ShowEveryLine({EditablePane}); }

  void ShowEveryLine(std::initializer_list<TRichEdit*> Memos) {
    for (TRichEdit* Memo : Memos) {
      Memo->SetFocus();
      ProcessEvents();
      SendKey(VK_HOME, {ssCtrl});
      for (int Was = -1; Memo->SelStart() != Was;) {
        Was = Memo->SelStart();
        SendKey(VK_NEXT);
      }
    }
    Press(VK_HOME, {ssCtrl});
  }

  // Drags the thumb of both scroll bars from the top, where it is at the start, to Y: the line
  // shown first then follows from the count of lines above it.
  void DragThumb(int Y) {
    for (TRichEdit* Memo : {ReadOnlyPane, EditablePane}) {
      const int X = Memo->Width() - 10;
      SendMouse(Memo, TMouseAction::Press, X, 21);
      SendMouse(Memo, TMouseAction::Move, X, Y);
      SendMouse(Memo, TMouseAction::Release, X, Y);
    }
    Focus->SetFocus();
    ProcessEvents();
  }

  // Pixels of the read-only memo that differ from the editable one's, at the same place and
  // one row above and below, so that a line placed a fraction of a pixel off, as the second
  // part of a wrapped line may be, does not count; nor do the rows at the edges of the text,
  // where such a line is cut by a row more or less.
  size_t DifferingPixels() {
    const std::vector<TColor> Shown = GrabPixels(ReadOnlyPane);
    const std::vector<TColor> Expected = GrabPixels(EditablePane);
    return DifferingNearby(Shown, Expected, static_cast<size_t>(ReadOnlyPane->Width()));
  }

  static size_t DifferingNearby(const std::vector<TColor>& Shown,
                                const std::vector<TColor>& Expected, size_t Row) {
    if (Shown.size() != Expected.size()) return std::max(Shown.size(), Expected.size());
    const size_t Edge = 3 * Row;  // the border and the row inside it
    size_t N = 0;
    for (size_t I = Edge; I + Edge < Shown.size(); ++I)
      N +=
          Shown[I] != Expected[I] && Shown[I] != Expected[I - Row] && Shown[I] != Expected[I + Row];
    return N;
  }

  TForm Form{nullptr};
  TRichEdit* ReadOnlyPane = nullptr;
  TRichEdit* EditablePane = nullptr;
  TButton* Focus = nullptr;
};

TEST_F(ReadOnlyMemoTest, ALargeListIsCompleteAtOnceAndScrollsToItsEnd) {
  std::string Text;
  for (int I = 0; I < 30000; ++I) Text += "w" + std::to_string(I) + "\r\n";
  Fill(Text);
  EXPECT_EQ(ReadOnlyPane->Text(), Text);
  ASSERT_EQ(ReadOnlyPane->Lines()->Count(), 30000);
  EXPECT_EQ(ReadOnlyPane->Lines()->Strings(0), "w0");
  EXPECT_EQ(ReadOnlyPane->Lines()->Strings(64), "w64");
  EXPECT_EQ(ReadOnlyPane->Lines()->Strings(29999), "w29999");
  EXPECT_EQ(DifferingPixels(), 0u) << "the first screen";
  DragThumb(90);
  EXPECT_EQ(DifferingPixels(), 0u) << "the thumb dragged to the middle";
  Press(VK_END, {ssCtrl});
  EXPECT_EQ(DifferingPixels(), 0u) << "the end";
  EXPECT_EQ(ReadOnlyPane->SelStart(), LineStart(Text, 30000));
  ReadOnlyPane->SelectAll();
  EXPECT_EQ(ReadOnlyPane->SelStart(), 0);
  EXPECT_EQ(ReadOnlyPane->SelLength(), LineStart(Text, 30000));
}

TEST_F(ReadOnlyMemoTest, LinesThatWrapAreCountedBeforeTheyAreShown) {
  const std::string Text = ManyLines(700);
  Fill(Text);
  ShowEveryEditableLine();
  EXPECT_EQ(DifferingPixels(), 0u) << "the first screen";
  for (const int Y : {60, 100, 140}) {
    DragThumb(Y);
    EXPECT_EQ(DifferingPixels(), 0u) << "the thumb dragged to " << Y;
    Press(VK_HOME, {ssCtrl});
  }
  Press(VK_END, {ssCtrl});
  EXPECT_EQ(DifferingPixels(), 0u) << "the end, with the scroll bar";
  Press(VK_HOME, {ssCtrl});
  Press(VK_DOWN, {}, 150);
  EXPECT_EQ(DifferingPixels(), 0u) << "150 lines down";
  EXPECT_EQ(ReadOnlyPane->SelStart(), EditablePane->SelStart());
}

// Past a size, lines that may wrap are counted one each until they are shown, as the editable
// memo counts them: the text is complete at once and the count becomes exact as it is shown.
TEST_F(ReadOnlyMemoTest, ALargeTextOfLongLinesCountsTheLinesItShows) {
  std::string Text;
  for (int I = 0; I < 3000; ++I)
    Text += "line " + std::to_string(I) + " is long enough to wrap in the pane, twice or more\r\n";
  Fill(Text);
  EXPECT_EQ(ReadOnlyPane->Text(), Text);
  EXPECT_EQ(ReadOnlyPane->Lines()->Count(), 3000);
  Press(VK_END, {ssCtrl});
  EXPECT_EQ(ReadOnlyPane->SelStart(), LineStart(Text, 3000));
  ShowEveryLine({ReadOnlyPane, EditablePane});
  EXPECT_EQ(DifferingPixels(), 0u) << "the first screen";
  DragThumb(100);
  EXPECT_EQ(DifferingPixels(), 0u) << "the thumb dragged";
  Press(VK_END, {ssCtrl});
  EXPECT_EQ(DifferingPixels(), 0u) << "the end, with the scroll bar";
}

TEST_F(ReadOnlyMemoTest, TheLinesAreCountedAgainForANewWidthFontOrWrap) {
  const std::string Text = ManyLines(700);
  Fill(Text);
  const std::function<void(TRichEdit*)> Changes[] = {
      [](TRichEdit* M) { M->SetWidth(150); },      [](TRichEdit* M) { M->Font()->SetSize(11); },
      [](TRichEdit* M) { M->SetWordWrap(false); }, [](TRichEdit* M) { M->SetWordWrap(true); },
      [](TRichEdit* M) { M->SetWidth(190); },
  };
  int Step = 0;
  for (const auto& Change : Changes) {
    SCOPED_TRACE(testing::Message() << "change " << Step++);
    Change(ReadOnlyPane);
    Change(EditablePane);
    ProcessEvents();
    ShowEveryEditableLine();
    EXPECT_EQ(DifferingPixels(), 0u) << "the start";
    DragThumb(100);
    EXPECT_EQ(DifferingPixels(), 0u) << "the thumb dragged";
    Press(VK_END, {ssCtrl});
    EXPECT_EQ(DifferingPixels(), 0u) << "the end, with the scroll bar";
  }
  EXPECT_EQ(ReadOnlyPane->Text(), Text);
}

TEST_F(ReadOnlyMemoTest, ASelectionIsShownAndCopiedWithItsLineBreaks) {
  const std::string Text = ManyLines(200);
  Fill(Text);
  ShowEveryEditableLine();
  // Inside a line past the first screen.
  for (TRichEdit* Memo : {ReadOnlyPane, EditablePane}) {
    Memo->SetSelStart(LineStart(Text, 30) + 1);
    Memo->SetSelLength(3);
  }
  ProcessEvents();
  EXPECT_EQ(DifferingPixels(), 0u) << "a selection inside a line";

  // Across several lines.
  const int From = LineStart(Text, 60) + 2;
  const int To = LineStart(Text, 70) + 3;
  for (TRichEdit* Memo : {ReadOnlyPane, EditablePane}) {
    Memo->SetSelStart(From);
    Memo->SetSelLength(To - From);
  }
  EXPECT_EQ(ReadOnlyPane->SelStart(), From);
  EXPECT_EQ(ReadOnlyPane->SelLength(), To - From);
  Press(VK_DOWN, {ssShift}, 30);
  EXPECT_EQ(ReadOnlyPane->SelStart(), EditablePane->SelStart());
  EXPECT_EQ(ReadOnlyPane->SelLength(), EditablePane->SelLength());

  ReadOnlyPane->SetSelStart(From);
  ReadOnlyPane->SetSelLength(To - From);
  ReadOnlyPane->SetFocus();
  ProcessEvents();
  SendKey('C', {ssCtrl});
  EditablePane->Clear();
  EditablePane->SetFocus();
  ProcessEvents();
  SendKey('V', {ssCtrl});
  const size_t Start = Text.find("word60") + 2;
  const size_t End = Text.find("word70") + 3;
  EXPECT_EQ(EditablePane->Text(), Text.substr(Start, End - Start));
}

TEST_F(ReadOnlyMemoTest, TheKeysAndTheMouseMoveAndSelectAsInAnEditableMemo) {
  const std::string Text = ManyLines(300);
  Fill(Text);
  Press(VK_DOWN, {}, 70);
  EXPECT_GT(ReadOnlyPane->SelStart(), LineStart(Text, 64));
  EXPECT_EQ(ReadOnlyPane->SelStart(), EditablePane->SelStart());
  Press(VK_END);
  struct Step {
    unsigned short Key;
    TShiftState Shift;
    int Times;
  };
  const Step Steps[] = {
      {VK_RIGHT, {ssCtrl, ssShift}, 3},
      {VK_LEFT, {ssCtrl, ssShift}, 5},
      {VK_RIGHT, {ssCtrl}, 4},
      {VK_LEFT, {ssCtrl}, 2},
      {VK_UP, {ssShift}, 3},
      {VK_END, {ssShift}, 1},
      {VK_HOME, {}, 1},
      {VK_RIGHT, {ssShift}, 9},
  };
  for (const Step& S : Steps) {
    SCOPED_TRACE(testing::Message() << "key " << S.Key << " times " << S.Times);
    Press(S.Key, S.Shift, S.Times);
    EXPECT_EQ(ReadOnlyPane->SelStart(), EditablePane->SelStart());
    EXPECT_EQ(ReadOnlyPane->SelLength(), EditablePane->SelLength());
  }
  // A page moves the caret by the lines the pane shows; a line a fraction of a pixel off may
  // make the page a line shorter.
  const int Before = LineAt(Text, ReadOnlyPane->SelStart());
  Press(VK_NEXT, {}, 3);
  EXPECT_GT(LineAt(Text, ReadOnlyPane->SelStart()), Before + 20);
  EXPECT_NEAR(LineAt(Text, ReadOnlyPane->SelStart()), LineAt(Text, EditablePane->SelStart()), 1);
  Press(VK_PRIOR, {}, 2);
  EXPECT_NEAR(LineAt(Text, ReadOnlyPane->SelStart()), LineAt(Text, EditablePane->SelStart()), 1);
  Press('A', {ssCtrl});
  EXPECT_EQ(ReadOnlyPane->SelStart(), 0);
  EXPECT_EQ(ReadOnlyPane->SelLength(), LineStart(Text, 300));

  // A double click selects a word, and a third click the line under the pointer: the first
  // line shown, with the thumb dragged to where the memos show the same lines.
  ShowEveryEditableLine();
  for (const int Y : {30, 50, 80, 130}) {
    SCOPED_TRACE(testing::Message() << "thumb at " << Y);
    Press(VK_HOME, {ssCtrl});
    DragThumb(Y);
    for (TRichEdit* Memo : {ReadOnlyPane, EditablePane}) {
      for (const auto Action : {TMouseAction::Press, TMouseAction::Release,
                                TMouseAction::DoubleClick, TMouseAction::Release}) {
        SendMouse(Memo, Action, 30, 8);
      }
    }
    EXPECT_EQ(ReadOnlyPane->SelStart(), EditablePane->SelStart());
    EXPECT_EQ(ReadOnlyPane->SelLength(), EditablePane->SelLength());
    for (TRichEdit* Memo : {ReadOnlyPane, EditablePane}) {
      SendMouse(Memo, TMouseAction::Press, 30, 8);
      SendMouse(Memo, TMouseAction::Release, 30, 8);
    }
    EXPECT_GT(ReadOnlyPane->SelStart(), 0);
    EXPECT_EQ(ReadOnlyPane->SelStart(), EditablePane->SelStart());
    EXPECT_EQ(ReadOnlyPane->SelLength(), EditablePane->SelLength());
  }
}

TEST_F(ReadOnlyMemoTest, AMemoMadeEditableCountsTheLinesItIsGiven) {
  std::string Text;  // no line wraps: either memo knows how many lines each takes
  for (int I = 0; I < 150; ++I) Text += "w" + std::to_string(I) + "\r\n";
  Fill(Text);
  Press(VK_NEXT);
  ReadOnlyPane->SetSelStart(LineStart(Text, 20));
  ReadOnlyPane->SetSelLength(2);
  const std::vector<TColor> WhileReadOnly = GrabPixels(ReadOnlyPane);
  ReadOnlyPane->SetReadOnly(false);
  EXPECT_EQ(ReadOnlyPane->SelStart(), LineStart(Text, 20));
  EXPECT_EQ(ReadOnlyPane->SelLength(), 2);
  ProcessEvents();
  EXPECT_EQ(DifferingNearby(GrabPixels(ReadOnlyPane), WhileReadOnly,
                            static_cast<size_t>(ReadOnlyPane->Width())),
            0u)
      << "the same lines and selection";
  ReadOnlyPane->SetSelStart(LineStart(Text, 150));
  ReadOnlyPane->SetFocus();
  ProcessEvents();
  SendText("more\nand more");
  EXPECT_TRUE(ReadOnlyPane->Modified());
  EXPECT_EQ(ReadOnlyPane->Lines()->Count(), 152);
  EXPECT_EQ(ReadOnlyPane->Text(), Text + "more\r\nand more");
  ReadOnlyPane->SetReadOnly(true);
  EXPECT_EQ(ReadOnlyPane->Lines()->Count(), 152);
  EXPECT_EQ(ReadOnlyPane->Text(), Text + "more\r\nand more");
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
