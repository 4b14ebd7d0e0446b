#include "platform/vcl/Edits.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPalette>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/GraphicsQt.h"

using platform_detail::WindowWidget;

namespace {

QLineEdit* LineWindow(const TWinControl* Control) {
  return qobject_cast<QLineEdit*>(WindowWidget(Control));
}

QPlainTextEdit* MemoWindow(const TWinControl* Control) {
  return qobject_cast<QPlainTextEdit*>(WindowWidget(Control));
}

bool IsBreak(char C) { return C == '\r' || C == '\n'; }

// A read-only memo's window holds many of its lines in each block of its document, joined by
// line separators (which show, select and copy as line breaks): a document's cost is by the
// block, and a block is laid out only when it comes into view. A list of 28 000 words fills in
// about 1 ms so, against 27 ms as a block each.
constexpr int JoinedLines = 64;
constexpr qsizetype JoinedChars = 4096;
// The characters of a read-only memo that are measured or laid out to count its lines exactly
// (about 10 ms of work).
constexpr qsizetype ExactChars = 1 << 17;

// Joins the lines of Shown (each ended by LF) into blocks of up to JoinedLines lines, a block
// ending at the first break past JoinedChars characters. The last break stays a block's end.
void JoinLines(QString& Shown) {
  QChar* const Text = Shown.data();
  const qsizetype Size = Shown.size();
  qsizetype BlockStart = 0;
  int Lines = 0;
  for (qsizetype I = Shown.indexOf(QLatin1Char('\n')); I >= 0 && I + 1 < Size;
       I = Shown.indexOf(QLatin1Char('\n'), I + 1)) {
    if (++Lines < JoinedLines && I - BlockStart < JoinedChars) {
      Text[I] = QChar::LineSeparator;
    } else {
      Lines = 0;
      BlockStart = I + 1;
    }
  }
}

// How many lines of the window the lines of a block take, as the window's layout would lay
// them out, where that is sure without laying them out: plain ASCII short enough for the width
// with its widest character takes one, and other text is measured (a tab or a control
// character is not sure). The window's text is at least as wide as its viewport.
class TLineFit {
 public:
  struct TCount {
    int Lines = 0;
    bool Sure = true;
    qsizetype Measured = 0;  // characters measured
  };

  explicit TLineFit(const QPlainTextEdit& W)
      : FMetrics(W.document()->defaultFont(), W.viewport()),
        FWraps(W.document()->defaultTextOption().wrapMode() != QTextOption::NoWrap),
        FWidth(W.viewport()->width() - 2 * W.document()->documentMargin()) {
    for (char16_t C = 0x20; C < 0x7F; ++C)
      FWidest = std::max(FWidest, FMetrics.horizontalAdvance(QChar(C)));
  }

  // The lines of a block's text; unless Measure, a line that may wrap is not measured, and
  // the count is then the lines of the text, the fewest they may take.
  TCount Count(const QString& Text, bool Measure) const {
    TCount Count;
    for (qsizetype From = 0;;) {
      qsizetype To = Text.indexOf(QChar::LineSeparator, From);
      if (To < 0) To = Text.size();
      ++Count.Lines;
      if (Count.Sure) Count.Sure = OneLine(QStringView(Text).mid(From, To - From), Measure, Count);
      if (To == Text.size()) return Count;
      From = To + 1;
    }
  }

 private:
  bool OneLine(QStringView Line, bool Measure, TCount& Count) const {
    if (!FWraps) return true;
    bool Ascii = true;
    for (const QChar C : Line) {
      const char16_t U = C.unicode();
      if (U < 0x20 || U == 0x85 || U == QChar::ParagraphSeparator) return false;
      if (U > 0x7E) Ascii = false;
    }
    if (Ascii && static_cast<qreal>(Line.size() + 1) * FWidest <= FWidth) return true;
    if (!Measure) return false;
    Count.Measured += Line.size();
    // A pixel to spare, for the rounding of the layout's positions.
    return FMetrics.horizontalAdvance(Line.toString()) + 1 <= FWidth;
  }

  QFontMetricsF FMetrics;
  bool FWraps;
  qreal FWidth;
  qreal FWidest = 0;
};

// The memo's window: Shift+Enter breaks the line as Enter does (the text has no soft line
// breaks), and Enter is left to the form when the memo does not want it.
class TMemoWidget final : public platform_detail::TControlWidgetT<QPlainTextEdit> {
 public:
  using TControlWidgetT::TControlWidgetT;

  // Whether the document's blocks hold joined lines.
  bool Joined() const { return FJoined; }

  // Shows Shown, joining its lines when Join.
  void ShowText(QString Shown, bool Join) {
    FJoined = Join;
    if (Join) JoinLines(Shown);
    document()->setPlainText(Shown);
    if (Join) CountJoinedLines();
  }

  // A read-only pane still has a caret that the keyboard moves, as a read-only edit has.
  void SetReadOnlyPane(bool Value) {
    setReadOnly(Value);
    if (Value) setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  }

  void SetWrapped(bool Value) {
    const TTopLine Top = TopLine();
    setLineWrapMode(Value ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    Relaid(Top);
  }

 protected:
  void keyPressEvent(QKeyEvent* E) override {
    const bool Return = E->key() == Qt::Key_Return || E->key() == Qt::Key_Enter;
    auto* Memo = dynamic_cast<TCustomMemo*>(Control());
    if (Return && Memo && !Memo->WantReturns() && !(E->modifiers() & Qt::ControlModifier)) {
      E->ignore();
      return;
    }
    if (Return && (E->modifiers() & Qt::ShiftModifier)) {
      QKeyEvent Plain(E->type(), E->key(), E->modifiers() & ~Qt::ShiftModifier, E->text(),
                      E->isAutoRepeat(), static_cast<ushort>(E->count()));
      QPlainTextEdit::keyPressEvent(&Plain);
      E->setAccepted(Plain.isAccepted());
      return;
    }
    if (FJoined && MoveByWord(E)) return;
    QPlainTextEdit::keyPressEvent(E);
  }

  // A new width lays the document out again, every block counted as one line once more.
  void resizeEvent(QResizeEvent* E) override {
    const TTopLine Top = TopLine();
    QPlainTextEdit::resizeEvent(E);
    if (E->oldSize().width() != E->size().width()) Relaid(Top);
  }

  void changeEvent(QEvent* E) override {
    const TTopLine Top = TopLine();
    QPlainTextEdit::changeEvent(E);
    if (E->type() == QEvent::FontChange || E->type() == QEvent::ApplicationFontChange) Relaid(Top);
  }

  // A triple click selects the line, as it does where each line is a block of its own.
  void mouseDoubleClickEvent(QMouseEvent* E) override {
    QPlainTextEdit::mouseDoubleClickEvent(E);
    FDoubleClick.start();
    FDoubleClickAt = E->globalPosition().toPoint();
  }

  void mousePressEvent(QMouseEvent* E) override {
    const bool Triple = FJoined && E->button() == Qt::LeftButton && FDoubleClick.isValid() &&
                        !FDoubleClick.hasExpired(QApplication::doubleClickInterval()) &&
                        (E->globalPosition().toPoint() - FDoubleClickAt).manhattanLength() <
                            QApplication::startDragDistance();
    QPlainTextEdit::mousePressEvent(E);
    if (Triple) SelectJoinedLine(cursorForPosition(E->position().toPoint()));
  }

 private:
  // The first line shown: a block and a line of it.
  struct TTopLine {
    int Block;
    int Line;
  };

  TTopLine TopLine() const {
    const QTextBlock First = firstVisibleBlock();
    if (!First.isValid()) return {0, 0};
    return {First.blockNumber(), verticalScrollBar()->value() - First.firstLineNumber()};
  }

  // After the document was laid out again: the joined blocks' line counts, and the same first
  // line shown.
  void Relaid(TTopLine Top) {
    if (!FJoined) return;
    CountJoinedLines();
    const QTextBlock First = document()->findBlockByNumber(Top.Block);
    if (First.isValid()) verticalScrollBar()->setValue(First.firstLineNumber() + Top.Line);
  }

  // Gives each block of joined lines the number of lines it shows, which the document takes to
  // be one until the block is laid out; a block with a line that may wrap is laid out now. The
  // scroll bars then follow the document's new size (the window sets them on this signal).
  //
  // Up to ExactChars characters are measured or laid out so; past them a block that may have
  // wrapped lines counts its lines until it is laid out (as every block counts one in an
  // editable memo), so that a large text of long lines fills as fast as in an editable memo.
  void CountJoinedLines() {
    auto* Layout = qobject_cast<QPlainTextDocumentLayout*>(document()->documentLayout());
    if (!Layout) return;
    const TLineFit Fit(*this);
    qsizetype Budget = ExactChars;
    for (QTextBlock B = document()->begin(); B.isValid(); B = B.next()) {
      if (B.layout()->lineCount() > 0) continue;  // laid out: counted
      const TLineFit::TCount Count = Fit.Count(B.text(), Budget > 0);
      Budget -= Count.Measured;
      if (Count.Sure || Budget <= 0) {
        B.setLineCount(Count.Lines);
      } else {
        Layout->ensureBlockLayout(B);
        Budget -= B.length();
      }
    }
    emit Layout->documentSizeChanged(Layout->documentSize());
  }

  // Where the joined line that holds a position of Block starts and ends (before its break),
  // in positions of the block.
  static int LineStart(const QString& Text, int At) {
    return At == 0 ? 0 : static_cast<int>(Text.lastIndexOf(QChar::LineSeparator, At - 1)) + 1;
  }
  static int LineEnd(const QString& Text, int At) {
    const qsizetype End = Text.indexOf(QChar::LineSeparator, At);
    return static_cast<int>(End < 0 ? Text.size() : End);
  }

  // Selects the joined line that holds At, with its break (none after the last line).
  void SelectJoinedLine(QTextCursor At) {
    const QTextBlock Block = At.block();
    const QString Text = Block.text();
    const int Offset = At.position() - Block.position();
    const int End = LineEnd(Text, Offset);
    const bool Break = End < Text.size() || Block.next().isValid();
    At.setPosition(Block.position() + LineStart(Text, Offset));
    At.setPosition(Block.position() + End + (Break ? 1 : 0), QTextCursor::KeepAnchor);
    setTextCursor(At);
  }

  // A move by a word (Ctrl+Left, Ctrl+Right) stops at the end and the start of a line, and
  // from there goes over the break alone, as it does where each line is a block of its own.
  bool MoveByWord(QKeyEvent* E) {
    const bool Right =
        E->matches(QKeySequence::MoveToNextWord) || E->matches(QKeySequence::SelectNextWord);
    const bool Left = E->matches(QKeySequence::MoveToPreviousWord) ||
                      E->matches(QKeySequence::SelectPreviousWord);
    if (!Right && !Left) return false;
    const bool Select =
        E->matches(QKeySequence::SelectNextWord) || E->matches(QKeySequence::SelectPreviousWord);
    const auto Mode = Select ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor;
    QTextCursor C = textCursor();
    const QTextBlock Block = C.block();
    const QString Text = Block.text();
    const int From = C.position() - Block.position();
    const int First = LineStart(Text, From);
    const int Last = LineEnd(Text, From);
    // As the window moves: on screen, whichever way the text runs.
    C.setVisualNavigation(true);
    C.movePosition(Right ? QTextCursor::WordRight : QTextCursor::WordLeft, Mode);
    C.setVisualNavigation(false);
    if (C.block() == Block) {
      int To = C.position() - Block.position();
      if (To > Last) To = From == Last ? Last + 1 : Last;
      if (To < First) To = From == First ? First - 1 : First;
      C.setPosition(Block.position() + To, Mode);
    }
    setTextCursor(C);
    ensureCursorVisible();
    return true;
  }

  bool FJoined = false;
  QElapsedTimer FDoubleClick;
  QPoint FDoubleClickAt;
};

TMemoWidget* MemoWidget(const TWinControl* Control) {
  return dynamic_cast<TMemoWidget*>(WindowWidget(Control));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The memo's text

namespace platform_detail {

struct TMemoText {
  explicit TMemoText(TCustomMemo* AOwner) : Owner(AOwner) {}

  TCustomMemo* Owner;
  AnsiString Bytes;
  // False once the user has edited the window's text, until it is read back.
  bool BytesCurrent = true;
  // Where each line of Bytes starts and ends (before its break).
  std::vector<size_t> Starts;
  std::vector<size_t> Ends;
  bool IndexCurrent = false;
  // A change made inside BeginUpdate/EndUpdate that the window has not been shown yet.
  bool Pending = false;
  // The window's text is being set by the program, not edited by the user.
  bool Showing = false;

  void ReadWindow() {
    if (BytesCurrent) return;
    QPlainTextEdit* W = MemoWindow(Owner);
    BytesCurrent = true;
    IndexCurrent = false;
    if (!W) return;
    const QTextDocument* Doc = W->document();
    QString All;
    All.reserve(Doc->characterCount());
    for (QTextBlock B = Doc->begin(); B.isValid(); B = B.next()) {
      if (B != Doc->begin()) All += QLatin1Char('\n');
      All += B.text();
    }
    All.replace(QChar::LineSeparator, QLatin1Char('\n'));
    const AnsiString Flat = FromQString(All);
    Bytes.clear();
    Bytes.reserve(Flat.size() + Flat.size() / 16);
    for (char C : Flat) {
      if (C == '\n') Bytes += '\r';
      Bytes += C;
    }
  }

  void BuildIndex() {
    ReadWindow();
    if (IndexCurrent) return;
    Starts.clear();
    Ends.clear();
    const char* P = Bytes.data();
    const size_t N = Bytes.size();
    size_t I = 0;
    while (I < N) {
      // The next LF, then a CR before it, each found by the library's fast search.
      const void* Lf = std::memchr(P + I, '\n', N - I);
      size_t End = Lf ? static_cast<size_t>(static_cast<const char*>(Lf) - P) : N;
      if (const void* Cr = std::memchr(P + I, '\r', End - I))
        End = static_cast<size_t>(static_cast<const char*>(Cr) - P);
      Starts.push_back(I);
      Ends.push_back(End);
      if (End == N) break;
      I = End + ((P[End] == '\r' && End + 1 < N && P[End + 1] == '\n') ? 2 : 1);
    }
    IndexCurrent = true;
  }

  int Count() {
    if (!BytesCurrent) {
      // Counted from the window so that a timer asking after every edit stays cheap.
      if (QPlainTextEdit* W = MemoWindow(Owner)) {
        const QTextDocument* Doc = W->document();
        return Doc->blockCount() - (Doc->lastBlock().length() <= 1 ? 1 : 0);
      }
    }
    BuildIndex();
    return static_cast<int>(Starts.size());
  }

  void SetBytes(AnsiString Value) {
    Bytes = std::move(Value);
    BytesCurrent = true;
    IndexCurrent = false;
  }

  void ShowInWindow() {
    TMemoWidget* W = MemoWidget(Owner);
    if (!W) return;
    QString Shown = ShownText(Bytes);
    Showing = true;
    // A scroll bar that appears once the text is in narrows the window, and the whole text is
    // laid out again; when the text surely needs it, it is shown before.
    const bool BarFirst = W->isVisible() && W->verticalScrollBarPolicy() == Qt::ScrollBarAsNeeded &&
                          !W->verticalScrollBar()->isVisible() && Overflows(W, Shown);
    if (BarFirst) {
      W->document()->clear();
      W->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }
    // The document is filled directly: the window's own fill would then give every line its
    // insertion format once more, a second pass as long as the fill.
    W->ShowText(std::move(Shown), Owner->ReadOnly());
    if (BarFirst) W->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    W->moveCursor(QTextCursor::Start);
    W->ensureCursorVisible();
    Showing = false;
  }

  // Whether the text has more lines than the window shows at once.
  static bool Overflows(const QPlainTextEdit* W, const QString& Shown) {
    const int Spacing = std::max(1, W->fontMetrics().lineSpacing());
    const qsizetype Shows = W->viewport()->height() / Spacing + 2;
    qsizetype Lines = 1;
    for (const QChar C : Shown)
      if (C == QLatin1Char('\n') && ++Lines > Shows) return true;
    return false;
  }

  // The bytes as the window shows them, each CR LF, LF or CR as one LF.
  static QString ShownText(const AnsiString& Value) {
    QString S = ToQString(Value);
    if (S.indexOf(QLatin1Char('\r')) < 0) return S;
    QChar* Out = S.data();
    const QChar* In = Out;
    const QChar* End = In + S.size();
    QChar* const First = Out;
    while (In != End) {
      const QChar C = *In++;
      if (C == QLatin1Char('\r')) {
        *Out++ = QLatin1Char('\n');
        if (In != End && *In == QLatin1Char('\n')) ++In;
      } else {
        *Out++ = C;
      }
    }
    S.truncate(Out - First);
    return S;
  }

  // Shows the text again, in blocks of joined lines or not as the memo's ReadOnly now asks,
  // with the same selection and the same first line.
  void ShowAgain() {
    QPlainTextEdit* W = MemoWindow(Owner);
    if (!W) return;
    ReadWindow();
    const int Anchor = W->textCursor().anchor();
    const int Position = W->textCursor().position();
    const int Top = W->verticalScrollBar()->value();
    ShowInWindow();
    QTextCursor C = W->textCursor();
    C.setPosition(Anchor);
    C.setPosition(Position, QTextCursor::KeepAnchor);
    W->setTextCursor(C);
    W->verticalScrollBar()->setValue(Top);
  }

  // After the program changed Bytes.
  void Changed(bool Updating) {
    if (Updating) {
      Pending = true;
      return;
    }
    Pending = false;
    ShowInWindow();
    Owner->SetModified(false);
    Owner->Change();
  }
};

// The lines of a memo, read from and written to its text.
class TMemoStrings final : public TStrings {
 public:
  explicit TMemoStrings(TCustomMemo* AMemo) : FMemo(AMemo) {}

  std::string_view View(int Index) const {
    TMemoText& M = Text();
    M.BuildIndex();
    if (Index < 0 || Index >= static_cast<int>(M.Starts.size())) IndexError(Index);
    const size_t I = static_cast<size_t>(Index);
    return std::string_view(M.Bytes).substr(M.Starts[I], M.Ends[I] - M.Starts[I]);
  }

  void Insert(int Index, const AnsiString& S) override {
    TMemoText& M = Text();
    M.BuildIndex();
    const int N = static_cast<int>(M.Starts.size());
    if (Index < 0 || Index > N) IndexError(Index);
    const bool Plain = S.find_first_of("\r\n") == AnsiString::npos;
    if (Index == N) {
      if (!M.Bytes.empty() && !IsBreak(M.Bytes.back())) {
        // The last line had no break; it gets one, which does not move its end.
        M.Bytes += "\r\n";
      }
      const size_t Start = M.Bytes.size();
      M.Bytes += S;
      M.Bytes += "\r\n";
      if (Plain) {
        M.Starts.push_back(Start);
        M.Ends.push_back(Start + S.size());
      } else {
        M.IndexCurrent = false;
      }
    } else {
      M.Bytes.insert(M.Starts[static_cast<size_t>(Index)], S + "\r\n");
      M.IndexCurrent = false;
    }
    M.Changed(UpdateCount() > 0);
  }

  void Delete(int Index) override {
    TMemoText& M = Text();
    M.BuildIndex();
    const int N = static_cast<int>(M.Starts.size());
    if (Index < 0 || Index >= N) IndexError(Index);
    const size_t From = M.Starts[static_cast<size_t>(Index)];
    const size_t To = Index + 1 < N ? M.Starts[static_cast<size_t>(Index) + 1] : M.Bytes.size();
    M.Bytes.erase(From, To - From);
    M.IndexCurrent = false;
    M.Changed(UpdateCount() > 0);
  }

  void Clear() override {
    TMemoText& M = Text();
    M.SetBytes(AnsiString());
    M.Changed(UpdateCount() > 0);
  }

 protected:
  AnsiString Get(int Index) const override { return AnsiString(View(Index)); }

  int GetCount() const override { return Text().Count(); }

  void Put(int Index, const AnsiString& S) override {
    TMemoText& M = Text();
    M.BuildIndex();
    if (Index < 0 || Index >= static_cast<int>(M.Starts.size())) IndexError(Index);
    const size_t I = static_cast<size_t>(Index);
    M.Bytes.replace(M.Starts[I], M.Ends[I] - M.Starts[I], S);
    M.IndexCurrent = false;
    M.Changed(UpdateCount() > 0);
  }

  AnsiString GetTextStr() const override {
    TMemoText& M = Text();
    M.ReadWindow();
    return M.Bytes;
  }

  // The text is taken as it is, every byte kept (this is how LoadFromFile fills the memo).
  void SetTextStr(const AnsiString& Value) override {
    TMemoText& M = Text();
    M.SetBytes(Value);
    M.Changed(UpdateCount() > 0);
  }

  void SetUpdateState(bool Updating) override {
    TMemoText& M = Text();
    if (!Updating && M.Pending) M.Changed(false);
  }

 private:
  TMemoText& Text() const { return *FMemo->FMemo; }
  TCustomMemo* FMemo;
};

}  // namespace platform_detail

// ---------------------------------------------------------------------------------------------
// TCustomEdit

const TClassInfo& TCustomEdit::StaticClass() {
  static const TClassInfo Info =
      TClassBuilder<TCustomEdit>("TCustomEdit", &TWinControl::StaticClass())
          .Property("MaxLength", &TCustomEdit::MaxLength, &TCustomEdit::SetMaxLength, Default(0),
                    Unpublished)
          .Property("ReadOnly", &TCustomEdit::ReadOnly, &TCustomEdit::SetReadOnly, Default(false),
                    Unpublished)
          .Property("OnChange", &TCustomEdit::OnChange, Unpublished)
          .Publish("TabStop", Default(true))
          .Build();
  return Info;
}

TCustomEdit::TCustomEdit(TComponent* AOwner) : TWinControl(AOwner) {
  FNativeWindow = true;
  FControlStyle = {csClickEvents, csSetCaption, csDoubleClicks, csFixedHeight};
  SetBounds(0, 0, 121, 21);
  SetTabStop(true);
}

TCustomEdit::~TCustomEdit() = default;

void TCustomEdit::SetReadOnly(bool Value) {
  if (Value == FReadOnly) return;
  FReadOnly = Value;
  ApplyReadOnly();
}

void TCustomEdit::ApplyReadOnly() {
  if (QLineEdit* Line = LineWindow(this)) Line->setReadOnly(FReadOnly);
}

void TCustomEdit::SetMaxLength(int Value) {
  if (Value < 0) Value = 0;
  if (Value == FMaxLength) return;
  FMaxLength = Value;
  if (QLineEdit* Line = LineWindow(this)) Line->setMaxLength(Value == 0 ? 32767 : Value);
}

int TCustomEdit::SelStart() const {
  if (QLineEdit* Line = LineWindow(this))
    return Line->hasSelectedText() ? Line->selectionStart() : Line->cursorPosition();
  if (QPlainTextEdit* Memo = MemoWindow(this)) return Memo->textCursor().selectionStart();
  return FSelStart;
}

int TCustomEdit::SelLength() const {
  if (QLineEdit* Line = LineWindow(this)) return Line->selectionLength();
  if (QPlainTextEdit* Memo = MemoWindow(this)) {
    const QTextCursor C = Memo->textCursor();
    return C.selectionEnd() - C.selectionStart();
  }
  return FSelLength;
}

void TCustomEdit::SetSelStart(int Value) {
  Value = std::max(Value, 0);
  FSelStart = Value;
  FSelLength = 0;
  if (QLineEdit* Line = LineWindow(this)) Line->setCursorPosition(Value);
  if (QPlainTextEdit* Memo = MemoWindow(this)) {
    QTextCursor C = Memo->textCursor();
    C.setPosition(std::min(Value, Memo->document()->characterCount() - 1));
    Memo->setTextCursor(C);
  }
}

void TCustomEdit::SetSelLength(int Value) {
  Value = std::max(Value, 0);
  const int Start = SelStart();
  FSelStart = Start;
  FSelLength = Value;
  if (QLineEdit* Line = LineWindow(this)) {
    if (Value == 0)
      Line->setCursorPosition(Start);
    else
      Line->setSelection(Start, Value);
  }
  if (QPlainTextEdit* Memo = MemoWindow(this)) {
    const int Last = Memo->document()->characterCount() - 1;
    QTextCursor C = Memo->textCursor();
    C.setPosition(std::min(Start, Last));
    C.setPosition(std::min(Start + Value, Last), QTextCursor::KeepAnchor);
    Memo->setTextCursor(C);
  }
}

void TCustomEdit::SelectAll() {
  if (QLineEdit* Line = LineWindow(this)) Line->selectAll();
  if (QPlainTextEdit* Memo = MemoWindow(this)) Memo->selectAll();
  if (!HandleAllocated()) {
    FSelStart = 0;
    FSelLength = static_cast<int>(platform_detail::ToQString(Text()).size());
  }
}

void TCustomEdit::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_GETDLGCODE:
      Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_HASSETSEL;
      return;
    case CM_COLORCHANGED:
    case CM_FONTCHANGED:
      TWinControl::Dispatch(Message);
      ApplyColors();
      return;
    default:
      TWinControl::Dispatch(Message);
  }
}

void TCustomEdit::Change() {
  if (FFollower) FFollower();
  OnChange(this);
}

void platform_detail::SetTextFollower(TCustomEdit* Edit, const void* Owner,
                                      std::function<void()> Follower) {
  Edit->FFollowerOwner = Owner;
  Edit->FFollower = std::move(Follower);
}

void platform_detail::ClearTextFollower(TCustomEdit* Edit, const void* Owner) {
  if (Edit->FFollowerOwner != Owner) return;
  Edit->FFollowerOwner = nullptr;
  Edit->FFollower = nullptr;
}

void TCustomEdit::CreateWindowHandle(const TCreateParams&) {
  auto* W =
      new platform_detail::TControlWidgetT<QLineEdit>(this, platform_detail::ParentWidgetOf(this));
  platform_detail::AttachWidget(this, W);
  QObject::connect(W, &QLineEdit::textEdited, W, [this, W](const QString&) {
    if (W->Control()) WindowTextEdited();
  });
}

void TCustomEdit::WindowTextEdited() {
  QLineEdit* Line = LineWindow(this);
  if (!Line) return;
  FText = platform_detail::FromQString(Line->text());
  FModified = true;
  Change();
}

void TCustomEdit::InitializeWindow() {
  TWinControl::InitializeWindow();
  ApplyColors();
  if (QLineEdit* Line = LineWindow(this)) {
    Line->setText(platform_detail::ToQString(FText));
    Line->setReadOnly(FReadOnly);
    Line->setMaxLength(FMaxLength == 0 ? 32767 : FMaxLength);
    if (FSelLength > 0)
      Line->setSelection(FSelStart, FSelLength);
    else
      Line->setCursorPosition(FSelStart);
  }
}

void TCustomEdit::DestroyWnd() {
  if (HandleAllocated()) {
    FSelStart = SelStart();
    FSelLength = SelLength();
  }
  TWinControl::DestroyWnd();
}

void TCustomEdit::TextChanged() {
  if (QLineEdit* Line = LineWindow(this)) {
    FSelStart = 0;
    FSelLength = 0;
    Line->setText(platform_detail::ToQString(FText));
  }
  FModified = false;
  TWinControl::TextChanged();
  Change();
}

void TCustomEdit::ApplyColors() {
  QWidget* W = WindowWidget(this);
  if (!W) return;
  QPalette P = W->palette();
  const QColor Face = platform_detail::ToQColor(Color());
  const QColor Ink = platform_detail::ToQColor(Font()->Color());
  P.setColor(QPalette::Base, Face);
  P.setColor(QPalette::Text, Ink);
  W->setPalette(P);
}

const TClassInfo& TEdit::StaticClass() {
  static const TClassInfo Info =
      TClassBuilder<TEdit>("TEdit", &TCustomEdit::StaticClass())
          .Creatable()
          .Publish({"Left",           "Top",         "Width",     "Height",      "Anchors",
                    "Color",          "Cursor",      "DragKind",  "DragMode",    "Enabled",
                    "Font",           "Hint",        "MaxLength", "ParentColor", "ParentFont",
                    "ParentShowHint", "ReadOnly",    "ShowHint",  "TabOrder",    "TabStop",
                    "Text",           "Visible",     "OnChange",  "OnClick",     "OnDblClick",
                    "OnEnter",        "OnExit",      "OnKeyDown", "OnKeyPress",  "OnKeyUp",
                    "OnMouseDown",    "OnMouseMove", "OnMouseUp"})
          .Build();
  return Info;
}

TEdit::TEdit(TComponent* AOwner) : TCustomEdit(AOwner) {}

// ---------------------------------------------------------------------------------------------
// TCustomMemo

const TClassInfo& TCustomMemo::StaticClass() {
  static const TClassInfo Info = [] {
    RegisterEnum<TScrollStyle>({"ssNone", "ssHorizontal", "ssVertical", "ssBoth"});
    return TClassBuilder<TCustomMemo>("TCustomMemo", &TCustomEdit::StaticClass())
        .Property("Lines", &TCustomMemo::Lines, &TCustomMemo::SetLines, Unpublished)
        .Property("ScrollBars", &TCustomMemo::ScrollBars, &TCustomMemo::SetScrollBars,
                  Default(ssNone), Unpublished)
        .Property("WantReturns", &TCustomMemo::WantReturns, &TCustomMemo::SetWantReturns,
                  Default(true), Unpublished)
        .Property("WantTabs", &TCustomMemo::WantTabs, &TCustomMemo::SetWantTabs, Default(false),
                  Unpublished)
        .Property("WordWrap", &TCustomMemo::WordWrap, &TCustomMemo::SetWordWrap, Default(true),
                  Unpublished)
        .Build();
  }();
  return Info;
}

TCustomMemo::TCustomMemo(TComponent* AOwner)
    : TCustomEdit(AOwner),
      FMemo(std::make_unique<platform_detail::TMemoText>(this)),
      FLines(std::make_unique<platform_detail::TMemoStrings>(this)) {
  FControlStyle = {csClickEvents, csSetCaption, csDoubleClicks};
  SetBounds(Left(), Top(), 185, 89);
}

TCustomMemo::~TCustomMemo() {
  // The window goes first: its signals reach the text while it lives.
  DestroyWnd();
}

TStrings* TCustomMemo::Lines() const { return FLines.get(); }

std::string_view TCustomMemo::LineView(int Index) const { return FLines->View(Index); }

void TCustomMemo::SetLines(TStrings* Value) {
  if (Value) FLines->Assign(Value);
}

void TCustomMemo::SetScrollBars(TScrollStyle Value) {
  if (Value == FScrollBars) return;
  FScrollBars = Value;
  ApplyScrollBars();
}

void TCustomMemo::SetWordWrap(bool Value) {
  if (Value == FWordWrap) return;
  FWordWrap = Value;
  if (TMemoWidget* W = MemoWidget(this)) W->SetWrapped(Value);
}

void TCustomMemo::ApplyReadOnly() {
  TMemoWidget* W = MemoWidget(this);
  if (!W) return;
  W->SetReadOnlyPane(FReadOnly);
  // Lines are joined in a read-only pane only: the user's edits count the blocks.
  if (W->Joined() != FReadOnly) FMemo->ShowAgain();
}

void TCustomMemo::SetWantTabs(bool Value) {
  FWantTabs = Value;
  if (QPlainTextEdit* W = MemoWindow(this)) W->setTabChangesFocus(!Value);
}

void TCustomMemo::ApplyScrollBars() {
  QPlainTextEdit* W = MemoWindow(this);
  if (!W) return;
  const Qt::ScrollBarPolicy Shown = FHideScrollBars ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOn;
  const bool Vertical = FScrollBars == ssVertical || FScrollBars == ssBoth;
  const bool Horizontal = FScrollBars == ssHorizontal || FScrollBars == ssBoth;
  W->setVerticalScrollBarPolicy(Vertical ? Shown : Qt::ScrollBarAlwaysOff);
  W->setHorizontalScrollBarPolicy(Horizontal ? Shown : Qt::ScrollBarAlwaysOff);
}

void TCustomMemo::Dispatch(TMessage& Message) {
  if (Message.Msg == WM_GETDLGCODE) {
    unsigned Code = DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_HASSETSEL;
    if (FWantReturns) Code |= DLGC_WANTALLKEYS;
    if (FWantTabs) Code |= DLGC_WANTTAB;
    Message.Result = Code;
    return;
  }
  TCustomEdit::Dispatch(Message);
}

AnsiString TCustomMemo::GetText() const {
  FMemo->ReadWindow();
  return FMemo->Bytes;
}

void TCustomMemo::TextChanged() {
  FMemo->SetBytes(std::move(FText));
  FText.clear();
  FSelStart = 0;
  FSelLength = 0;
  FMemo->Changed(false);
  TWinControl::TextChanged();
}

void TCustomMemo::CreateWindowHandle(const TCreateParams&) {
  auto* W = new TMemoWidget(this, platform_detail::ParentWidgetOf(this));
  platform_detail::AttachWidget(this, W);
  QObject::connect(W, &QPlainTextEdit::textChanged, W, [this, W] {
    if (W->Control() && !FMemo->Showing) WindowTextEdited();
  });
}

void TCustomMemo::WindowTextEdited() {
  FMemo->BytesCurrent = false;
  FMemo->IndexCurrent = false;
  FModified = true;
  Change();
}

void TCustomMemo::InitializeWindow() {
  TWinControl::InitializeWindow();
  ApplyColors();
  TMemoWidget* W = MemoWidget(this);
  if (!W) return;
  W->setLineWrapMode(FWordWrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
  W->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  W->setTabChangesFocus(!FWantTabs);
  W->SetReadOnlyPane(FReadOnly);
  ApplyScrollBars();
  FMemo->ShowInWindow();
  const int Last = W->document()->characterCount() - 1;
  QTextCursor C = W->textCursor();
  C.setPosition(std::min(FSelStart, Last));
  C.setPosition(std::min(FSelStart + FSelLength, Last), QTextCursor::KeepAnchor);
  W->setTextCursor(C);
}

void TCustomMemo::DestroyWnd() {
  if (HandleAllocated()) FMemo->ReadWindow();
  TCustomEdit::DestroyWnd();
}

const TClassInfo& TMemo::StaticClass() {
  static const TClassInfo Info =
      TClassBuilder<TMemo>("TMemo", &TCustomMemo::StaticClass())
          .Creatable()
          .Publish({"Left",        "Top",         "Width",          "Height",     "Align",
                    "Anchors",     "Color",       "Cursor",         "DragKind",   "DragMode",
                    "Enabled",     "Font",        "Hint",           "Lines",      "MaxLength",
                    "ParentColor", "ParentFont",  "ParentShowHint", "ReadOnly",   "ScrollBars",
                    "ShowHint",    "TabOrder",    "TabStop",        "Visible",    "WantReturns",
                    "WantTabs",    "WordWrap",    "OnChange",       "OnClick",    "OnDblClick",
                    "OnEnter",     "OnExit",      "OnKeyDown",      "OnKeyPress", "OnKeyUp",
                    "OnMouseDown", "OnMouseMove", "OnMouseUp"})
          .Build();
  return Info;
}

TMemo::TMemo(TComponent* AOwner) : TCustomMemo(AOwner) {}

void RegisterEditsClasses() { RegisterClasses({&TEdit::StaticClass(), &TMemo::StaticClass()}); }
