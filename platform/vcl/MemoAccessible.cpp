// What assistive technology reads of a memo's window: an editable (or read-only) text of many
// lines, with its caret, its selection and the text around any offset, as it reads the
// toolkit's own plain-text editor. The text around an offset is worked out within the
// paragraphs next to it, so that a screen reader moving through a large text never makes the
// text whole.

#include <QAccessible>
#include <QAccessibleWidget>

#include <algorithm>

#include "platform/vcl/GraphicsQt.h"
#include "platform/vcl/MemoView.h"

namespace platform_detail {

namespace {

// A few paragraphs of the text, for the toolkit's own reading of the text around an offset.
class TParagraphText final : public QAccessibleTextInterface {
 public:
  // Holds a copy of the excerpt. Only text and characterCount give real answers, and the toolkit's
  // default text-around-offset methods work from these; the other overrides just satisfy the
  // interface.
  explicit TParagraphText(QString Text) : FText(std::move(Text)) {}
  void selection(int, int* Start, int* End) const override { *Start = *End = 0; }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  // End is exclusive, while mid takes a length.
  QString text(int Start, int End) const override { return FText.mid(Start, End - Start); }
  int characterCount() const override { return static_cast<int>(FText.size()); }
  QRect characterRect(int) const override { return {}; }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  QString attributes(int, int* Start, int* End) const override {
    *Start = *End = 0;
    return {};
  }

 private:
  QString FText;
};

// Joins the widget's accessibility with the text and editable text interfaces in one object. It
// keeps no copy of text, caret or selection: each call asks the view or its store, so the answers
// follow edits without any notice.
class TMemoAccessible final : public QAccessibleWidget,
                              public QAccessibleTextInterface,
                              public QAccessibleEditableTextInterface {
 public:
  explicit TMemoAccessible(TMemoView* View)
      : QAccessibleWidget(View, QAccessible::EditableText), FView(View) {}

  void* interface_cast(QAccessible::InterfaceType Type) override {
    // The cast matters: the caller gets an untyped pointer and treats it as this interface, and
    // each base lies at its own address within the object.
    if (Type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    // Offered only while the memo can be edited, and decided anew at each request, so a change of
    // ReadOnly shows at the next one.
    if (Type == QAccessible::EditableTextInterface && !FView->ReadOnly())
      return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(Type);
  }

  QAccessible::State state() const override {
    QAccessible::State S = QAccessibleWidget::state();
    S.multiLine = true;
    S.selectableText = true;
    S.editable = !FView->ReadOnly();
    S.readOnly = FView->ReadOnly();
    return S;
  }

  QString text(QAccessible::Text Which) const override {
    // The value is the whole text, so this builds all of it, unlike the reading around an offset.
    if (Which == QAccessible::Value) return Store().Text(0, Store().Length());
    return QAccessibleWidget::text(Which);
  }

  // The text interface.
  void selection(int Index, int* Start, int* End) const override {
    *Start = *End = 0;
    // There is at most one selection, with index 0. When the anchor meets the caret there is none,
    // and both ends stay 0.
    if (Index != 0 || FView->Anchor() == FView->Position()) return;
    *Start = static_cast<int>(FView->SelectionStart());
    *End = static_cast<int>(FView->SelectionEnd());
  }
  int selectionCount() const override { return FView->Anchor() == FView->Position() ? 0 : 1; }
  // Replaces the present selection, as the memo holds just one.
  void addSelection(int Start, int End) override { setSelection(0, Start, End); }
  // Collapses the selection onto the caret, which stays where it is.
  void removeSelection(int Index) override {
    if (Index == 0) FView->Select(FView->Position(), FView->Position());
  }
  void setSelection(int Index, int Start, int End) override {
    if (Index == 0) FView->Select(Start, End);
  }
  int cursorPosition() const override { return static_cast<int>(FView->Position()); }
  void setCursorPosition(int Position) override { FView->Select(Position, Position); }
  QString text(int Start, int End) const override { return Store().Text(Start, End); }
  int characterCount() const override { return static_cast<int>(Store().Length()); }
  QRect characterRect(int Offset) const override {
    const QRect Box = FView->CharacterBox(Offset);
    // The box is in viewport coordinates and the result in screen ones; only the corner needs
    // mapping, as the size is the same.
    return QRect(FView->viewport()->mapToGlobal(Box.topLeft()), Box.size());
  }
  int offsetAtPoint(const QPoint& Point) const override {
    const QPoint At = FView->viewport()->mapFromGlobal(Point);
    // A point outside the viewport gives -1 instead of some position in the text.
    if (!FView->viewport()->rect().contains(At)) return -1;
    return static_cast<int>(FView->PositionAt(At));
  }
  void scrollToSubstring(int Start, int End) override {
    // The end is shown first and the start last, so when both do not fit, the start is what
    // remains in view.
    FView->ShowPosition(End);
    FView->ShowPosition(Start);
  }
  QString attributes(int Offset, int* Start, int* End) const override {
    *Start = *End = Offset;
    return {};
  }
  QString textBeforeOffset(int Offset, QAccessible::TextBoundaryType Boundary, int* Start,
                           int* End) const override {
    return AroundOffset(Offset, Boundary, Start, End, &QAccessibleTextInterface::textBeforeOffset);
  }
  QString textAfterOffset(int Offset, QAccessible::TextBoundaryType Boundary, int* Start,
                          int* End) const override {
    return AroundOffset(Offset, Boundary, Start, End, &QAccessibleTextInterface::textAfterOffset);
  }
  QString textAtOffset(int Offset, QAccessible::TextBoundaryType Boundary, int* Start,
                       int* End) const override {
    return AroundOffset(Offset, Boundary, Start, End, &QAccessibleTextInterface::textAtOffset);
  }

  // The editable text interface.
  void deleteText(int Start, int End) override { FView->Edit(Start, End, QString()); }
  // An insertion is an edit of an empty range, just as a deletion is one with an empty text.
  void insertText(int Offset, const QString& Text) override { FView->Edit(Offset, Offset, Text); }
  void replaceText(int Start, int End, const QString& Text) override {
    FView->Edit(Start, End, Text);
  }

 private:
  TMemoStore& Store() const { return FView->Store(); }

  using TAround = QString (QAccessibleTextInterface::*)(int, QAccessible::TextBoundaryType, int*,
                                                        int*) const;

  // The toolkit's reading of the text around an offset, within the paragraph that holds it
  // and the ones before and after it.
  QString AroundOffset(int Offset, QAccessible::TextBoundaryType Boundary, int* Start, int* End,
                       TAround Around) const {
    *Start = *End = -1;
    const std::int64_t Length = Store().Length();
    // An offset of -1 stands for the end of the text.
    if (Offset == -1) Offset = static_cast<int>(Length);
    // An offset equal to Length is valid, being the caret after the last character. Beyond it the
    // result is empty and both ends stay -1.
    if (Offset < 0 || Offset > Length) return {};
    if (Boundary == QAccessible::NoBoundary) {
      *Start = 0;
      *End = static_cast<int>(Length);
      return Store().Text(0, Length);
    }
    const std::int64_t P = Store().ParagraphAt(Offset);
    // The neighbours are needed because the unit before or after the offset may lie in the next
    // paragraph over; at the first or last paragraph the range is clamped.
    const std::int64_t From = Store().ParagraphStart(std::max<std::int64_t>(P - 1, 0));
    const std::int64_t Next = std::min(P + 1, Store().Paragraphs() - 1);
    // The extra 1 takes in the break after the paragraph, and the minimum covers the last one,
    // which has none. With "ab", "cde", "f" and "gh", starting at 0, 3, 7 and 9, offset 7 gives
    // From 3 and To min(11, 12) = 11.
    const std::int64_t To =
        std::min(Length, Store().ParagraphStart(Next) + Store().ParagraphLength(Next) + 1);
    const TParagraphText Near(Store().Text(From, To));
    // Near overrides none of the three methods, so the pointer reaches the toolkit's own reading,
    // run on the excerpt with an offset counted from From.
    const QString Text = (Near.*Around)(static_cast<int>(Offset - From), Boundary, Start, End);
    // Moves the ends back into the whole text: with From 3, a word found at 4 to 5 lies at 7 to 8.
    // A -1 means nothing was found and must not be shifted.
    if (*Start >= 0) *Start += static_cast<int>(From);
    if (*End >= 0) *End += static_cast<int>(From);
    return Text;
  }

  TMemoView* FView;
};

// Null for any other object lets the toolkit go on to its other factories. The new interface
// belongs to the toolkit, which deletes it.
QAccessibleInterface* MemoAccessibleFactory(const QString&, QObject* Object) {
  if (auto* View = dynamic_cast<TMemoView*>(Object)) return new TMemoAccessible(View);
  return nullptr;
}

}  // namespace

void InstallMemoAccessibility() {
  // The static's initializer runs once, so repeated calls do not install the factory again.
  static const bool Installed = [] {
    QAccessible::installFactory(MemoAccessibleFactory);
    return true;
  }();
  (void)Installed;
}

}  // namespace platform_detail
