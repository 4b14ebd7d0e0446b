// What the user does in a memo's window: editing with undo and redo and the clipboard, the keys,
// input methods, and the mouse with its context menu.

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QStyleHints>

#include <algorithm>

#include "platform/vcl/Edits.h"
#include "platform/vcl/GraphicsQt.h"
#include "platform/vcl/MemoView.h"

namespace platform_detail {

namespace {

// The text with each CR LF, CR and paragraph or line separator made one LF.
QString PlainBreaks(QString Text) {
  // CR LF has to go first: the loop below changes one unit at a time and would make two breaks of
  // it, so that "a\r\nb" came out as three paragraphs instead of two.
  Text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  for (QChar& C : Text) {
    if (C == QLatin1Char('\r') || C == QChar::ParagraphSeparator || C == QChar::LineSeparator)
      C = QLatin1Char('\n');
  }
  return Text;
}

// Marks count too, so that an accent stored as a unit of its own does not split the word it stands
// in.
bool WordChar(QChar C) { return C.isLetterOrNumber() || C.isMark() || C == QLatin1Char('_'); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Editing

void TMemoView::ApplyEdit(std::int64_t From, std::int64_t To, const QString& Text) {
  // The removed text is copied just for assistive tools, and before the store changes, since
  // afterwards it is gone.
  const bool Tell = QAccessible::isActive();
  const QString Removed = Tell ? FStore->Text(From, To) : QString();
  // The layouts of the paragraphs before the edited ones stay, and those after it move by the
  // breaks added or taken away.
  const std::int64_t First = FStore->ParagraphAt(From);
  // Both paragraph numbers are those of the old text, so they must be read before Replace.
  const std::int64_t Last = FStore->ParagraphAt(To);
  FStore->Replace(From, To, Text);
  // For example, an edit from paragraph 2 to paragraph 4 that puts in one break has a Shift of 1 -
  // 2 = -1: the layout of paragraph 5 becomes that of 4. The layouts of 2 to 4 are dropped, as
  // their text has changed.
  const std::int64_t Shift = Text.count(QLatin1Char('\n')) - (Last - First);
  std::map<std::int64_t, std::unique_ptr<QTextLayout>> Kept;
  for (auto& [Paragraph, Layout] : FLayouts) {
    if (Paragraph < First) Kept.emplace(Paragraph, std::move(Layout));
    if (Paragraph > Last) Kept.emplace(Paragraph + Shift, std::move(Layout));
  }
  FLayouts = std::move(Kept);
  if (Tell) {
    // An insertion, a removal and a replacement are told as different events; which one it is
    // follows from which of the two texts is empty.
    if (Removed.isEmpty()) {
      QAccessibleTextInsertEvent Inserted(this, static_cast<int>(From), Text);
      QAccessible::updateAccessibility(&Inserted);
    } else if (Text.isEmpty()) {
      QAccessibleTextRemoveEvent Gone(this, static_cast<int>(From), Removed);
      QAccessible::updateAccessibility(&Gone);
    } else {
      QAccessibleTextUpdateEvent Replaced(this, static_cast<int>(From), Removed, Text);
      QAccessible::updateAccessibility(&Replaced);
    }
  }
}

// Puts an edit on the undo stack or joins it to the last one. A new edit empties the redo stack,
// because the positions stored there fit the text only as it was before this edit. A joined edit
// keeps the first one's AnchorBefore and PositionBefore, so undoing a run puts the caret back
// where the run began.
void TMemoView::Record(TEdit Edit) {
  FRedo.clear();
  if (FMerge && !FUndo.empty() && Edit.Kind != ekOther && FUndo.back().Kind == Edit.Kind) {
    TEdit& Last = FUndo.back();
    // Positions count UTF-16 units but the edits hold UTF-8, so lengths are taken after
    // conversion: "é" is two bytes and one unit.
    const auto InsertedLength = QString::fromUtf8(Last.Inserted).size();
    // Typing joins when it goes on right behind the last text: "a" at 5 and then "b" at 6 gives 5
    // + 1 == 6, and the entry becomes "ab" at 5.
    if (Edit.Kind == ekTyping && Edit.Removed.empty() && Last.From + InsertedLength == Edit.From) {
      Last.Inserted += Edit.Inserted;
      return;
    }
    const auto RemovedLength = QString::fromUtf8(Edit.Removed).size();
    // Backspace runs towards the start: after removing 5..6, the next press removes 4..5, and 4 +
    // 1 == 5. The new text goes in front of the old and the entry now starts at 4.
    if (Edit.Kind == ekBackspace && Edit.From + RemovedLength == Last.From) {
      Last.Removed = Edit.Removed + Last.Removed;
      Last.From = Edit.From;
      return;
    }
    // With Delete the caret stays and the following text moves up to it, so each edit has the same
    // From and its text is added at the end.
    if (Edit.Kind == ekDelete && Edit.From == Last.From) {
      Last.Removed += Edit.Removed;
      return;
    }
  }
  FUndo.push_back(std::move(Edit));
}

// The one way by which new edits reach the undo history. The removed text and the old selection
// are saved before ApplyEdit changes the store. Text must already have LF breaks, as its size
// gives the new caret and its LFs the shift of the layouts.
void TMemoView::UserEdit(std::int64_t From, std::int64_t To, const QString& Text, int Kind) {
  TEdit Done;
  Done.From = From;
  Done.Removed = FStore->TextUtf8(From, To);
  Done.Inserted = Text.toStdString();
  Done.AnchorBefore = FAnchor;
  Done.PositionBefore = FPosition;
  Done.Kind = Kind;
  ApplyEdit(From, To, Text);
  Record(std::move(Done));
  FAnchor = FPosition = From + Text.size();
  FGoalX = -1;
  Changed(true);
  // Set after Record, which has to see what the edit before this one left: a run goes on only if
  // that one was typing or deleting as well.
  FMerge = Kind != ekOther;
  // Told last, when the text, the undo history and the caret agree, since the handler may ask for
  // any of them.
  if (OnUserEdit) OnUserEdit();
}

// Positions out of range are clamped, and a To before From is raised to From: in a text of 10
// units, 12..3 becomes an insertion at 10. An edit that neither removes nor inserts leaves no undo
// step and is not told.
void TMemoView::Edit(std::int64_t From, std::int64_t To, const QString& Text) {
  if (FReadOnly) return;
  const std::int64_t Length = FStore->Length();
  From = std::clamp<std::int64_t>(From, 0, Length);
  To = std::clamp<std::int64_t>(To, From, Length);
  const QString Plain = PlainBreaks(Text);
  if (From == To && Plain.isEmpty()) return;
  FMerge = false;
  UserEdit(From, To, Plain, ekOther);
}

// Puts the text in place of the selection, or at the caret if there is none. Replacing a selection
// is always a step of its own for undo, whatever kind the caller gives.
void TMemoView::Typed(const QString& Typed, int Kind) {
  if (FReadOnly) return;
  const std::int64_t From = SelectionStart();
  const std::int64_t To = SelectionEnd();
  UserEdit(From, To, PlainBreaks(Typed), To == From ? Kind : ekOther);
}

// A selection is deleted as a whole, whether or not a word was asked for. Without one, a press at
// the start of a paragraph removes the break and so joins it to the one before.
void TMemoView::DeleteBack(bool Word) {
  if (FReadOnly) return;
  if (FAnchor != FPosition) return Typed(QString(), ekOther);
  if (FPosition == 0) return;
  std::int64_t From = FPosition - 1;
  if (Word) {
    From = Moved(mvWordLeft);
  } else {
    // A surrogate pair goes as one.
    const QString Two = FStore->Text(std::max<std::int64_t>(0, FPosition - 2), FPosition);
    // With the caret at 2 behind a pair, From goes from 1 to 0. At position 1 the text read is a
    // single unit, which the size test catches before Two[1] is used.
    if (Two.size() == 2 && Two[0].isHighSurrogate() && Two[1].isLowSurrogate()) From -= 1;
  }
  UserEdit(From, FPosition, QString(), Word ? ekOther : ekBackspace);
}

void TMemoView::DeleteForward(bool Word) {
  if (FReadOnly) return;
  if (FAnchor != FPosition) return Typed(QString(), ekOther);
  // If the move leads nowhere, as at the end of the text, no empty edit is recorded.
  const std::int64_t To = Moved(Word ? mvWordRight : mvRight);
  if (To != FPosition) UserEdit(FPosition, To, QString(), Word ? ekOther : ekDelete);
}

// Swaps the two texts of an edit. If "ab" replaced "xyz" at 4, undo replaces 4..6 by "xyz" and
// redo replaces 4..7 by "ab". The stored positions fit because edits are taken back strictly last
// first. It calls ApplyEdit and not UserEdit, whose Record would empty the redo stack.
void TMemoView::Replay(std::vector<TEdit>& From, std::vector<TEdit>& To, bool Back) {
  if (FReadOnly || From.empty()) return;
  TEdit E = std::move(From.back());
  From.pop_back();
  const QString Gone = QString::fromStdString(Back ? E.Inserted : E.Removed);
  const QString Put = QString::fromStdString(Back ? E.Removed : E.Inserted);
  ApplyEdit(E.From, E.From + Gone.size(), Put);
  // Undo brings back the selection as it was before the edit; redo puts the caret behind the text,
  // as the edit itself did.
  if (Back) {
    FAnchor = E.AnchorBefore;
    FPosition = E.PositionBefore;
  } else {
    FAnchor = FPosition = E.From + Put.size();
  }
  To.push_back(std::move(E));
  // Typing after an undo or redo starts a new entry instead of growing the one now on top of the
  // stack.
  FMerge = false;
  FGoalX = -1;
  Changed(true);
  if (OnUserEdit) OnUserEdit();
}

void TMemoView::Undo() { Replay(FUndo, FRedo, true); }

void TMemoView::Redo() { Replay(FRedo, FUndo, false); }

// Without a selection the clipboard keeps what it has.
void TMemoView::Copy() const {
  if (FAnchor != FPosition) QGuiApplication::clipboard()->setText(SelectedText());
}

void TMemoView::Cut() {
  if (FReadOnly || FAnchor == FPosition) return;
  // Must come before Typed, which deletes the selection.
  Copy();
  Typed(QString(), ekOther);
}

void TMemoView::Paste() {
  if (FReadOnly) return;
  const QString Text = PlainBreaks(QGuiApplication::clipboard()->text());
  // An empty clipboard, or one without text, leaves the selection alone; Typed with an empty text
  // would delete it.
  if (!Text.isEmpty()) Typed(Text, ekOther);
}

// ---------------------------------------------------------------------------------------------
// The keyboard

void TMemoView::keyPressEvent(QKeyEvent* E) {
  Trim();
  const bool Return = E->key() == Qt::Key_Return || E->key() == Qt::Key_Enter;
  auto* Memo = dynamic_cast<TCustomMemo*>(Control());
  // A memo that does not want returns leaves Enter to its parent by ignoring the event; Ctrl+Enter
  // still goes on to insert a break.
  if (Return && Memo && !Memo->WantReturns() && !(E->modifiers() & Qt::ControlModifier)) {
    E->ignore();
    return;
  }
  // A move of the caret with its two key bindings: the plain one and the one that extends the
  // selection.
  struct TKeyMove {
    QKeySequence::StandardKey Move;
    QKeySequence::StandardKey Select;
    TMove To;
  };
  static const TKeyMove Moves[] = {
      {QKeySequence::MoveToNextChar, QKeySequence::SelectNextChar, mvRight},
      {QKeySequence::MoveToPreviousChar, QKeySequence::SelectPreviousChar, mvLeft},
      {QKeySequence::MoveToNextWord, QKeySequence::SelectNextWord, mvWordRight},
      {QKeySequence::MoveToPreviousWord, QKeySequence::SelectPreviousWord, mvWordLeft},
      {QKeySequence::MoveToNextLine, QKeySequence::SelectNextLine, mvDown},
      {QKeySequence::MoveToPreviousLine, QKeySequence::SelectPreviousLine, mvUp},
      {QKeySequence::MoveToStartOfLine, QKeySequence::SelectStartOfLine, mvLineStart},
      {QKeySequence::MoveToEndOfLine, QKeySequence::SelectEndOfLine, mvLineEnd},
      {QKeySequence::MoveToStartOfDocument, QKeySequence::SelectStartOfDocument, mvStart},
      {QKeySequence::MoveToEndOfDocument, QKeySequence::SelectEndOfDocument, mvEnd},
      {QKeySequence::MoveToNextPage, QKeySequence::SelectNextPage, mvPageDown},
      {QKeySequence::MoveToPreviousPage, QKeySequence::SelectPreviousPage, mvPageUp},
  };
  // Moving, selecting and copying come before the test for read-only, so they work in a memo that
  // cannot be edited.
  for (const TKeyMove& M : Moves) {
    if (E->matches(M.Move) || E->matches(M.Select)) {
      MoveCaret(M.To, E->matches(M.Select));
      return;
    }
  }
  if (E == QKeySequence::SelectAll) return SelectAll();
  if (E == QKeySequence::Copy) return Copy();
  if (E == QKeySequence::Cut) return Cut();
  if (E == QKeySequence::Paste) return Paste();
  const Qt::KeyboardModifiers Mods = E->modifiers() & ~Qt::KeypadModifier;
  if (E == QKeySequence::Undo) return Undo();
  // Ctrl+Y redoes too, as in the classic look's editors.
  if (E == QKeySequence::Redo || (E->key() == Qt::Key_Y && Mods == Qt::ControlModifier))
    return Redo();
  // The keys below all change the text. In a read-only memo they are ignored rather than
  // swallowed, so that the parent gets them.
  if (FReadOnly) {
    E->ignore();
    return;
  }
  // The word bindings are tried before plain Backspace and Delete.
  if (E == QKeySequence::DeleteStartOfWord) return DeleteBack(true);
  if (E == QKeySequence::DeleteEndOfWord) return DeleteForward(true);
  if (E->key() == Qt::Key_Backspace && !(E->modifiers() & ~Qt::ShiftModifier))
    return DeleteBack(false);
  if (E == QKeySequence::Delete) return DeleteForward(false);
  // A line break is an edit of its own for undo; a tab reaches here only when it does not move
  // the focus.
  if (Return) return Typed(QStringLiteral("\n"), ekOther);
  if (E->key() == Qt::Key_Tab && !(Mods & (Qt::ControlModifier | Qt::AltModifier)))
    return Typed(QStringLiteral("\t"), ekTyping);
  const QString Text = E->text();
  // The test for empty text is needed because all_of is true for no characters. Surrogates are let
  // through by name, since half a pair does not count as printable by itself; control characters,
  // such as the one Escape gives, are refused.
  const bool Printable = !Text.isEmpty() && std::all_of(Text.begin(), Text.end(), [](QChar C) {
    return C.isPrint() || C == QLatin1Char('\t') || C.isSurrogate();
  });
  if (Printable && !(E->modifiers() & Qt::ControlModifier)) return Typed(Text, ekTyping);
  E->ignore();
}

// ---------------------------------------------------------------------------------------------
// Input methods

void TMemoView::inputMethodEvent(QInputMethodEvent* E) {
  // The text being composed stays in FPreedit and never enters the store, so it has no positions
  // and no undo step until it is committed. A selection likewise stays until a commit replaces it.
  if (FReadOnly) {
    E->ignore();
    return;
  }
  Forget();
  // Cleared before the commit, so that the paragraph is not laid out with both the committed text
  // and the old composition.
  FPreedit.clear();
  if (!E->commitString().isEmpty() || E->replacementLength() > 0) {
    std::int64_t From = SelectionStart();
    std::int64_t To = SelectionEnd();
    // The range to replace is given relative to the caret: with the caret at 10, a start of -3 and
    // a length of 3 mean 7..10. It is made the selection so that Typed replaces it in one undo
    // step.
    if (E->replacementLength() > 0) {
      From = FPosition + E->replacementStart();
      To = From + E->replacementLength();
    }
    FAnchor = From;
    FPosition = To;
    Typed(E->commitString(), ekOther);
  }
  FPreedit = E->preeditString();
  FPreeditFormats = E->attributes();
  // Needed again, because handling the commit may have laid out paragraphs without the new
  // composition.
  Forget();
  viewport()->update();
  E->accept();
}

// Answers in terms of the caret's paragraph, not of the whole text: the surrounding text is that
// paragraph, and the caret and anchor count from its start.
QVariant TMemoView::inputMethodQuery(Qt::InputMethodQuery Query) const {
  // CharacterBox may have to lay out paragraphs and so is not const.
  auto* Self = const_cast<TMemoView*>(this);
  const std::int64_t P = FStore->ParagraphAt(FPosition);
  const std::int64_t Start = FStore->ParagraphStart(P);
  switch (Query) {
    case Qt::ImEnabled:
      return !FReadOnly;
    case Qt::ImCursorRectangle:
      // The box is in the viewport's coordinates, while the query is answered in those of the
      // whole window.
      return QRectF(Self->CharacterBox(FPosition)).translated(viewport()->pos());
    case Qt::ImFont:
      return font();
    case Qt::ImCursorPosition:
      return static_cast<int>(FPosition - Start);
    case Qt::ImAnchorPosition:
      // The anchor may lie in another paragraph. For one that starts at 100 and has 20 units, an
      // anchor at 40 gives 0 and one at 150 gives 20.
      return static_cast<int>(
          std::clamp<std::int64_t>(FAnchor - Start, 0, FStore->ParagraphLength(P)));
    case Qt::ImSurroundingText:
      return FStore->Paragraph(P);
    case Qt::ImCurrentSelection:
      return SelectedText();
    case Qt::ImHints:
      return static_cast<int>(Qt::ImhMultiLine);
    default:
      return QAbstractScrollArea::inputMethodQuery(Query);
  }
}

// ---------------------------------------------------------------------------------------------
// The mouse

std::int64_t TMemoView::PositionAt(QPointF Point) {
  // Walks down row by row from the first row in view, laying out paragraphs as it meets them. A
  // point above the view gets the first row, a point below the text the last.
  const std::int64_t Paragraphs = FStore->Paragraphs();
  qreal Y = TopY();
  int FirstRow = FTopRow;
  const qreal X = Point.x() + FScrollX;
  for (std::int64_t P = FTopPara; P < Paragraphs; ++P) {
    QTextLayout* L = Layout(P);
    // The top row can be past the end when the paragraph has fewer rows than when it was set, as
    // after the window grew wider.
    FirstRow = std::min(FirstRow, L->lineCount() - 1);
    // The y of rows counts from the top of their paragraph; taking off Shift puts the first
    // visible one at Y.
    const qreal Shift = L->lineAt(FirstRow).y();
    for (int R = FirstRow; R < L->lineCount(); ++R) {
      const QTextLine Line = L->lineAt(R);
      const qreal Bottom = Y + Line.y() - Shift + Line.height();
      // The last condition ends the walk just below the view, so that a point far down does not
      // lay out the rest of the text. With a height of 100 and rows 20 high, a point at 5000 stops
      // at the first row whose bottom is past 120.
      if (Point.y() < Bottom || (P + 1 == Paragraphs && R + 1 == L->lineCount()) ||
          Bottom > viewport()->height() + FLineHeight)
        return FStore->ParagraphStart(P) + Line.xToCursor(X);
    }
    const QTextLine Last = L->lineAt(L->lineCount() - 1);
    Y += Last.y() + Last.height() - Shift;
    FirstRow = 0;
  }
  return FStore->Length();
}

QRect TMemoView::CharacterBox(std::int64_t Position) {
  const std::int64_t P = FStore->ParagraphAt(Position);
  QTextLayout* L = Layout(P);
  const int In = static_cast<int>(Position - FStore->ParagraphStart(P));
  const QTextLine Line = L->lineForTextPosition(In);
  if (!Line.isValid()) return {};
  // The rows from the top of the view down to the paragraph, or up from it.
  qreal Y =
      TopY() - Layout(FTopPara)->lineAt(std::min(FTopRow, Layout(FTopPara)->lineCount() - 1)).y();
  // Y is now the top of paragraph FTopPara, above the view if some of its rows are scrolled off:
  // with TopY() 4, rows of 20 and FTopRow 2 it is 4 - 40 = -36. Going down, the real heights of
  // the laid out paragraphs are added.
  if (P >= FTopPara) {
    for (std::int64_t Q = FTopPara; Q < P; ++Q) {
      const QTextLine Last = Layout(Q)->lineAt(Layout(Q)->lineCount() - 1);
      Y += Last.y() + Last.height();
      if (Y > viewport()->height() * 4 + 1000) break;  // far below: no need to be exact
    }
  } else {
    // Going up, the counted rows are used instead, without laying out what lies between: row 12
    // against row 9 gives 3 * FLineHeight. This is an estimate where paragraphs have not been
    // measured.
    Y -= static_cast<qreal>(FStore->RowOf(FTopPara) - FStore->RowOf(P)) * FLineHeight;
  }
  const qreal X = Line.cursorToX(In) - FScrollX;
  // At the end of the paragraph there is no next character, so the box is one pixel wide. In
  // right-to-left text Next lies left of X, hence the min and max below.
  const qreal Next = In < L->text().size() ? Line.cursorToX(In + 1) - FScrollX : X + 1;
  return QRectF(QPointF(std::min(X, Next), Y + Line.y()),
                QPointF(std::max(X, Next), Y + Line.y() + Line.height()))
      .toAlignedRect();
}

void TMemoView::SelectWordAt(std::int64_t Position) {
  const std::int64_t P = FStore->ParagraphAt(Position);
  const std::int64_t Start = FStore->ParagraphStart(P);
  const QString Text = FStore->Paragraph(P);
  // A click just behind a word still takes the word: in "ab cd", position 2 is the space, but the
  // "b" before it moves In to 1 and 0..2 is selected.
  auto In = static_cast<qsizetype>(Position - Start);
  if (Text.isEmpty()) return Select(Position, Position);
  // The character under the pointer, or the one before the end.
  if (In >= Text.size() || (In > 0 && !WordChar(Text[In]) && WordChar(Text[In - 1]))) --In;
  const bool Word = WordChar(Text[In]);
  const bool Space = Text[In].isSpace();
  // There are three classes, words, spaces and the rest, and the selection grows both ways while
  // the class stays the same: in "a->b" a click on "-" selects "->".
  auto Same = [&](QChar C) {
    return Word ? WordChar(C) : Space ? C.isSpace() : !WordChar(C) && !C.isSpace();
  };
  qsizetype From = In;
  qsizetype To = In + 1;
  while (From > 0 && Same(Text[From - 1])) --From;
  while (To < Text.size() && Same(Text[To])) ++To;
  Select(Start + From, Start + To);
}

void TMemoView::SelectParagraphAt(std::int64_t Position) {
  const std::int64_t P = FStore->ParagraphAt(Position);
  const std::int64_t Start = FStore->ParagraphStart(P);
  const std::int64_t End = Start + FStore->ParagraphLength(P);
  // The break after the paragraph is taken along, so that deleting the selection leaves no empty
  // line; the last paragraph has none, hence the min.
  Select(Start, std::min(End + 1, FStore->Length()));
}

void TMemoView::mousePressEvent(QMouseEvent* E) {
  Trim();
  if (E->button() == Qt::MiddleButton) {
    QClipboard* Clipboard = QGuiApplication::clipboard();
    // Where the platform has a selection clipboard, the middle button inserts its text at the
    // pointer. The caret is put there first, so the old selection is not replaced.
    if (!FReadOnly && Clipboard->supportsSelection()) {
      const std::int64_t At = PositionAt(E->position());
      Select(At, At);
      const QString Text = Clipboard->text(QClipboard::Selection);
      if (!Text.isEmpty()) Typed(PlainBreaks(Text), ekOther);
    }
    return;
  }
  if (E->button() != Qt::LeftButton) return;
  const std::int64_t At = PositionAt(E->position());
  // The toolkit has no event for a triple click: it is a press soon after a double click and close
  // to it.
  const bool Triple =
      FDoubleClick.isValid() &&
      !FDoubleClick.hasExpired(QGuiApplication::styleHints()->mouseDoubleClickInterval()) &&
      (E->position() - FDoubleClickAt).manhattanLength() <
          QGuiApplication::styleHints()->startDragDistance();
  // Used up by any left press, so a fourth one places the caret again. A triple click also returns
  // before FDragging is set, so that small moves do not change the selected paragraph.
  FDoubleClick.invalidate();
  if (Triple) {
    SelectParagraphAt(At);
    return;
  }
  // With Shift the anchor stays and the selection is extended to the pointer.
  Select(E->modifiers() & Qt::ShiftModifier ? FAnchor : At, At);
  FDragging = true;
}

void TMemoView::mouseMoveEvent(QMouseEvent* E) {
  if (!FDragging || !(E->buttons() & Qt::LeftButton)) return;
  FDragAt = E->position();
  const bool Outside = FDragAt.y() < 0 || FDragAt.y() > viewport()->height();
  // A pointer that rests outside the view sends no more moves, so the timer keeps the scrolling
  // going, with FDragAt as the last point.
  if (Outside && !FScrollTimer.isActive()) FScrollTimer.start(50, this);
  if (!Outside) FScrollTimer.stop();
  const std::int64_t Anchor = FAnchor;
  const std::int64_t At = PositionAt(FDragAt);
  FPosition = At;
  FAnchor = Anchor;
  Changed(true);
}

void TMemoView::AutoScroll(QPointF Point) {
  if (!FDragging) return FScrollTimer.stop();
  SetTopRow(TopRow() + (Point.y() < 0 ? -1 : 1));
  // The point is brought back into the view, so that the selection ends at its edge and not in a
  // row beyond it: at a height of 200, a y of 350 becomes 199.
  FPosition =
      PositionAt(QPointF(Point.x(), std::clamp<qreal>(Point.y(), 0, viewport()->height() - 1)));
  Changed(false);
}

void TMemoView::mouseReleaseEvent(QMouseEvent* E) {
  if (E->button() != Qt::LeftButton) return;
  FDragging = false;
  FScrollTimer.stop();
  QClipboard* Clipboard = QGuiApplication::clipboard();
  // Does not ask for FDragging, so that a word or paragraph selected by clicks reaches the
  // selection clipboard as well.
  if (FAnchor != FPosition && Clipboard->supportsSelection())
    Clipboard->setText(SelectedText(), QClipboard::Selection);
}

void TMemoView::mouseDoubleClickEvent(QMouseEvent* E) {
  if (E->button() != Qt::LeftButton) return;
  SelectWordAt(PositionAt(E->position()));
  // Starts the time within which the next press counts as a triple click.
  FDoubleClick.start();
  FDoubleClickAt = E->position();
}

void TMemoView::contextMenuEvent(QContextMenuEvent* E) {
  QMenu Menu(this);
  const bool Selected = FAnchor != FPosition;
  auto Add = [&](const QString& Text, QKeySequence::StandardKey Key, bool Enabled, auto Do) {
    // What follows the tab is shown as the shortcut but does not bind the key; keyPressEvent
    // handles the keys itself.
    QAction* A = Menu.addAction(Text + QLatin1Char('\t') +
                                QKeySequence(Key).toString(QKeySequence::NativeText));
    A->setEnabled(Enabled);
    QObject::connect(A, &QAction::triggered, this, Do);
  };
  // A read-only memo gets just Copy and Select All. What is enabled is decided once, before the
  // menu opens.
  if (!FReadOnly) {
    Add(QStringLiteral("&Undo"), QKeySequence::Undo, !FUndo.empty(), [this] { Undo(); });
    Add(QStringLiteral("&Redo"), QKeySequence::Redo, !FRedo.empty(), [this] { Redo(); });
    Menu.addSeparator();
    Add(QStringLiteral("Cu&t"), QKeySequence::Cut, Selected, [this] { Cut(); });
  }
  Add(QStringLiteral("&Copy"), QKeySequence::Copy, Selected, [this] { Copy(); });
  if (!FReadOnly) {
    Add(QStringLiteral("&Paste"), QKeySequence::Paste,
        !QGuiApplication::clipboard()->text().isEmpty(), [this] { Paste(); });
    Add(QStringLiteral("Delete"), QKeySequence::Delete, Selected,
        [this] { Typed(QString(), ekOther); });
  }
  Menu.addSeparator();
  Add(QStringLiteral("Select All"), QKeySequence::SelectAll, FStore->Length() > 0,
      [this] { SelectAll(); });
  // Returns when the menu closes, so the menu can live on the stack.
  Menu.exec(E->globalPos());
}

}  // namespace platform_detail
