// Editing in a grid: the in-place editor (TInplaceEdit) and the grid's side of an edit, from
// opening the editor over the current cell to handing its text back.

#include <QLineEdit>

#include "platform/rtl/Guards.h"
#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/GraphicsQt.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/WinApi.h"

using platform_detail::WindowWidget;

namespace {

QLineEdit* LineWindow(const TWinControl* Control) {
  return qobject_cast<QLineEdit*>(WindowWidget(Control));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TInplaceEdit

const TClassInfo& TInplaceEdit::StaticClass() {
  static const TClassInfo Info =
      TClassBuilder<TInplaceEdit>("TInplaceEdit", &TCustomEdit::StaticClass()).Build();
  return Info;
}

TInplaceEdit::TInplaceEdit(TCustomGrid* AGrid) : TCustomEdit(AGrid), FGrid(AGrid) {
  SetTabStop(false);
  SetVisible(false);
}

void TInplaceEdit::Dispatch(TMessage& Message) {
  if (Message.Msg == WM_GETDLGCODE) {
    unsigned Code = DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTALLKEYS;
    if (FGrid->Options().Contains(goTabs)) Code |= DLGC_WANTTAB;
    Message.Result = Code;
    return;
  }
  TCustomEdit::Dispatch(Message);
  if (Message.Msg == WM_KILLFOCUS) FGrid->EditorFocusLost();
}

bool TInplaceEdit::CaretAtStart() const {
  const QLineEdit* Line = LineWindow(this);
  return !Line || (Line->cursorPosition() == 0 && !Line->hasSelectedText());
}

bool TInplaceEdit::CaretAtEnd() const {
  const QLineEdit* Line = LineWindow(this);
  return !Line || (Line->cursorPosition() == Line->text().size() && !Line->hasSelectedText());
}

void TInplaceEdit::KeyDown(unsigned short& Key, TShiftState Shift) {
  FGrid->OnKeyDown(FGrid, Key, Shift);
  if (Key == 0) return;
  const bool Plain = Shift.Empty();
  bool ToGrid = false;
  switch (Key) {
    case VK_ESCAPE:
    case VK_RETURN:
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_TAB:
      ToGrid = true;
      break;
    case VK_LEFT:
      ToGrid = Plain && CaretAtStart();
      break;
    case VK_RIGHT:
      ToGrid = Plain && CaretAtEnd();
      break;
    case VK_HOME:
    case VK_END:
      ToGrid = Shift.Contains(ssCtrl);
      break;
    default:
      break;
  }
  if (ToGrid && FGrid->EditorKey(Key, Shift)) {
    Key = 0;
    return;
  }
  TCustomEdit::KeyDown(Key, Shift);
}

void TInplaceEdit::KeyPress(char& Key) {
  FGrid->OnKeyPress(FGrid, Key);
  if (Key != 0) TCustomEdit::KeyPress(Key);
}

void TInplaceEdit::InitializeWindow() {
  TCustomEdit::InitializeWindow();
  if (QLineEdit* Line = LineWindow(this)) Line->setFrame(false);
  BoundsChanged();
}

// The grid's window holds its border too: the editor sits inside it.
void TInplaceEdit::BoundsChanged() {
  QWidget* W = WindowWidget(this);
  if (!W || W->isWindow()) return;
  const int B = FGrid->BorderWidth();
  W->setGeometry(Left() + B, Top() + B, Width(), Height());
}

// ---------------------------------------------------------------------------------------------
// Editing

bool TCustomGrid::CanEditShow() const {
  return FOptions.Contains(goEditing) && !FOptions.Contains(goRowSelect) &&
         !ComponentState().Contains(csDesigning);
}

AnsiString TCustomGrid::GetEditText(int ACol, int ARow) {
  AnsiString Value;
  OnGetEditText(this, ACol, ARow, Value);
  return Value;
}

void TCustomGrid::SetEditText(int ACol, int ARow, const AnsiString& Value) {
  OnSetEditText(this, ACol, ARow, Value);
}

void TCustomGrid::SetEditorMode(bool Value) {
  if (Value)
    ShowEditor();
  else
    HideEditor();
}

void TCustomGrid::ShowEditor() { OpenEditor(nullptr, true); }
void TCustomGrid::HideEditor() { EndEdit(true); }

bool TCustomGrid::EditorFocused() const { return FInplaceEdit && FInplaceEdit->Focused(); }

// Opens the editor on the current cell with the cell's edit text (or, when Typed is given,
// that text in its place) and gives it the focus when the grid has it.
void TCustomGrid::OpenEditor(const AnsiString* Typed, bool SelectAll) {
  const TComponentState State = ComponentState();
  if (!CanEditShow() || State.Contains(csLoading) || State.Contains(csDestroying)) return;
  if (!FInplaceEdit) {
    FInplaceEdit = new TInplaceEdit(this);
    FInplaceEdit->SetParent(this);
  }
  if (!FEditorMode) {
    FEditText = GetEditText(FCurrent.X, FCurrent.Y);
    FInplaceEdit->SetText(FEditText);
    FEditorMode = true;
  }
  if (Typed) FInplaceEdit->SetText(*Typed);
  if (SelectAll && !Typed)
    FInplaceEdit->SelectAll();
  else
    FInplaceEdit->SetSelStart(
        static_cast<int>(platform_detail::ToQString(FInplaceEdit->Text()).size()));
  PlaceEditor();
  if (FEditorMode && Focused() && FInplaceEdit->Visible() && FInplaceEdit->CanFocus())
    FInplaceEdit->SetFocus();
  Invalidate();
}

// Puts the editor over the part in view of the current cell; a cell scrolled away ends the
// edit.
void TCustomGrid::PlaceEditor() {
  if (!FInplaceEdit || !FEditorMode) return;
  TRect Shown;
  if (!IntersectRect(Shown, CellRect(FCurrent.X, FCurrent.Y), ClientRect())) {
    EndEdit(true);
    return;
  }
  FInplaceEdit->SetBounds(Shown.Left, Shown.Top, Shown.Width(), Shown.Height());
  FInplaceEdit->SetVisible(true);
}

void TCustomGrid::UpdateEditor() {
  if (FEditorMode) {
    if (CanEditShow())
      PlaceEditor();
    else
      EndEdit(true);
  } else if (FOptions.Contains(goAlwaysShowEditor) && !FEditorChanging &&
             !IsRectEmpty(CellRect(FCurrent.X, FCurrent.Y))) {
    OpenEditor(nullptr, true);
  }
}

void TCustomGrid::CommitEdit() {
  if (!FEditorMode || !FInplaceEdit) return;
  const AnsiString Text = FInplaceEdit->Text();
  if (Text == FEditText) return;
  SetEditText(FCurrent.X, FCurrent.Y, Text);
  FEditText = Text;
}

void TCustomGrid::EndEdit(bool Commit) {
  if (!FEditorMode) return;
  if (Commit) CommitEdit();
  FEditorMode = false;
  if (FInplaceEdit) {
    const TRestore Changing(FEditorChanging, true);
    if (FInplaceEdit->Focused() && CanFocus()) SetFocus();
    FInplaceEdit->SetVisible(false);
  }
  Invalidate();
}

void TCustomGrid::CancelEdit() {
  if (!FEditorMode) return;
  FInplaceEdit->SetText(FEditText);
  if (FOptions.Contains(goAlwaysShowEditor))
    FInplaceEdit->SelectAll();
  else
    EndEdit(false);
}

// The editor lost the focus: to the grid, which goes on from there, or elsewhere, which
// commits the edit and, when another control took the focus, ends it.
void TCustomGrid::EditorFocusLost() {
  if (!FEditorMode || FEditorChanging || ComponentState().Contains(csDestroying)) return;
  const HWND Focus = GetFocus();
  if (Focus && HandleAllocated() && Focus == Handle()) return;
  CommitEdit();
  if (Focus && !FOptions.Contains(goAlwaysShowEditor)) EndEdit(false);
}

// A key the editor passes on. True when the grid used it.
bool TCustomGrid::EditorKey(unsigned short Key, TShiftState Shift) {
  switch (Key) {
    case VK_ESCAPE:
      CancelEdit();
      return true;
    case VK_RETURN:
      CommitEdit();
      if (FOptions.Contains(goAlwaysShowEditor))
        FInplaceEdit->SelectAll();
      else
        EndEdit(false);
      return true;
    default:
      return Navigate(Key, Shift);
  }
}
