// The combo box's windows: a drop-down box, or a field above a list for csSimple; the owner-drawn
// items and faces; what the user does there passed to the control, and the control's items,
// selection and text shown there.

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QComboBox>
#include <QFocusEvent>
#include <QIcon>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPalette>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include <algorithm>

#include "platform/rtl/Guards.h"
#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/GraphicsQt.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/StdCtrls/ComboBoxQt.h"
#include "platform/vcl/WinApi.h"

using platform_detail::ToQColor;
using platform_detail::ToQString;
using platform_detail::WindowWidget;

namespace {

using platform_detail::TComboBoxWindow;

// Null when the widget has no control or its control is not a combo box, so callers test the
// result before using it.
TCustomComboBox* ComboOf(QWidget* Widget) {
  return dynamic_cast<TCustomComboBox*>(platform_detail::ControlOfWidget(Widget));
}

TRect ToTRect(const QRect& R) { return Bounds(R.x(), R.y(), R.width(), R.height()); }

// Draws the items of the owner-drawn styles through the control.
class TOwnerDrawDelegate final : public QAbstractItemDelegate {
 public:
  // The window is the delegate's parent and deletes it. The delegate keeps the window, not the
  // combo box, and looks the control up on each call.
  explicit TOwnerDrawDelegate(QWidget* AWindow)
      : QAbstractItemDelegate(AWindow), FWindow(AWindow) {}

  void paint(QPainter* Painter, const QStyleOptionViewItem& Option,
             const QModelIndex& Index) const override {
    TCustomComboBox* Combo = ComboOf(FWindow);
    if (!Combo) return;
    TOwnerDrawState State;
    if (Option.state & QStyle::State_Selected) State << odSelected;
    if (Option.state & QStyle::State_HasFocus) State << odFocused;
    if (!(Option.state & QStyle::State_Enabled)) State << odDisabled;
    platform_detail::Guarded(
        Combo, [&] { TComboBoxWindow::DrawItem(Combo, Painter, Index.row(), Option.rect, State); });
  }

  QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
    TCustomComboBox* Combo = ComboOf(FWindow);
    // Used when no combo box is found for the window.
    int Height = 16;
    if (Combo)
      platform_detail::Guarded(Combo,
                               [&] { Height = TComboBoxWindow::ItemHeight(Combo, Index.row()); });
    // An OnMeasureItem handler may give zero or less; a row is still at least one pixel high.
    return QSize(Option.rect.width(), std::max(Height, 1));
  }

 private:
  QWidget* FWindow;
};

// The window of the styles with a drop-down list.
class TComboWidget final : public platform_detail::TControlWidgetT<QComboBox> {
 public:
  using TControlWidgetT::TControlWidgetT;

  void showPopup() override {
    if (TCustomComboBox* Combo = ComboOf(this)) {
      // OnDropDown runs before the list opens, so that items added by the handler are already in
      // it.
      platform_detail::Guarded(Combo, [Combo] { TComboBoxWindow::DropDown(Combo); });
      // The handler may have parted the control from this window; Combo must not be touched after
      // that.
      if (!Control()) return;
      TComboBoxWindow::ShowSelection(Combo);
    }
    QComboBox::showPopup();
    // With nothing selected the dropped list marks no item, so that Down goes to the first.
    if (currentIndex() < 0 && view()->selectionModel()) view()->selectionModel()->clear();
  }

  void hidePopup() override {
    // The list is closed first, so OnCloseUp runs after the toolkit has been told to hide it.
    QComboBox::hidePopup();
    if (TCustomComboBox* Combo = ComboOf(this))
      platform_detail::Guarded(Combo, [Combo] { TComboBoxWindow::CloseUp(Combo); });
  }

 protected:
  void keyPressEvent(QKeyEvent* E) override {
    // Enter and Esc belong to the form (its default and cancel buttons), not to the field.
    if (E->key() == Qt::Key_Return || E->key() == Qt::Key_Enter || E->key() == Qt::Key_Escape) {
      // An ignored key event goes on to the parent widget.
      E->ignore();
      return;
    }
    QComboBox::keyPressEvent(E);
  }

  void paintEvent(QPaintEvent* E) override {
    TCustomComboBox* Combo = ComboOf(this);
    const TComboBoxStyle Style = Combo ? Combo->Style() : csDropDown;
    if (Style != csDropDownList && Style != csOwnerDrawFixed && Style != csOwnerDrawVariable) {
      QComboBox::paintEvent(E);
      return;
    }
    // The frame and the button as the style draws them, the face by the control: the style
    // would give a list without a field the face of a button.
    QStylePainter Painter(this);
    QStyleOptionComboBox Option;
    initStyleOption(&Option);
    // The style gets neither text nor icon, because the control draws the face itself below.
    Option.currentText.clear();
    Option.currentIcon = QIcon();
    Painter.drawComplexControl(QStyle::CC_ComboBox, Option);
    // The part of the box that the frame and the button leave free.
    const QRect Field =
        style()->subControlRect(QStyle::CC_ComboBox, &Option, QStyle::SC_ComboBoxEditField, this);
    if (Style == csDropDownList) {
      platform_detail::Guarded(
          Combo, [&] { TComboBoxWindow::DrawFace(Combo, &Painter, Field, hasFocus()); });
      return;
    }
    // odComboBoxEdit lets an OnDrawItem handler tell the closed box from a row of the list.
    TOwnerDrawState State{odComboBoxEdit};
    if (hasFocus()) State << odSelected << odFocused;
    if (!isEnabled()) State << odDisabled;
    platform_detail::Guarded(Combo, [&] {
      // ItemIndex() is -1 when nothing is selected; DrawItem then only fills the field.
      TComboBoxWindow::DrawItem(Combo, &Painter, Combo->ItemIndex(), Field, State);
    });
  }
};

// The window of csSimple: a field above a list that is always shown. The window itself takes the
// focus and passes the keys on to the field, as the drop-down combo box of the toolkit does.
class TSimpleComboWidget final : public platform_detail::TControlWidgetT<QWidget> {
 public:
  TSimpleComboWidget(TWinControl* AControl, QWidget* AParent)
      : TControlWidgetT(AControl, AParent), Edit(new QLineEdit(this)), List(new QListWidget(this)) {
    // A click on the field or on the list gives the focus to this window, so all keys arrive in
    // its keyPressEvent.
    Edit->setFocusProxy(this);
    List->setFocusProxy(this);
    List->setSelectionMode(QAbstractItemView::SingleSelection);
    // The window holds the focus in place of the field, so it must accept input method events
    // itself to be able to pass them on.
    setAttribute(Qt::WA_InputMethodEnabled);
  }

  QLineEdit* Edit;
  QListWidget* List;
  // The program is changing the window: its signals are not the user's.
  bool Showing = false;

 protected:
  void resizeEvent(QResizeEvent* E) override {
    // The field gets its preferred height and the list the rest: of 100 pixels with a hint of 20,
    // the list gets 80. In a window of 12 pixels the field takes all 12 and the list none.
    const int EditHeight = std::min(height(), Edit->sizeHint().height());
    Edit->setGeometry(0, 0, width(), EditHeight);
    List->setGeometry(0, EditHeight, width(), std::max(0, height() - EditHeight));
    TControlWidgetT::resizeEvent(E);
  }

  void keyPressEvent(QKeyEvent* E) override {
    TCustomComboBox* Combo = ComboOf(this);
    const int Count = List->count();
    int Step = 0;
    switch (E->key()) {
      case Qt::Key_Up:
        Step = -1;
        break;
      case Qt::Key_Down:
        Step = 1;
        break;
      case Qt::Key_PageUp:
        // A page is one row less than fits, so that one row stays in view: a list of 100 pixels
        // with rows of 20 moves by 4. The inner max keeps the divisor positive, since an empty
        // list has a row hint of -1; the outer one makes the step at least 1.
        Step = -std::max(1, List->height() / std::max(1, List->sizeHintForRow(0)) - 1);
        break;
      case Qt::Key_PageDown:
        Step = std::max(1, List->height() / std::max(1, List->sizeHintForRow(0)) - 1);
        break;
      case Qt::Key_Return:
      case Qt::Key_Enter:
      case Qt::Key_Escape:
        E->ignore();
        return;
      default:
        // event() is public in QObject but protected in QLineEdit, hence the cast; the call is
        // virtual and still reaches the field's own handling.
        static_cast<QObject*>(Edit)->event(E);
        return;
    }
    if (Combo && Count > 0) {
      const int From = Combo->ItemIndex();
      // With nothing selected, any of the four keys goes to the first item. Otherwise the move
      // stops at the ends: in a list of 5, a step of 4 from 3 gives 4.
      const int To = From < 0 ? 0 : std::clamp(From + Step, 0, Count - 1);
      // At either end nothing moves, and no event is raised.
      if (To != From) TComboBoxWindow::UserSelected(Combo, To);
    }
    // The key counts as used even when the selection did not move, so it does not go on to the
    // parent.
    E->accept();
  }

  void keyReleaseEvent(QKeyEvent* E) override { static_cast<QObject*>(Edit)->event(E); }
  // The field never has the real focus; it is told of the change so that it shows or hides its
  // cursor.
  void focusInEvent(QFocusEvent* E) override { static_cast<QObject*>(Edit)->event(E); }
  void focusOutEvent(QFocusEvent* E) override { static_cast<QObject*>(Edit)->event(E); }
  void inputMethodEvent(QInputMethodEvent* E) override { static_cast<QObject*>(Edit)->event(E); }
  QVariant inputMethodQuery(Qt::InputMethodQuery Query) const override {
    // The input method asks the focused window, but the cursor and the text it needs are the
    // field's.
    return Edit->inputMethodQuery(Query);
  }
};

// Null for a csSimple window, as SimpleWindow is for a drop-down one. Callers try both, and at
// most one of the two branches runs.
QComboBox* DropWindow(const TWinControl* Control) {
  return qobject_cast<QComboBox*>(WindowWidget(Control));
}

TSimpleComboWidget* SimpleWindow(const TWinControl* Control) {
  return dynamic_cast<TSimpleComboWidget*>(WindowWidget(Control));
}

// Makes Index the window's current item without touching what the field shows.
void SetCurrentKeepingText(QComboBox* W, int Index) {
  if (W->currentIndex() == Index) return;
  QLineEdit* Edit = W->lineEdit();
  if (!Edit) {
    W->setCurrentIndex(Index);
    return;
  }
  // In an editable QComboBox, setCurrentIndex writes the item's text into the field. If the user
  // has typed "red" and the item is "Red", the typed text and the cursor are put back afterwards.
  // The setText call does not emit textEdited, so UserEdited is not entered again.
  const QString Text = Edit->text();
  const int Cursor = Edit->cursorPosition();
  W->setCurrentIndex(Index);
  if (Edit->text() != Text) {
    Edit->setText(Text);
    Edit->setCursorPosition(Cursor);
  }
}

void ShowEditText(QLineEdit* Edit, const AnsiString& Text) {
  const QString Shown = ToQString(Text);
  // setText moves the cursor to the end and drops the selection, so it is called only when the
  // text really differs.
  if (Edit->text() != Shown) Edit->setText(Shown);
}

}  // namespace

namespace platform_detail {

void TComboBoxWindow::UserSelected(TCustomComboBox* Combo, int Index) {
  if (Index < 0 || Index >= Combo->FItems->Count()) return;
  const AnsiString Item = Combo->FItems->Strings(Index);
  // Worked out before the fields are overwritten. The text counts as well as the index: after
  // typing "red" the item "Red" is already selected, yet picking it still changes the text.
  const bool Changed = Index != Combo->FItemIndex || Combo->GetText() != Item;
  Combo->FItemIndex = Index;
  Combo->FText = Item;
  // Done even when nothing changed, so that the window again agrees with the control.
  ShowSelection(Combo);
  if (!Changed) return;
  // The control and its window already hold the new selection here, so the handlers of OnClick and
  // OnSelect see it.
  Combo->Click();
  Combo->Select();
}

void TComboBoxWindow::UserEdited(TCustomComboBox* Combo, const QString& Text) {
  Combo->FText = FromQString(Text);
  Combo->FItemIndex = Combo->FItems->IndexOf(Combo->FText);
  // ShowSelection is not used here: the field already shows what was typed, and only the list's
  // current item has to follow.
  if (QComboBox* W = DropWindow(Combo)) SetCurrentKeepingText(W, Combo->FItemIndex);
  if (TSimpleComboWidget* W = SimpleWindow(Combo)) {
    // Showing keeps the currentRowChanged handler from taking this move for a choice by the user.
    W->Showing = true;
    W->List->setCurrentRow(Combo->FItemIndex);
    if (Combo->FItemIndex < 0) W->List->clearSelection();
    W->Showing = false;
  }
  Combo->Change();
}

namespace {

// The box's canvas draws on Painter within Rect until the scope ends, with the box's font on a
// brush of its colour.
auto ComboPaint(TCustomComboBox* Combo, QPainter* Painter, const QRect& Rect) {
  TCanvas* Canvas = Combo->Canvas();
  BeginPaintCanvas(Canvas, Painter, Rect);
  Canvas->SetFont(Combo->Font());
  Canvas->Brush()->SetStyle(bsSolid);
  Canvas->Brush()->SetColor(Combo->Color());
  // The caller must keep the result in a named variable: when it is destroyed, the canvas stops
  // drawing on Painter.
  return TScopeExit([Canvas] { EndPaintCanvas(Canvas); });
}

}  // namespace

void TComboBoxWindow::DrawFace(TCustomComboBox* Combo, QPainter* Painter, const QRect& Rect,
                               bool Focused) {
  const auto Paint = ComboPaint(Combo, Painter, Rect);
  TCanvas* Canvas = Combo->Canvas();
  const TRect R = ToTRect(Rect);
  Canvas->FillRect(R);
  // Being disabled comes before having the focus, so a disabled box is never drawn highlighted.
  if (!Combo->IsEnabled()) {
    Canvas->Font()->SetColor(clGrayText);
  } else if (Focused) {
    Canvas->Brush()->SetColor(clHighlight);
    Canvas->Font()->SetColor(clHighlightText);
    Canvas->FillRect(R);
  }
  const AnsiString Text = Combo->GetText();
  // Centred vertically: in a field 20 pixels high, a text of 14 starts 3 below the top.
  Canvas->TextOut(R.Left + 2, R.Top + (R.Height() - Canvas->TextHeight(Text)) / 2, Text);
  if (Focused && Combo->IsEnabled()) DrawFocusRect(Canvas->Handle(), R);
}

void TComboBoxWindow::DrawItem(TCustomComboBox* Combo, QPainter* Painter, int Index,
                               const QRect& Rect, TOwnerDrawState State) {
  const auto Paint = ComboPaint(Combo, Painter, Rect);
  TCanvas* Canvas = Combo->Canvas();
  const TRect R = ToTRect(Rect);
  // Index is -1 for a closed box with nothing selected. Inside an update bracket the window may
  // also still have rows that the list has already lost.
  const bool Item = Index >= 0 && Index < Combo->FItems->Count();
  if (Item && State.Contains(odSelected)) {
    Canvas->Brush()->SetColor(clHighlight);
    Canvas->Font()->SetColor(clHighlightText);
  }
  if (Item)
    Combo->DrawItem(Index, R, State);
  else
    Canvas->FillRect(R);
  // Drawn last, so that the item's own drawing does not cover it.
  if (State.Contains(odFocused)) DrawFocusRect(Canvas->Handle(), R);
}

int TComboBoxWindow::ItemHeight(TCustomComboBox* Combo, int Index) {
  // csOwnerDrawFixed uses this value for every row; csOwnerDrawVariable offers it to OnMeasureItem
  // as the starting value.
  int Height = Combo->FItemHeight;
  if (Combo->Style() == csOwnerDrawVariable) Combo->MeasureItem(Index, Height);
  return Height;
}

bool TComboBoxWindow::ShowNow(TCustomComboBox* Combo) {
  // Without a window nothing needs to be noted, because InitializeWindow shows the whole list when
  // one is made.
  if (!Combo->HandleAllocated()) return false;
  if (Combo->FItems->UpdateCount() > 0) {
    // More than a test: the mark makes the list's SetUpdateState show everything once the bracket
    // ends. Call this only after a change of the list.
    Combo->FItems->WindowStale = true;
    return false;
  }
  return true;
}

void TComboBoxWindow::ShowItems(TCustomComboBox* Combo) {
  Combo->FItems->WindowStale = false;
  QStringList Texts;
  Texts.reserve(Combo->FItems->Count());
  for (int I = 0; I < Combo->FItems->Count(); ++I)
    Texts.append(ToQString(Combo->FItems->Strings(I)));
  if (QComboBox* W = DropWindow(Combo)) {
    // Rebuilding the rows changes the current index, and those signals are held back.
    // ShowSelection below puts the index back after clear() has dropped it.
    const QSignalBlocker Blocker(W);
    W->clear();
    W->addItems(Texts);
  }
  if (TSimpleComboWidget* W = SimpleWindow(Combo)) {
    W->Showing = true;
    W->List->clear();
    W->List->addItems(Texts);
    W->Showing = false;
  }
  ShowSelection(Combo);
}

void TComboBoxWindow::ShowInserted(TCustomComboBox* Combo, int Index) {
  if (!ShowNow(Combo)) return;
  const QString Text = ToQString(Combo->FItems->Strings(Index));
  if (QComboBox* W = DropWindow(Combo)) {
    const QSignalBlocker Blocker(W);
    W->insertItem(Index, Text);
  }
  if (TSimpleComboWidget* W = SimpleWindow(Combo)) {
    W->Showing = true;
    W->List->insertItem(Index, Text);
    W->Showing = false;
  }
  // Needed after each change of the rows, because the toolkit moves its current item by its own
  // rules; a QComboBox, for one, makes the first item inserted into an empty list current.
  // FItemIndex, already adjusted by the caller, decides.
  ShowSelection(Combo);
}

void TComboBoxWindow::ShowDeleted(TCustomComboBox* Combo, int Index) {
  if (!ShowNow(Combo)) return;
  if (QComboBox* W = DropWindow(Combo)) {
    const QSignalBlocker Blocker(W);
    W->removeItem(Index);
  }
  if (TSimpleComboWidget* W = SimpleWindow(Combo)) {
    W->Showing = true;
    // takeItem hands the item over to the caller, who has to delete it.
    delete W->List->takeItem(Index);
    W->Showing = false;
  }
  ShowSelection(Combo);
}

void TComboBoxWindow::ShowChanged(TCustomComboBox* Combo, int Index) {
  if (!ShowNow(Combo)) return;
  const QString Text = ToQString(Combo->FItems->Strings(Index));
  if (QComboBox* W = DropWindow(Combo)) {
    const QSignalBlocker Blocker(W);
    W->setItemText(Index, Text);
  }
  if (TSimpleComboWidget* W = SimpleWindow(Combo)) W->List->item(Index)->setText(Text);
  ShowSelection(Combo);
}

void TComboBoxWindow::ShowSelection(TCustomComboBox* Combo) {
  if (QComboBox* W = DropWindow(Combo)) {
    const QSignalBlocker Blocker(W);
    W->setCurrentIndex(Combo->FItemIndex);
    // After the index, because setCurrentIndex puts the item's text into the field, while FText
    // may be a typed text that differs from it or matches no item.
    if (QLineEdit* Edit = W->lineEdit()) ShowEditText(Edit, Combo->FText);
    // The face of a style without a field is painted from the control, so it is repainted even if
    // the index stayed the same.
    W->update();
  }
  if (TSimpleComboWidget* W = SimpleWindow(Combo)) {
    W->Showing = true;
    W->List->setCurrentRow(Combo->FItemIndex);
    // Removes the highlight too, so that no row looks selected.
    if (Combo->FItemIndex < 0) W->List->clearSelection();
    ShowEditText(W->Edit, Combo->FText);
    W->Showing = false;
  }
}

}  // namespace platform_detail

void TCustomComboBox::SetDropDownCount(int Value) {
  // At least one row is shown, whatever is asked for.
  if (Value < 1) Value = 1;
  FDropDownCount = Value;
  if (QComboBox* W = DropWindow(this)) W->setMaxVisibleItems(Value);
}

void TCustomComboBox::SetMaxLength(int Value) {
  if (Value < 0) Value = 0;
  if (Value == FMaxLength) return;
  FMaxLength = Value;
  // 0 stands for no limit, which the field expresses as 32767, QLineEdit's own default.
  // InitializeWindow makes the same conversion for a new window.
  const int Limit = Value == 0 ? 32767 : Value;
  if (QComboBox* W = DropWindow(this); W && W->lineEdit()) W->lineEdit()->setMaxLength(Limit);
  if (TSimpleComboWidget* W = SimpleWindow(this)) W->Edit->setMaxLength(Limit);
}

bool TCustomComboBox::DroppedDown() const {
  QComboBox* W = DropWindow(this);
  // A csSimple box gives false, as it has no drop-down window.
  return W && W->view()->isVisible();
}

void TCustomComboBox::SetDroppedDown(bool Value) {
  if (Value == DroppedDown()) return;
  if (Value) {
    // A list can only drop from a box that is showing; otherwise the request is ignored and not
    // remembered.
    if (!Showing()) return;
    HandleNeeded();
    if (QComboBox* W = DropWindow(this)) W->showPopup();
  } else if (QComboBox* W = DropWindow(this)) {
    W->hidePopup();
  }
}

void TCustomComboBox::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_GETDLGCODE:
      // The arrow keys and characters go to the combo box and are not used by the form for moving
      // between controls.
      Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
      return;
    case CM_COLORCHANGED:
    case CM_FONTCHANGED:
      // The base class handles the change first; the palette is then built from the control's
      // colour and font.
      TWinControl::Dispatch(Message);
      if (QWidget* W = WindowWidget(this)) {
        QPalette P = W->palette();
        P.setColor(QPalette::Base, ToQColor(Color()));
        P.setColor(QPalette::Text, ToQColor(Font()->Color()));
        // Has to follow the line above, which sets the text colour for all states, the disabled
        // one included.
        P.setColor(QPalette::Disabled, QPalette::Text, ToQColor(clGrayText));
        W->setPalette(P);
      }
      return;
    default:
      TWinControl::Dispatch(Message);
  }
}

void TCustomComboBox::CreateWindowHandle(const TCreateParams&) {
  QWidget* Parent = platform_detail::ParentWidgetOf(this);
  if (FStyle == csSimple) {
    auto* W = new TSimpleComboWidget(this, Parent);
    platform_detail::AttachWidget(this, W);
    // textEdited is emitted for the user's typing only, not for setText, so this handler needs no
    // test of Showing. W as the context ends the connection together with the window.
    QObject::connect(W->Edit, &QLineEdit::textEdited, W, [W](const QString& Text) {
      if (TCustomComboBox* Combo = ComboOf(W))
        platform_detail::Guarded(Combo, [&] { TComboBoxWindow::UserEdited(Combo, Text); });
    });
    QObject::connect(W->List, &QListWidget::currentRowChanged, W, [W](int Row) {
      // Unlike textEdited, currentRowChanged also comes from the program's own changes, which
      // Showing marks. A negative row means that no item is current.
      if (W->Showing || Row < 0) return;
      if (TCustomComboBox* Combo = ComboOf(W))
        platform_detail::Guarded(Combo, [&] { TComboBoxWindow::UserSelected(Combo, Row); });
    });
    QObject::connect(W->List, &QListWidget::itemDoubleClicked, W, [W](QListWidgetItem*) {
      if (TCustomComboBox* Combo = ComboOf(W))
        platform_detail::Guarded(Combo, [Combo] { Combo->DblClick(); });
    });
    return;
  }
  auto* W = new TComboWidget(this, Parent);
  platform_detail::AttachWidget(this, W);
  if (HasEdit()) {
    W->setEditable(true);
    // The toolkit's completion would add to what the user types, and UserEdited would then take
    // the completed text.
    W->setCompleter(nullptr);
    // The toolkit must not add typed texts as rows of its own: the window's rows have to match the
    // control's items by index.
    W->setInsertPolicy(QComboBox::NoInsert);
    QObject::connect(W->lineEdit(), &QLineEdit::textEdited, W, [W](const QString& Text) {
      if (TCustomComboBox* Combo = ComboOf(W))
        platform_detail::Guarded(Combo, [&] { TComboBoxWindow::UserEdited(Combo, Text); });
    });
  }
  if (IsOwnerDrawn()) W->setItemDelegate(new TOwnerDrawDelegate(W));
  // activated is emitted for the user's choices only, but also when the same item is picked again;
  // UserSelected then raises no events.
  QObject::connect(W, &QComboBox::activated, W, [W](int Index) {
    if (TCustomComboBox* Combo = ComboOf(W))
      platform_detail::Guarded(Combo, [&] { TComboBoxWindow::UserSelected(Combo, Index); });
  });
}

void TCustomComboBox::InitializeWindow() {
  TWinControl::InitializeWindow();
  const int Limit = FMaxLength == 0 ? 32767 : FMaxLength;
  if (QComboBox* W = DropWindow(this)) {
    W->setMaxVisibleItems(FDropDownCount);
    W->setDuplicatesEnabled(true);
    if (W->lineEdit()) W->lineEdit()->setMaxLength(Limit);
  }
  if (TSimpleComboWidget* W = SimpleWindow(this)) W->Edit->setMaxLength(Limit);
  // Sent to the control itself so that the new window gets its palette from the same code as a
  // later change of colour.
  TMessage Colors{CM_COLORCHANGED, 0, 0, 0};
  Dispatch(Colors);
  // The new window has no rows yet, so the whole list is shown without asking ShowNow, even inside
  // an update bracket.
  TComboBoxWindow::ShowItems(this);
}
