#pragma once
// The window of a memo, for the platform's own sources only: a view of the memo's text store
// (MemoStore.h) that lays out only the paragraphs that come into view, so that a text of any
// size shows at once.
//
// It draws, scrolls and edits as a plain-text editor of the toolkit does: the text from the
// window's font and palette, wrapped at the width of the window or not, 4 pixels from the
// edges; the selection in the highlight colours (the inactive ones while the window has no
// focus); a blinking caret; the keys of the platform's key bindings for moving, selecting and
// editing, the clipboard, undo and redo; the mouse for placing the caret, selecting by drag,
// a word by double click and a paragraph by triple click; input methods. It scrolls by rows: a
// paragraph not yet laid out counts as one row until it is (the paragraphs at the start of a
// text are measured when it is set, so that the scroll bar is right for a short text at once).
// Positions count UTF-16 units, each break one. The window shares the memo's store, so that a
// window that goes after its memo (one destroyed while it handles its own event) still has it.

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QTextLayout>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/MemoStore.h"

namespace platform_detail {

class TMemoView final : public TControlWidgetT<QAbstractScrollArea> {
 public:
  TMemoView(TWinControl* Control, QWidget* Parent, std::shared_ptr<TMemoStore> Store);
  ~TMemoView() override;

  TMemoStore& Store() const { return *FStore; }

  // The program has set the whole text: the caret goes to the start and the undo history is
  // forgotten.
  void TextReset();

  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value);
  bool WordWrap() const { return FWrap; }
  void SetWordWrap(bool Value);
  void SetTabChangesFocus(bool Value) { FTabChangesFocus = Value; }

  // The selection: where it was begun (Anchor) and where the caret is (Position).
  std::int64_t Anchor() const { return FAnchor; }
  std::int64_t Position() const { return FPosition; }
  std::int64_t SelectionStart() const { return std::min(FAnchor, FPosition); }
  std::int64_t SelectionEnd() const { return std::max(FAnchor, FPosition); }
  void Select(std::int64_t Anchor, std::int64_t Position);
  void SelectAll();
  QString SelectedText() const;
  // Scrolls Position into view.
  void ShowPosition(std::int64_t Position);

  // Replaces From..To by Text as an edit of the user: undone by Undo, told by OnUserEdit. The
  // caret goes after the text.
  void Edit(std::int64_t From, std::int64_t To, const QString& Text);
  void Undo();
  void Redo();
  void Cut();
  void Copy() const;
  void Paste();

  // The box of the character at Position in the viewport, and the position nearest a point
  // of it.
  QRect CharacterBox(std::int64_t Position);
  std::int64_t PositionAt(QPointF Point);

  // Called after every edit that the user makes.
  std::function<void()> OnUserEdit;

 protected:
  void paintEvent(QPaintEvent* E) override;
  void resizeEvent(QResizeEvent* E) override;
  void changeEvent(QEvent* E) override;
  void keyPressEvent(QKeyEvent* E) override;
  void inputMethodEvent(QInputMethodEvent* E) override;
  QVariant inputMethodQuery(Qt::InputMethodQuery Query) const override;
  void mousePressEvent(QMouseEvent* E) override;
  void mouseMoveEvent(QMouseEvent* E) override;
  void mouseReleaseEvent(QMouseEvent* E) override;
  void mouseDoubleClickEvent(QMouseEvent* E) override;
  void contextMenuEvent(QContextMenuEvent* E) override;
  void focusInEvent(QFocusEvent* E) override;
  void focusOutEvent(QFocusEvent* E) override;
  void timerEvent(QTimerEvent* E) override;
  bool focusNextPrevChild(bool Next) override;
  void scrollContentsBy(int Dx, int Dy) override;

 private:
  // One edit, for undo: the text From..From + the length of Inserted replaced Removed.
  struct TEdit {
    std::int64_t From = 0;
    std::string Removed;  // UTF-8
    std::string Inserted;
    std::int64_t AnchorBefore = 0;
    std::int64_t PositionBefore = 0;
    int Kind = 0;  // for merging a run of typing or deleting into one edit
  };
  enum TEditKind { ekOther, ekTyping, ekBackspace, ekDelete };
  enum TMove {
    mvLeft,
    mvRight,
    mvWordLeft,
    mvWordRight,
    mvUp,
    mvDown,
    mvLineStart,
    mvLineEnd,
    mvStart,
    mvEnd,
    mvPageUp,
    mvPageDown
  };

  QTextLayout* Layout(std::int64_t Paragraph);
  void LayOut(QTextLayout& Layout) const;
  QTextOption LayoutOption() const;
  qreal TextWidth() const;
  // The row of the caret in its paragraph.
  int RowOf(std::int64_t Position);
  // The y of the top of the first row in view.
  qreal TopY() const;
  int RowsInView() const;
  void Forget();  // the layouts
  void Trim();
  // Lays the text out again at the window's width and font; KeepRows keeps the rows counted
  // so far as the count until each paragraph is laid out again.
  void Relayout(bool KeepRows = false);
  void MeasureAhead();
  void UpdateBars();
  void ScheduleBars();
  void SetTopRow(std::int64_t Row);
  std::int64_t TopRow() const;
  std::int64_t Moved(TMove Move);
  void MoveCaret(TMove Move, bool Extend);
  void Changed(bool Caret);
  void SelectWordAt(std::int64_t Position);
  void SelectParagraphAt(std::int64_t Position);
  // Replaces From..To by Text (its breaks LF) as an edit of the user of the kind given, which
  // a run of edits of one kind makes one for undo; the caret goes after the text.
  void UserEdit(std::int64_t From, std::int64_t To, const QString& Text, int Kind);
  void Typed(const QString& Typed, int Kind);
  void Record(TEdit Edit);
  // Undoes (Back) or redoes the last edit of From, which goes to To.
  void Replay(std::vector<TEdit>& From, std::vector<TEdit>& To, bool Back);
  void ApplyEdit(std::int64_t From, std::int64_t To, const QString& Text);
  void DeleteBack(bool Word);
  void DeleteForward(bool Word);
  void RestartBlink();
  void TellCaret();
  void AutoScroll(QPointF Point);

  std::shared_ptr<TMemoStore> FStore;
  bool FReadOnly = false;
  bool FWrap = true;
  bool FTabChangesFocus = true;
  std::int64_t FAnchor = 0;
  std::int64_t FPosition = 0;
  qreal FGoalX = -1;  // the x that up and down keep, or -1
  std::int64_t FTopPara = 0;
  int FTopRow = 0;
  int FScrollX = 0;
  qreal FLineHeight = 1;
  qreal FWidest = 0;
  bool FSettingBars = false;
  bool FBarsPending = false;
  std::map<std::int64_t, std::unique_ptr<QTextLayout>> FLayouts;
  std::vector<TEdit> FUndo;
  std::vector<TEdit> FRedo;
  bool FMerge = false;
  QString FPreedit;
  QList<QInputMethodEvent::Attribute> FPreeditFormats;
  QBasicTimer FBlink;
  bool FCaretShown = false;
  QBasicTimer FScrollTimer;
  QPointF FDragAt;
  bool FDragging = false;
  QElapsedTimer FDoubleClick;
  QPointF FDoubleClickAt;
};

// Gives the memo's window its accessible interface; once for the program (MemoAccessible.cpp).
void InstallMemoAccessibility();

}  // namespace platform_detail
