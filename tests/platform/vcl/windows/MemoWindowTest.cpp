// The memo's window at work on its own text: large texts whose lines span the parts the memo
// keeps them in, editing and undo, the clipboard, the mouse, wrapped rows, Tab, a read-only
// memo, and what assistive technology reads of it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MemoLines.h"
#include "platform/testing/TestHooks.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/WinApi.h"

namespace {

using platform_detail::ProcessEvents;
using platform_detail::SendKey;
using platform_detail::SendMouse;
using platform_detail::SendText;
using platform_detail::TMouseAction;

// The lines of Text as the memo must find them: split at CR LF, LF or CR, with no line for a
// break at the very end.
std::vector<AnsiString> SplitLines(const std::string& Text) {
  std::vector<AnsiString> Lines;
  std::string Line;
  for (std::size_t I = 0; I < Text.size(); ++I) {
    if (Text[I] != '\r' && Text[I] != '\n') {
      Line += Text[I];
      continue;
    }
    if (Text[I] == '\r' && I + 1 < Text.size() && Text[I + 1] == '\n') ++I;
    Lines.push_back(Line);
    Line.clear();
  }
  if (!Line.empty()) Lines.push_back(Line);
  return Lines;
}

// The characters the window shows for Text (UTF-8): a UTF-16 unit each, a break one.
int ShownLength(const std::string& Text) {
  int N = 0;
  for (std::size_t I = 0; I < Text.size(); ++I) {
    const auto B = static_cast<unsigned char>(Text[I]);
    if (B == '\r' && I + 1 < Text.size() && Text[I + 1] == '\n') continue;
    if ((B & 0xC0) != 0x80) ++N;
    if (B >= 0xF0) ++N;
  }
  return N;
}

AnsiString Joined(const std::vector<AnsiString>& Lines) {
  AnsiString Text;
  for (const AnsiString& L : Lines) Text += L + "\r\n";
  return Text;
}

// A text of Bytes or more, its lines ended in turn by CR LF, LF and CR, of many lengths, some
// with letters of two and four bytes.
std::string MixedText(std::size_t Bytes) {
  static const char* Breaks[] = {"\r\n", "\n", "\r"};
  std::string Text;
  for (int I = 0; Text.size() < Bytes; ++I) {
    Text += "line " + std::to_string(I);
    if (I % 7 == 3) Text += " caf\xc3\xa9";
    if (I % 11 == 5) Text += " \xf0\x9f\x98\x80 smile";
    Text += std::string(static_cast<std::size_t>(I % 53), 'x');
    Text += Breaks[I % 3];
  }
  return Text;
}

// A shown form with a memo and a button to take the focus.
class MemoWindow : public testing::Test {
 protected:
  void SetUp() override {
    Form.SetClientSize(300, 200);
    Memo = new TMemo(&Form);
    Memo->SetParent(&Form);
    Memo->SetBounds(10, 10, 200, 120);
    Button = new TButton(&Form);
    Button->SetParent(&Form);
    Button->SetBounds(10, 150, 75, 25);
    Form.Show();
    ProcessEvents();
  }

  void FocusMemo() {
    Memo->SetFocus();
    ProcessEvents();
  }

  void Click(int X, int Y, TShiftState Shift = {}) {
    SendMouse(Memo, TMouseAction::Press, X, Y, mbLeft, Shift);
    SendMouse(Memo, TMouseAction::Release, X, Y, mbLeft, Shift);
  }

  TForm Form{nullptr};
  TMemo* Memo = nullptr;
  TButton* Button = nullptr;
};

// The memo keeps a large text in parts of whole lines; a line break at the edge of a part,
// whatever its kind, ends one line only.
TEST_F(MemoWindow, ALargeTextKeepsItsBytesAndItsLinesWhereverTheyAreKept) {
  struct Case {
    const char* Name;
    std::string Text;
  };
  std::vector<Case> Cases = {{"mixed breaks", MixedText(300000)}};
  // A CR LF whose CR or LF falls where a part may end (a power of two from 8 KiB to 128 KiB
  // from the start), and lone CRs and LFs there; short lines of LF before it.
  for (std::size_t Part = 1 << 13; Part <= 1 << 17; Part *= 2) {
    for (const std::size_t Pad : {Part - 1, Part}) {
      for (const char* Break : {"\r\n", "\r", "\n", "\r\r\n\n"}) {
        std::string Text;
        while (Text.size() + 100 < Pad) Text += std::string(99, 'a') + "\n";
        Text += std::string(Pad - Text.size(), 'a');
        Text += Break + MixedText(20000) + "end";
        Cases.push_back({"a break where a part may end", Text});
      }
    }
  }
  for (const bool Windowed : {false, true}) {
    if (!Windowed) Memo->SetParent(nullptr);
    for (const Case& C : Cases) {
      SCOPED_TRACE(testing::Message() << C.Name << ", " << C.Text.size() << " bytes"
                                      << (Windowed ? ", window" : ", no window"));
      Memo->SetText(C.Text);
      EXPECT_EQ(Memo->Text(), C.Text);
      const std::vector<AnsiString> Expected = SplitLines(C.Text);
      ASSERT_EQ(Memo->Lines()->Count(), static_cast<int>(Expected.size()));
      EXPECT_EQ(LinesOf(Memo->Lines()), Expected);
      if (Windowed) {
        Memo->SelectAll();
        EXPECT_EQ(Memo->SelLength(), ShownLength(C.Text));
      }
    }
    Memo->SetParent(&Form);
    ProcessEvents();
  }
}

TEST_F(MemoWindow, TypingDeepInALargeTextEditsThatLineAndUndoTakesItBack) {
  const std::string Text = MixedText(400000);
  const std::vector<AnsiString> Lines = SplitLines(Text);
  Memo->Lines()->SetText(Text);
  int Changes = 0;
  Memo->OnChange = [&](TObject*) { ++Changes; };
  FocusMemo();
  const int Line = static_cast<int>(Lines.size()) * 2 / 3;
  int Start = 0;
  for (int I = 0; I < Line; ++I) Start += ShownLength(Lines[static_cast<std::size_t>(I)]) + 1;
  Memo->SetSelStart(Start);
  SendText("new\nhere ");
  EXPECT_GT(Changes, 0);
  EXPECT_TRUE(Memo->Modified());
  std::vector<AnsiString> Edited = Lines;
  Edited[static_cast<std::size_t>(Line)] = "here " + Lines[static_cast<std::size_t>(Line)];
  Edited.insert(Edited.begin() + Line, "new");
  EXPECT_EQ(LinesOf(Memo->Lines()), Edited);
  // Once edited, the text is its lines joined by CR LF.
  EXPECT_EQ(Memo->Text(), Joined(Edited));
  EXPECT_EQ(Memo->SelStart(), Start + 9);

  SendKey('Z', {ssCtrl});  // "here "
  SendKey('Z', {ssCtrl});  // the break
  SendKey('Z', {ssCtrl});  // "new"
  EXPECT_EQ(LinesOf(Memo->Lines()), Lines);
  EXPECT_EQ(Memo->SelStart(), Start);
  SendKey('Y', {ssCtrl});
  EXPECT_EQ(Memo->Lines()->Strings(Line), "new" + Lines[static_cast<std::size_t>(Line)]);
  EXPECT_EQ(Memo->Lines()->Count(), static_cast<int>(Lines.size()));
}

TEST_F(MemoWindow, UndoTakesBackARunOfTypingOrDeletingAndEachBreakAsOne) {
  FocusMemo();
  SendText("ab\ncd");
  struct Step {
    unsigned short Key;
    TShiftState Shift;
    AnsiString Text;
  };
  const Step Steps[] = {
      {'Z', {ssCtrl}, "ab\r\n"},   {'Z', {ssCtrl}, "ab"},       {'Z', {ssCtrl}, ""},
      {'Z', {ssCtrl}, ""},         {'Y', {ssCtrl}, "ab"},       {'Z', {ssCtrl, ssShift}, "ab\r\n"},
      {'Y', {ssCtrl}, "ab\r\ncd"}, {'Y', {ssCtrl}, "ab\r\ncd"},
  };
  for (const Step& S : Steps) {
    SendKey(S.Key, S.Shift);
    EXPECT_EQ(Memo->Text(), S.Text) << "after " << static_cast<char>(S.Key);
  }
  Memo->SetText("hello");
  FocusMemo();
  SendKey(VK_END, {ssCtrl});
  SendKey(VK_BACK);
  SendKey(VK_BACK);
  SendKey(VK_LEFT);
  SendKey(VK_LEFT);
  SendKey(VK_DELETE);
  EXPECT_EQ(Memo->Text(), "hl");
  SendKey('Z', {ssCtrl});
  EXPECT_EQ(Memo->Text(), "hel") << "the delete after the caret moved is an edit of its own";
  SendKey('Z', {ssCtrl});
  EXPECT_EQ(Memo->Text(), "hello") << "the run of backspaces is one";
  SendKey('Z', {ssCtrl});
  EXPECT_EQ(Memo->Text(), "hello") << "the text set by the program is not undone";
  SendKey(VK_BACK, {ssCtrl});
  EXPECT_EQ(Memo->Text(), "") << "Ctrl+Backspace deletes the word";
}

TEST_F(MemoWindow, TheClipboardKeysOfBothFamiliesCutCopyAndPaste) {
  struct Keys {
    const char* Name;
    unsigned short CutKey;
    TShiftState CutShift;
    unsigned short CopyKey;
    TShiftState CopyShift;
    unsigned short PasteKey;
    TShiftState PasteShift;
  };
  const Keys Families[] = {
      {"Ctrl+X, C, V", 'X', {ssCtrl}, 'C', {ssCtrl}, 'V', {ssCtrl}},
      {"Shift+Del, Ctrl+Ins, Shift+Ins",
       VK_DELETE,
       {ssShift},
       VK_INSERT,
       {ssCtrl},
       VK_INSERT,
       {ssShift}},
  };
  for (const Keys& K : Families) {
    SCOPED_TRACE(K.Name);
    Memo->SetText("one two\r\nthree");
    FocusMemo();
    Memo->SetSelStart(4);
    Memo->SetSelLength(6);  // "two", the break and "th"
    SendKey(K.CutKey, K.CutShift);
    EXPECT_EQ(Memo->Text(), "one ree");
    SendKey(VK_END, {ssCtrl});
    SendKey(K.PasteKey, K.PasteShift);
    EXPECT_EQ(Memo->Text(), "one reetwo\r\nth");
    EXPECT_EQ(Memo->SelStart(), 13);
    Memo->SelectAll();
    SendKey(K.CopyKey, K.CopyShift);
    SendKey(VK_END, {ssCtrl});
    SendKey(K.PasteKey, K.PasteShift);
    EXPECT_EQ(Memo->Text(), "one reetwo\r\nthone reetwo\r\nth");
  }
}

TEST_F(MemoWindow, TheMousePlacesTheCaretAndSelectsByDragWordAndLine) {
  Memo->SetText("alpha beta gamma\r\nsecond line");
  FocusMemo();
  // Points in the first row, and past the text's end.
  const int Left = 6, Row = 9, FarX = 195, Below = 110;
  Click(FarX, Row);
  EXPECT_EQ(Memo->SelStart(), 16) << "a click past a line's end puts the caret at its end";
  EXPECT_EQ(Memo->SelLength(), 0);
  Click(Left, Row);
  EXPECT_EQ(Memo->SelStart(), 0);

  SendMouse(Memo, TMouseAction::Press, Left, Row);
  SendMouse(Memo, TMouseAction::Move, FarX / 2, Row + 10);
  SendMouse(Memo, TMouseAction::Move, FarX, Below);
  SendMouse(Memo, TMouseAction::Release, FarX, Below);
  EXPECT_EQ(Memo->SelStart(), 0);
  EXPECT_EQ(Memo->SelLength(), 28) << "dragged over the whole text";

  Click(FarX, Row);
  Click(FarX, Below, {ssShift});
  EXPECT_EQ(Memo->SelStart(), 16) << "Shift+click extends from the caret";
  EXPECT_EQ(Memo->SelLength(), 12);

  for (const auto Action : {TMouseAction::Press, TMouseAction::Release, TMouseAction::DoubleClick,
                            TMouseAction::Release})
    SendMouse(Memo, Action, Left, Row);
  EXPECT_EQ(Memo->SelStart(), 0);
  EXPECT_EQ(Memo->SelLength(), 5) << "a double click selects the word";
  Click(Left, Row);
  EXPECT_EQ(Memo->SelStart(), 0);
  EXPECT_EQ(Memo->SelLength(), 17) << "a third click selects the line with its break";
}

TEST_F(MemoWindow, UpAndDownGoRowByRowThroughAWrappedLine) {
  std::string Long;
  for (int I = 0; I < 40; ++I) Long += "word" + std::to_string(I) + " ";
  Memo->SetText(Long + "\r\nnext");
  ASSERT_EQ(Memo->Lines()->Count(), 2) << "wrapping makes no line";
  FocusMemo();
  const int Length = static_cast<int>(Long.size());
  std::vector<int> RowStarts = {0};
  for (int Was = 0;;) {
    SendKey(VK_DOWN);
    SendKey(VK_HOME);
    if (Memo->SelStart() == Was) break;
    Was = Memo->SelStart();
    RowStarts.push_back(Was);
  }
  ASSERT_GE(RowStarts.size(), 4u) << "the long line takes several rows";
  EXPECT_EQ(RowStarts.back(), Length + 1) << "the last row is the next line";
  for (std::size_t I = 1; I + 1 < RowStarts.size(); ++I) {
    EXPECT_GT(RowStarts[I], RowStarts[I - 1]);
    EXPECT_EQ(Long[static_cast<std::size_t>(RowStarts[I]) - 1], ' ') << "rows break at spaces";
  }
  // End on a wrapped row stays on it, before the space where it wraps.
  Memo->SetSelStart(RowStarts[1]);
  SendKey(VK_END);
  EXPECT_EQ(Memo->SelStart(), RowStarts[2] - 1);
  SendKey(VK_END, {ssCtrl});
  EXPECT_EQ(Memo->SelStart(), Length + 5);
  SendKey(VK_UP, {ssShift});
  EXPECT_LT(Memo->SelStart(), Length);
  EXPECT_EQ(Memo->SelStart() + Memo->SelLength(), Length + 5);
}

TEST_F(MemoWindow, WithoutWordWrapALongLineScrollsSidewaysToTheCaretAndBack) {
  Memo->SetWordWrap(false);
  Memo->SetScrollBars(ssBoth);
  std::string Long;
  for (int I = 0; I < 60; ++I) Long += "w" + std::to_string(I) + " ";
  Memo->SetText(Long + "\r\nshort");
  ProcessEvents();
  auto Shown = [&] {
    Button->SetFocus();  // no caret in the pixels
    ProcessEvents();
    return platform_detail::GrabPixels(Memo);
  };
  const std::vector<TColor> Start = Shown();
  FocusMemo();
  SendKey(VK_END);
  EXPECT_EQ(Memo->SelStart(), static_cast<int>(Long.size()));
  EXPECT_NE(Shown(), Start) << "the end of the line is shown";
  FocusMemo();
  SendKey(VK_HOME);
  EXPECT_EQ(Shown(), Start) << "back at the start";
  ASSERT_EQ(Memo->Lines()->Count(), 2);
}

TEST_F(MemoWindow, TabTypesATabOnlyInAMemoThatWantsTabs) {
  for (const bool Wants : {false, true}) {
    SCOPED_TRACE(Wants ? "WantTabs" : "no WantTabs");
    Memo->SetWantTabs(Wants);
    Memo->SetText("ab");
    FocusMemo();
    Memo->SetSelStart(1);
    SendKey(VK_TAB, {}, '\t');
    ProcessEvents();
    EXPECT_EQ(Memo->Text(), Wants ? "a\tb" : "ab");
    EXPECT_EQ(Button->Focused(), !Wants);
  }
}

TEST_F(MemoWindow, AReadOnlyMemoMovesItsCaretAndCopiesButTakesNoEdit) {
  Memo->SetText("read only\r\ntext");
  Memo->SetReadOnly(true);
  FocusMemo();
  SendKey(VK_RIGHT);
  SendKey(VK_RIGHT, {ssShift, ssCtrl});
  EXPECT_EQ(Memo->SelStart(), 1);
  EXPECT_GT(Memo->SelLength(), 0);
  SendKey('C', {ssCtrl});
  SendText("typed\n");
  for (const unsigned short Key : {VK_BACK, VK_DELETE}) SendKey(Key);
  SendKey('X', {ssCtrl});
  SendKey('V', {ssCtrl});
  SendKey('Z', {ssCtrl});
  EXPECT_EQ(Memo->Text(), "read only\r\ntext");
  EXPECT_FALSE(Memo->Modified());
  SendKey(VK_DOWN);
  EXPECT_GT(Memo->SelStart(), 10);
}

// A screen reader reads the memo's text, caret, selection and the line and word at the caret
// as it reads the toolkit's own editor, and may edit it as the user does.
TEST_F(MemoWindow, AssistiveTechnologyReadsAndEditsTheText) {
  Memo->SetText("first line\r\nsecond words here\r\n");
  Memo->SetSelStart(14);
  platform_detail::TAccessibleText A = platform_detail::ReadAccessibleText(Memo);
  ASSERT_TRUE(A.Found);
  EXPECT_TRUE(A.EditableTextRole);
  EXPECT_TRUE(A.MultiLine);
  EXPECT_FALSE(A.ReadOnly);
  EXPECT_TRUE(A.Editable);
  EXPECT_EQ(A.Characters, 29);
  EXPECT_EQ(A.Caret, 14);
  EXPECT_EQ(A.Selections, 0);
  EXPECT_EQ(A.Text, "first line\nsecond words here\n");
  EXPECT_EQ(A.Line, "second words here\n");
  EXPECT_EQ(A.Word, "second");
  EXPECT_EQ(A.LineBefore, "first line\n");
  EXPECT_EQ(platform_detail::ReadAccessibleText(Memo, 6, 13).Text, "line\nse");

  Memo->SetSelStart(18);
  Memo->SetSelLength(5);
  A = platform_detail::ReadAccessibleText(Memo);
  EXPECT_EQ(A.Selections, 1);
  EXPECT_EQ(A.SelectionStart, 18);
  EXPECT_EQ(A.SelectionEnd, 23);

  int Changes = 0;
  Memo->OnChange = [&](TObject*) { ++Changes; };
  ASSERT_TRUE(platform_detail::ReplaceAccessibleText(Memo, 18, 23, "many"));
  EXPECT_EQ(Memo->Text(), "first line\r\nsecond many here\r\n");
  EXPECT_EQ(Changes, 1);
  EXPECT_TRUE(Memo->Modified());

  Memo->SetReadOnly(true);
  A = platform_detail::ReadAccessibleText(Memo);
  EXPECT_TRUE(A.ReadOnly);
  EXPECT_FALSE(A.Editable);
  EXPECT_FALSE(platform_detail::ReplaceAccessibleText(Memo, 0, 5, "x"));
}

// Text composed with an input method shows at the caret while it is composed and becomes the
// memo's text when the method hands it over, an edit that undo takes back.
TEST_F(MemoWindow, AnInputMethodComposesAtTheCaretAndTypesWhatItHandsOver) {
  Memo->SetText("ab");
  int Changes = 0;
  Memo->OnChange = [&](TObject*) { ++Changes; };
  FocusMemo();
  Memo->SetSelStart(1);
  ProcessEvents();
  const std::vector<TColor> Before = platform_detail::GrabPixels(Memo);
  platform_detail::SendInputMethod("\xe3\x81\x8b", "");
  ProcessEvents();
  EXPECT_EQ(Memo->Text(), "ab") << "composing types nothing yet";
  EXPECT_EQ(Changes, 0);
  EXPECT_NE(platform_detail::GrabPixels(Memo), Before) << "the composed text shows";
  platform_detail::SendInputMethod("", "\xe3\x81\x8b");
  EXPECT_EQ(Memo->Text(),
            "a\xe3\x81\x8b"
            "b");
  EXPECT_EQ(Changes, 1);
  EXPECT_EQ(Memo->SelStart(), 2);
  SendKey('Z', {ssCtrl});
  EXPECT_EQ(Memo->Text(), "ab");

  Memo->SetReadOnly(true);
  platform_detail::SendInputMethod("", "x");
  EXPECT_EQ(Memo->Text(), "ab") << "a read-only memo takes no input method's text";
}

TEST_F(MemoWindow, AWindows1252TextOnceEditedIsUtf8) {
  std::string Text;
  for (int I = 0; I < 20000; ++I) Text += "caf\xe9 " + std::to_string(I) + "\r\n";
  Memo->Lines()->SetText(Text);
  EXPECT_EQ(Memo->Text(), Text) << "kept byte for byte until edited";
  FocusMemo();
  SendKey(VK_END, {ssCtrl});
  SendText("\x93quoted\x94");
  const std::vector<AnsiString> Lines = LinesOf(Memo->Lines());
  ASSERT_EQ(Lines.size(), 20001u);
  EXPECT_EQ(Lines[0], "caf\xc3\xa9 0");
  EXPECT_EQ(Lines[19999], "caf\xc3\xa9 19999");
  EXPECT_EQ(Lines[20000], "\xe2\x80\x9cquoted\xe2\x80\x9d");
}

}  // namespace
