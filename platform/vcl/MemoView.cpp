// The memo's window: laying out the paragraphs in view, scrolling by rows, painting, the changes
// of the window, and the selection and the caret. What the user does in it (editing, keys, input
// methods, the mouse) is in MemoViewInput.cpp.

#include "platform/vcl/MemoView.h"

#include <QAccessible>
#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QScrollBar>
#include <QTextBoundaryFinder>
#include <QTimer>

#include <algorithm>
#include <limits>

#include "platform/vcl/Edits.h"
#include "platform/vcl/GraphicsQt.h"

namespace platform_detail {

namespace {

// The space between the text and the window's edges.
constexpr qreal Margin = 4;
// The characters at the start of a text that are measured when it is set, so that the scroll
// bar counts their rows before they are shown (about 10 ms of work).
constexpr std::int64_t MeasuredChars = 1 << 17;
// Layouts kept for paragraphs out of view.
constexpr std::size_t KeptLayouts = 512;

}  // namespace

// Relayout comes last: it sets the line height that the scroll bars and the row arithmetic divide
// by.
TMemoView::TMemoView(TWinControl* Control, QWidget* Parent, std::shared_ptr<TMemoStore> Store)
    : TControlWidgetT(Control, Parent), FStore(std::move(Store)) {
  InstallMemoAccessibility();
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled);
  viewport()->setCursor(Qt::IBeamCursor);
  viewport()->setBackgroundRole(QPalette::Base);
  viewport()->setAutoFillBackground(true);
  // The vertical bar counts rows and not pixels, so one step is one row.
  verticalScrollBar()->setSingleStep(1);
  Relayout();
}

TMemoView::~TMemoView() = default;

// ---------------------------------------------------------------------------------------------
// Layout

QTextOption TMemoView::LayoutOption() const {
  QTextOption Option;
  // Text wraps between words, and within a word that is too long for the row.
  Option.setWrapMode(FWrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
  Option.setTextDirection(layoutDirection());
  return Option;
}

qreal TMemoView::TextWidth() const {
  if (!FWrap) return std::numeric_limits<int>::max() / 256.0;
  // A viewport narrower than its two margins still gives a positive width.
  return std::max<qreal>(1, viewport()->width() - 2 * Margin);
}

// Stacks the rows from y 0 down, so a row's y is its distance from the top of its paragraph. The
// left margin is part of each row's position and so of the x values that cursorToX gives.
void TMemoView::LayOut(QTextLayout& L) const {
  L.setTextOption(LayoutOption());
  L.setCacheEnabled(true);
  const qreal Width = TextWidth();
  qreal Y = 0;
  L.beginLayout();
  for (QTextLine Line = L.createLine(); Line.isValid(); Line = L.createLine()) {
    Line.setLeadingIncluded(true);
    Line.setLineWidth(Width);
    Line.setPosition(QPointF(Margin, Y));
    Y += Line.height();
  }
  L.endLayout();
}

// Makes the layout on first use and keeps it. The pointer is good until Forget or Trim drops the
// layout. A kept layout does not follow later changes of text, font, width or preedit text, so it
// has to be dropped when one of these changes.
QTextLayout* TMemoView::Layout(std::int64_t Paragraph) {
  const auto It = FLayouts.find(Paragraph);
  if (It != FLayouts.end()) return It->second.get();
  auto L = std::make_unique<QTextLayout>(FStore->Paragraph(Paragraph), font(), viewport());
  const std::int64_t Start = FStore->ParagraphStart(Paragraph);
  if (!FPreedit.isEmpty() && FStore->ParagraphAt(FPosition) == Paragraph) {
    // The input method's text is not in the store; it is laid in at the caret, and its formats,
    // which count from its own start, are moved there.
    L->setPreeditArea(static_cast<int>(FPosition - Start), FPreedit);
    QList<QTextLayout::FormatRange> Formats;
    for (const QInputMethodEvent::Attribute& A : FPreeditFormats) {
      if (A.type != QInputMethodEvent::TextFormat) continue;
      const QTextCharFormat F = qvariant_cast<QTextFormat>(A.value).toCharFormat();
      if (F.isValid()) Formats.append({static_cast<int>(FPosition - Start) + A.start, A.length, F});
    }
    L->setFormats(Formats);
  }
  LayOut(*L);
  const int Rows = L->lineCount();
  // The store does not record a single row where it has no list, so 0 there agrees with 1. Without
  // this, laying out such a paragraph would schedule the bars for nothing.
  if (FStore->Rows(Paragraph) != Rows && !(Rows == 1 && FStore->Rows(Paragraph) == 0)) {
    FStore->SetRows(Paragraph, Rows);
    ScheduleBars();
  }
  if (!FWrap) {
    // The horizontal scroll bar follows the widest line laid out so far.
    const qreal Was = FWidest;
    for (int I = 0; I < L->lineCount(); ++I)
      FWidest = std::max(FWidest, L->lineAt(I).naturalTextWidth());
    if (FWidest > Was) ScheduleBars();
  }
  QTextLayout* Result = L.get();
  FLayouts.emplace(Paragraph, std::move(L));
  return Result;
}

void TMemoView::Forget() { FLayouts.clear(); }

// Called where no layout is in use: the layouts far from the view go.
void TMemoView::Trim() {
  if (FLayouts.size() < KeptLayouts) return;
  // Keeps 64 paragraphs above the top one and 256 below it.
  const std::int64_t From = FTopPara - static_cast<std::int64_t>(KeptLayouts) / 8;
  const std::int64_t To = FTopPara + static_cast<std::int64_t>(KeptLayouts) / 2;
  std::erase_if(FLayouts, [&](const auto& Kept) { return Kept.first < From || Kept.first > To; });
}

// Counts the rows of the paragraphs at the start of the text: a paragraph of plain ASCII short
// enough for the width with its widest character takes one, any other is laid out.
void TMemoView::MeasureAhead() {
  // Without wrapping a paragraph is one row, which is what the store assumes for one not measured.
  if (!FWrap) return;
  const QFontMetricsF Metrics(font(), viewport());
  qreal Widest = 0;
  for (char16_t C = 0x20; C < 0x7F; ++C)
    Widest = std::max(Widest, Metrics.horizontalAdvance(QChar(C)));
  const qreal Width = TextWidth();
  std::int64_t Budget = MeasuredChars;
  const std::int64_t Paragraphs = FStore->Paragraphs();
  for (std::int64_t P = 0; P < Paragraphs; ++P) {
    // A paragraph longer than what is left is counted when it is shown.
    Budget -= FStore->ParagraphLength(P) + 1;
    if (Budget < 0) break;
    const QString Text = FStore->Paragraph(P);
    // One character's width is kept spare: at 10 pixels for the widest character and a width of
    // 400, up to 39 characters are taken as one row without a layout.
    bool Sure = static_cast<qreal>(Text.size() + 1) * Widest <= Width;
    for (const QChar C : Text) Sure = Sure && C.unicode() >= 0x20 && C.unicode() < 0x7F;
    if (Sure) {
      // Recorded even though one row is the default, because Relayout may have kept a larger count
      // from another width.
      FStore->SetRows(P, 1);
      continue;
    }
    QTextLayout L(Text, font(), viewport());
    LayOut(L);
    FStore->SetRows(P, L.lineCount());
  }
}

// Needed after anything that changes how text is laid out. FTopPara is kept but UpdateBars may
// move it, as paragraphs not measured yet count as one row; callers that want the same paragraph
// at the top save it and put it back.
void TMemoView::Relayout(bool KeepRows) {
  QTextLayout Sample(QStringLiteral("X"), font(), viewport());
  LayOut(Sample);
  // At least 1, because RowsInView divides by it.
  FLineHeight = std::max<qreal>(1, Sample.lineAt(0).height());
  Forget();
  if (!KeepRows) FStore->ForgetRows();
  FWidest = 0;
  // The paragraph may now have fewer rows than the one that was at the top.
  FTopRow = 0;
  MeasureAhead();
  UpdateBars();
  viewport()->update();
}

// The top margin belongs to the text's first row and scrolls away with it.
qreal TMemoView::TopY() const { return FTopPara == 0 && FTopRow == 0 ? Margin : 0; }

int TMemoView::RowsInView() const {
  // Counts rows that fit whole: a height of 405 with rows of 20 gives (405 - 4 - 1) / 20 = 20. It
  // is at least 1, so that a page move still moves.
  return std::max(1, static_cast<int>((viewport()->height() - Margin - 1) / FLineHeight));
}

std::int64_t TMemoView::TopRow() const { return FStore->RowOf(FTopPara) + FTopRow; }

void TMemoView::SetTopRow(std::int64_t Row) {
  Row = std::clamp<std::int64_t>(Row, 0, std::max<std::int64_t>(0, FStore->RowCount() - 1));
  // ParagraphOfRow also fills in FTopRow, the row within that paragraph.
  FTopPara = FStore->ParagraphOfRow(Row, FTopRow);
  viewport()->update();
  ScheduleBars();
}

// Many layouts in one paint ask for this; the flag makes them one update, run from the event loop
// after the paint. The timer is tied to this widget, so it does not fire once the widget is gone.
void TMemoView::ScheduleBars() {
  if (FBarsPending) return;
  FBarsPending = true;
  QTimer::singleShot(0, this, [this] { UpdateBars(); });
}

void TMemoView::UpdateBars() {
  FBarsPending = false;
  // Setting a range or a value calls scrollContentsBy, which would read half-updated bars back
  // into FTopPara and FScrollX.
  FSettingBars = true;
  QScrollBar* V = verticalScrollBar();
  const int Fits = RowsInView();
  const std::int64_t Max = std::max<std::int64_t>(0, FStore->RowCount() - Fits);
  V->setRange(0, static_cast<int>(std::min<std::int64_t>(Max, std::numeric_limits<int>::max())));
  V->setPageStep(Fits);
  // The last page stays full: with 100 rows and 20 in view, the top row is at most 80.
  if (TopRow() > Max) FTopPara = FStore->ParagraphOfRow(Max, FTopRow);
  V->setValue(static_cast<int>(TopRow()));
  QScrollBar* H = horizontalScrollBar();
  const int Wide = FWrap ? 0 : static_cast<int>(FWidest + 2 * Margin) - viewport()->width();
  H->setRange(0, std::max(0, Wide));
  H->setPageStep(viewport()->width());
  H->setSingleStep(20);
  H->setValue(FScrollX);
  // The bar clips the value to its range, so the clipped one is taken back.
  FScrollX = H->value();
  FSettingBars = false;
}

// The distances are not used: the view is set from the bars' values and painted anew, since a
// vertical step is a row and not a pixel.
void TMemoView::scrollContentsBy(int, int) {
  if (FSettingBars) return;
  const int Row = verticalScrollBar()->value();
  if (Row != TopRow()) FTopPara = FStore->ParagraphOfRow(Row, FTopRow);
  FScrollX = horizontalScrollBar()->value();
  viewport()->update();
}

// The row within the paragraph, unlike the store's RowOf, which counts from the start of the text.
int TMemoView::RowOf(std::int64_t Position) {
  const std::int64_t P = FStore->ParagraphAt(Position);
  QTextLayout* L = Layout(P);
  const QTextLine Line =
      L->lineForTextPosition(static_cast<int>(Position - FStore->ParagraphStart(P)));
  return Line.isValid() ? Line.lineNumber() : 0;
}

void TMemoView::ShowPosition(std::int64_t Position) {
  const std::int64_t P = FStore->ParagraphAt(Position);
  const int Row = RowOf(Position);
  const int Fits = RowsInView();
  if (P < FTopPara || (P == FTopPara && Row < FTopRow)) {
    // A caret above the view is brought to its first row.
    FTopPara = P;
    FTopRow = Row;
  } else {
    // The rows from the caret's up to the top of the view, each paragraph laid out, so that
    // the caret is on the last row in view.
    std::int64_t Top = P;
    int TopRow = Row;
    int Need = Fits - 1;
    bool Below = false;
    // Walks up from the caret until a page is used up or the present top is reached; reaching the
    // top means that the caret is in view already. With 10 rows in view and the caret 15 below the
    // top, 9 steps end 6 below the top, and that row becomes the new top.
    while (Need > 0 && (Top > FTopPara || (Top == FTopPara && TopRow > FTopRow))) {
      if (TopRow > 0) {
        const int Step = std::min(TopRow, Need);
        TopRow -= Step;
        Need -= Step;
      } else {
        // TopRow is 0 here, so the loop's condition leaves only Top > FTopPara, and there is a
        // paragraph before Top.
        --Top;
        TopRow = Layout(Top)->lineCount() - 1;
        --Need;
      }
    }
    Below = Need == 0 && (Top > FTopPara || (Top == FTopPara && TopRow > FTopRow));
    if (Below) {
      FTopPara = Top;
      FTopRow = TopRow;
    }
  }
  if (!FWrap) {
    const QTextLayout* L = Layout(P);
    const int In = static_cast<int>(Position - FStore->ParagraphStart(P));
    const QTextLine Line = L->lineForTextPosition(In);
    const int X = static_cast<int>(Line.isValid() ? Line.cursorToX(In) : 0);
    const int Width = viewport()->width();
    // A caret out to the left is shown a quarter of the width in, one out to the right three
    // quarters in, which leaves text in view on both sides. At a width of 400, x 900 scrolls to
    // 600 and the caret is at 300.
    if (X - FScrollX < 0) FScrollX = std::max(0, X - Width / 4);
    if (X - FScrollX > Width - 2 * static_cast<int>(Margin)) FScrollX = X - Width * 3 / 4;
  }
  UpdateBars();
  viewport()->update();
}

// ---------------------------------------------------------------------------------------------
// Painting

void TMemoView::paintEvent(QPaintEvent* E) {
  // Done before any layout is fetched, since it destroys layouts.
  Trim();
  QPainter Painter(viewport());
  const QPalette::ColorGroup Group = hasFocus() ? QPalette::Active : QPalette::Inactive;
  const QPalette& Pal = palette();
  Painter.setPen(Pal.color(isEnabled() ? Group : QPalette::Disabled, QPalette::Text));
  QTextCharFormat Selected;
  Selected.setBackground(Pal.brush(Group, QPalette::Highlight));
  Selected.setForeground(Pal.brush(Group, QPalette::HighlightedText));
  const std::int64_t SelFrom = SelectionStart();
  const std::int64_t SelTo = SelectionEnd();
  const std::int64_t Paragraphs = FStore->Paragraphs();
  const int Height = viewport()->height();

  qreal Y = TopY();
  int FirstRow = FTopRow;
  for (std::int64_t P = FTopPara; P < Paragraphs && Y < Height; ++P) {
    QTextLayout* L = Layout(P);
    // The layout may have fewer rows than when FTopRow was set.
    FirstRow = std::min(FirstRow, L->lineCount() - 1);
    // Moves the paragraph up so that its first visible row lands at Y.
    const qreal Shift = L->lineAt(FirstRow).y();
    const QPointF Offset(-FScrollX, Y - Shift);
    const std::int64_t Start = FStore->ParagraphStart(P);
    const auto Length = static_cast<std::int64_t>(L->text().size());
    QList<QTextLayout::FormatRange> Selections;
    if (SelFrom < SelTo && SelFrom <= Start + Length && SelTo > Start) {
      const std::int64_t From = std::max(SelFrom, Start) - Start;
      // The extra 1 takes in the break. For a paragraph at 10 of length 5, a selection from 12 to
      // 30 gives From 2 and To 6: three characters and the break.
      const std::int64_t To = std::min(SelTo, Start + Length + 1) - Start;
      Selections.append({static_cast<int>(From), static_cast<int>(To - From), Selected});
    }
    L->draw(&Painter, Offset, Selections, E->rect());
    // The next paragraph starts one past Start + Length, so a caret at the end of this one is
    // drawn here alone.
    if (FCaretShown && FPosition >= Start && FPosition <= Start + Length) {
      // During input the caret is drawn after the preedit text, which the store's positions do not
      // count.
      const int At = static_cast<int>(FPosition - Start) +
                     (FPreedit.isEmpty() ? 0 : static_cast<int>(FPreedit.size()));
      L->drawCursor(&Painter, Offset, At, 1);
    }
    const QTextLine Last = L->lineAt(L->lineCount() - 1);
    Y += Last.y() + Last.height() - Shift;
    FirstRow = 0;
  }
}

// ---------------------------------------------------------------------------------------------
// Changes of the window

void TMemoView::resizeEvent(QResizeEvent* E) {
  QAbstractScrollArea::resizeEvent(E);
  // A change of height alone leaves the rows as they are and needs just the bars.
  if (E->oldSize().width() != E->size().width() && FWrap) {
    // The rows counted at the old width stand until the paragraphs are laid out again: a
    // scroll bar that comes or goes with them does not make them all one row each, which
    // would make it go or come again.
    const std::int64_t Top = FTopPara;
    Relayout(true);
    FTopPara = Top;
  }
  UpdateBars();
}

void TMemoView::changeEvent(QEvent* E) {
  QAbstractScrollArea::changeEvent(E);
  if (E->type() == QEvent::FontChange || E->type() == QEvent::ApplicationFontChange ||
      E->type() == QEvent::LayoutDirectionChange) {
    const std::int64_t Top = FTopPara;
    // Rows are forgotten here, unlike on a resize, as they were counted with the old font or
    // direction.
    Relayout();
    FTopPara = Top;
    UpdateBars();
  }
  if (E->type() == QEvent::PaletteChange || E->type() == QEvent::EnabledChange)
    viewport()->update();
}

void TMemoView::SetReadOnly(bool Value) {
  FReadOnly = Value;
  setAttribute(Qt::WA_InputMethodEnabled, !Value);
  viewport()->setCursor(Qt::IBeamCursor);
}

void TMemoView::SetWordWrap(bool Value) {
  if (Value == FWrap) return;
  const std::int64_t Top = FTopPara;
  // Set before Relayout, which takes the wrap mode and the width from it.
  FWrap = Value;
  FScrollX = 0;
  horizontalScrollBar()->setValue(0);
  Relayout();
  FTopPara = Top;
  UpdateBars();
}

void TMemoView::TextReset() {
  FUndo.clear();
  FRedo.clear();
  FMerge = false;
  FPreedit.clear();
  FAnchor = FPosition = 0;
  FGoalX = -1;
  FTopPara = 0;
  FScrollX = 0;
  horizontalScrollBar()->setValue(0);
  Relayout();
  TellCaret();
}

// ---------------------------------------------------------------------------------------------
// The selection and the caret

void TMemoView::Select(std::int64_t Anchor, std::int64_t Position) {
  const std::int64_t Length = FStore->Length();
  FAnchor = std::clamp<std::int64_t>(Anchor, 0, Length);
  FPosition = std::clamp<std::int64_t>(Position, 0, Length);
  FGoalX = -1;
  FMerge = false;
  Changed(true);
}

void TMemoView::SelectAll() {
  FAnchor = 0;
  FPosition = FStore->Length();
  FMerge = false;
  // The caret goes to the end, but the view stays where it is.
  Changed(false);
}

QString TMemoView::SelectedText() const { return FStore->Text(SelectionStart(), SelectionEnd()); }

// After the caret or the selection moved: shown, and told to assistive technology.
void TMemoView::Changed(bool Caret) {
  if (Caret) ShowPosition(FPosition);
  RestartBlink();
  viewport()->update();
  TellCaret();
}

void TMemoView::TellCaret() {
  if (!QAccessible::isActive()) return;
  QAccessibleTextCursorEvent Cursor(this, static_cast<int>(FPosition));
  QAccessible::updateAccessibility(&Cursor);
  QAccessibleTextSelectionEvent Selection(this, static_cast<int>(SelectionStart()),
                                          static_cast<int>(SelectionEnd()));
  QAccessible::updateAccessibility(&Selection);
}

void TMemoView::RestartBlink() {
  // The caret shows at once after a move and starts a new blink from there, so it stays visible
  // while it is moved.
  FCaretShown = hasFocus();
  const int Flash = QApplication::cursorFlashTime();
  if (hasFocus() && Flash > 0)
    FBlink.start(Flash / 2, this);
  else
    FBlink.stop();
}

void TMemoView::timerEvent(QTimerEvent* E) {
  if (E->timerId() == FBlink.timerId()) {
    FCaretShown = !FCaretShown;
    viewport()->update();
  } else if (E->timerId() == FScrollTimer.timerId()) {
    AutoScroll(FDragAt);
  } else {
    QAbstractScrollArea::timerEvent(E);
  }
}

void TMemoView::focusInEvent(QFocusEvent* E) {
  QAbstractScrollArea::focusInEvent(E);
  RestartBlink();
  viewport()->update();
}

void TMemoView::focusOutEvent(QFocusEvent* E) {
  QAbstractScrollArea::focusOutEvent(E);
  FBlink.stop();
  FCaretShown = false;
  viewport()->update();
}

bool TMemoView::focusNextPrevChild(bool Next) {
  // Returning false leaves Tab to the memo as a key. A read-only memo lets it move the focus,
  // having no use for it as text.
  if (!FTabChangesFocus && !FReadOnly) return false;
  return QAbstractScrollArea::focusNextPrevChild(Next);
}

// Where a move of the caret goes from the caret.
std::int64_t TMemoView::Moved(TMove Move) {
  const std::int64_t Length = FStore->Length();
  const std::int64_t P = FStore->ParagraphAt(FPosition);
  const std::int64_t Start = FStore->ParagraphStart(P);
  QTextLayout* L = Layout(P);
  const int In = static_cast<int>(FPosition - Start);
  const int End = static_cast<int>(L->text().size());
  const QTextLine Line = L->lineForTextPosition(In);
  switch (Move) {
    case mvLeft:
      if (FAnchor != FPosition) return SelectionStart();
      return In == 0 ? std::max<std::int64_t>(0, FPosition - 1)
                     : Start + L->previousCursorPosition(In);
    case mvRight:
      if (FAnchor != FPosition) return SelectionEnd();
      return In == End ? std::min(Length, FPosition + 1) : Start + L->nextCursorPosition(In);
    // At the edge of a paragraph the step crosses the break, which is one position; the layout
    // knows nothing beyond its own paragraph.
    case mvWordLeft:
      return In == 0 ? std::max<std::int64_t>(0, FPosition - 1)
                     : Start + L->previousCursorPosition(In, QTextLayout::SkipWords);
    case mvWordRight:
      return In == End ? std::min(Length, FPosition + 1)
                       : Start + L->nextCursorPosition(In, QTextLayout::SkipWords);
    case mvLineStart:
      return Start + Line.textStart();
    case mvLineEnd: {
      int To = Line.textStart() + Line.textLength();
      // A wrapped row ends before the space where it wraps, so that the caret stays on it.
      if (Line.lineNumber() + 1 < L->lineCount() && To > Line.textStart()) --To;
      return Start + To;
    }
    case mvStart:
      return 0;
    case mvEnd:
      return Length;
    case mvUp:
    case mvDown:
    case mvPageUp:
    case mvPageDown: {
      // The first move up or down fixes the x, and later ones reuse it, so passing through a short
      // row does not pull the caret to the left for good.
      if (FGoalX < 0) FGoalX = Line.cursorToX(In);
      int Rows = Move == mvUp || Move == mvPageUp ? -1 : 1;
      if (Move == mvPageUp || Move == mvPageDown) Rows *= RowsInView();
      std::int64_t Para = P;
      // Row counts from the first row of Para and may lie outside it; the loops carry it over to
      // other paragraphs. One up from row 0 gives -1, and if the paragraph before has 4 rows, that
      // becomes its row 3.
      int Row = Line.lineNumber() + Rows;
      while (Row < 0 && Para > 0) {
        --Para;
        Row += Layout(Para)->lineCount();
      }
      while (Para + 1 < FStore->Paragraphs() && Row >= Layout(Para)->lineCount()) {
        Row -= Layout(Para)->lineCount();
        ++Para;
      }
      // Beyond the first or last row, a single step goes to the very start or end, while a page
      // move leaves the caret where it is.
      if (Row < 0) return Move == mvUp ? 0 : FPosition;
      QTextLayout* To = Layout(Para);
      if (Row >= To->lineCount()) return Move == mvDown ? Length : FPosition;
      return FStore->ParagraphStart(Para) + To->lineAt(Row).xToCursor(FGoalX);
    }
  }
  return FPosition;
}

void TMemoView::MoveCaret(TMove Move, bool Extend) {
  // Worked out before the view and FPosition change, because Moved starts from the caret.
  const std::int64_t To = Moved(Move);
  const bool Vertical = Move == mvUp || Move == mvDown || Move == mvPageUp || Move == mvPageDown;
  // A page move scrolls the view by as many rows as the caret moves, so the caret keeps its height
  // in the window unless an end of the text is reached.
  if (Move == mvPageUp || Move == mvPageDown)
    SetTopRow(TopRow() + RowsInView() * (Move == mvPageUp ? -1 : 1));
  FPosition = To;
  if (!Extend) FAnchor = To;
  // Up and down keep the x where they began (Moved set it).
  if (!Vertical) FGoalX = -1;
  FMerge = false;
  Changed(true);
}

}  // namespace platform_detail
