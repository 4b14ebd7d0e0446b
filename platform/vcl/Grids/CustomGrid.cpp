#include "platform/vcl/Grids.h"

#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QWidget>

#include <algorithm>
#include <climits>

#include "platform/rtl/Guards.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/GraphicsQt.h"
#include "platform/vcl/Messages.h"
#include "platform/vcl/WinApi.h"

using platform_detail::WindowWidget;

namespace {

// The timer that scrolls the grid while a drag holds the pointer beyond its cells.
constexpr std::uintptr_t DragScrollTimer = 1;
constexpr int DragScrollInterval = 60;
// How near a grid line (in pixels, either side) a press takes it for sizing.
constexpr int SizingMargin = 3;
// Wheel distance for one line: three lines a notch of 120.
constexpr int WheelPerLine = 40;
constexpr unsigned short VK_F2 = VK_F1 + 1;

[[noreturn]] void IndexOutOfRange() { throw EInvalidGridOperation("Grid index out of range"); }

void CheckIndex(int Index, int Count) {
  if (Index < 0 || Index >= Count) IndexOutOfRange();
}

// Where the item at Index ends up when the item at FromIndex moves to ToIndex.
void MoveIndex(int& Index, int FromIndex, int ToIndex) {
  if (Index == FromIndex)
    Index = ToIndex;
  else if (FromIndex < ToIndex && Index > FromIndex && Index <= ToIndex)
    --Index;
  else if (FromIndex > ToIndex && Index >= ToIndex && Index < FromIndex)
    ++Index;
}

void MoveItem(std::vector<int>& Items, int FromIndex, int ToIndex) {
  if (Items.empty()) return;
  const int Item = Items[static_cast<size_t>(FromIndex)];
  Items.erase(Items.begin() + FromIndex);
  Items.insert(Items.begin() + ToIndex, Item);
}

bool AnyDiffers(const std::vector<int>& Sizes, int Default) {
  return std::any_of(Sizes.begin(), Sizes.end(), [Default](int S) { return S != Default; });
}

bool Overlaps(const TRect& A, const TRect& B) {
  TRect Common;
  return IntersectRect(Common, A, B);
}

QLineEdit* LineWindow(const TWinControl* Control) {
  return qobject_cast<QLineEdit*>(WindowWidget(Control));
}

void RegisterGridNames() {
  RegisterEnum<TGridOption>({"goFixedVertLine", "goFixedHorzLine", "goVertLine", "goHorzLine",
                             "goRangeSelect", "goDrawFocusSelected", "goRowSizing", "goColSizing",
                             "goRowMoving", "goColMoving", "goEditing", "goTabs", "goRowSelect",
                             "goAlwaysShowEditor", "goThumbTracking"});
  RegisterEnum<TGridDrawStateFlag>({"gdSelected", "gdFocused", "gdFixed"});
  if (!platform_detail::FindEnumNames(std::type_index(typeid(TScrollStyle))))
    RegisterEnum<TScrollStyle>({"ssNone", "ssHorizontal", "ssVertical", "ssBoth"});
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// One axis of the grid (the columns or the rows) as plain arithmetic: the extent of each line
// (a column or a row), the fixed ones, the first scrolled one in view and the room for them.

struct TCustomGrid::TAxis {
  int Count;
  int Fixed;
  int First;
  int DefaultSize;
  const std::vector<int>* Sizes;
  int Line;    // the width of the grid line after each one
  int Extent;  // the client width (height)

  int Size(int I) const { return Sizes->empty() ? DefaultSize : (*Sizes)[static_cast<size_t>(I)]; }

  int FixedExtent() const {
    int E = 0;
    for (int I = 0; I < Fixed; ++I) E += Size(I) + Line;
    return E;
  }

  // Calls Fn(Index, Start, Size) for each one in view, even in part: the fixed ones, then
  // those from First on.
  template <class F>
  void ForEachVisible(F&& Fn) const {
    int Pos = 0;
    for (int I = 0; I < Fixed && Pos < Extent; ++I) {
      Fn(I, Pos, Size(I));
      Pos += Size(I) + Line;
    }
    for (int I = First; I < Count && Pos < Extent; ++I) {
      Fn(I, Pos, Size(I));
      Pos += Size(I) + Line;
    }
  }

  // The largest First that still fills the room: from it, the last one ends in view.
  int MaxFirst() const {
    const int Room = Extent - FixedExtent();
    int Used = 0;
    int I = Count - 1;
    for (; I >= Fixed; --I) {
      const int S = Size(I) + Line;
      if (Used + S > Room) break;
      Used += S;
    }
    return std::clamp(I + 1, Fixed, Count - 1);
  }

  // How many from First lie wholly in view.
  int FullyVisible() const {
    const int Room = Extent - FixedExtent();
    int Pos = 0;
    int N = 0;
    for (int I = First; I < Count && Pos + Size(I) <= Room; ++I, ++N) Pos += Size(I) + Line;
    return N;
  }

  // The First nearest to the present one that shows Index wholly (or, when it is larger than
  // the room, from its start).
  int FirstShowing(int Index) const {
    if (Index < Fixed) return First;
    if (Index < First) return Index;
    const int Room = Extent - FixedExtent();
    int Pos = 0;
    for (int I = First; I < Index && Pos <= Room; ++I) Pos += Size(I) + Line;
    if (Pos + Size(Index) <= Room) return First;
    int Used = Size(Index);
    int F = Index;
    while (F - 1 >= Fixed && Used + Size(F - 1) + Line <= Room) {
      Used += Size(F - 1) + Line;
      --F;
    }
    return F;
  }

  // The one whose extent (with its line) holds Pos; -1 for none.
  int IndexAt(int Pos) const {
    int Found = -1;
    if (Pos < 0 || Pos >= Extent) return Found;
    ForEachVisible([&](int I, int Start, int S) {
      if (Pos >= Start && Pos < Start + S + Line) Found = I;
    });
    return Found;
  }

  // Where Index starts in view; -1 when it is not in view.
  int StartOf(int Index) const {
    int Found = -1;
    ForEachVisible([&](int I, int Start, int) {
      if (I == Index) Found = Start;
    });
    return Found;
  }

  // Where the last one in view ends, with its line, at most the room.
  int VisibleEnd() const {
    int End = 0;
    ForEachVisible([&](int, int Start, int S) { End = Start + S + Line; });
    return std::min(End, Extent);
  }
};

// ---------------------------------------------------------------------------------------------
// The scroll bars of a grid's window.

namespace platform_detail {

struct TGridScrollBars {
  QPointer<QScrollBar> Horz;
  QPointer<QScrollBar> Vert;
  bool Updating = false;  // the grid is setting them: their signals are its own doing

  void Create(TCustomGrid* Grid, QWidget* Window) {
    for (const bool Vertical : {false, true}) {
      auto* Bar = new QScrollBar(Vertical ? Qt::Vertical : Qt::Horizontal, Window);
      Bar->setFocusPolicy(Qt::NoFocus);
      Bar->hide();
      QObject::connect(Bar, &QScrollBar::valueChanged, Bar, [this, Grid, Vertical](int Value) {
        if (!Updating) Guarded(Grid, [&] { Grid->ScrollBarMoved(Vertical, Value); });
      });
      (Vertical ? Vert : Horz) = Bar;
    }
  }

  // The window is going, and the bars with it.
  void Release() {
    for (QScrollBar* Bar : {Horz.data(), Vert.data()})
      if (Bar) QObject::disconnect(Bar, nullptr, nullptr, nullptr);
    Horz = nullptr;
    Vert = nullptr;
  }
};

// A column or row of a string grid as a string list.
class TStringGridStrings final : public TStrings {
 public:
  TStringGridStrings(TStringGrid* Grid, bool IsCol, int Index)
      : FGrid(Grid), FIsCol(IsCol), FIndex(Index) {}

  int Add(const AnsiString& S) override { return AddObject(S, nullptr); }

  int AddObject(const AnsiString& S, TObject* Object) override {
    const int N = GetCount();
    int Next = 0;
    for (int I = 0; I < N; ++I)
      if (!Get(I).empty() || GetObject(I)) Next = I + 1;
    if (Next >= N) IndexOutOfRange();
    Put(Next, S);
    PutObject(Next, Object);
    return Next;
  }

  void Insert(int, const AnsiString&) override {
    throw EInvalidGridOperation("Cannot insert into a grid line");
  }
  void Delete(int) override { throw EInvalidGridOperation("Cannot delete from a grid line"); }

  void Clear() override {
    const int N = GetCount();
    for (int I = 0; I < N; ++I) {
      Put(I, AnsiString());
      PutObject(I, nullptr);
    }
  }

  void Assign(TPersistent* Source) override {
    auto* Other = dynamic_cast<TStrings*>(Source);
    if (!Other) {
      TStrings::Assign(Source);
      return;
    }
    if (Other == this) return;
    // Copied first: the source may be another line of the same grid.
    std::vector<std::pair<AnsiString, TObject*>> Copy;
    for (int I = 0; I < Other->Count(); ++I)
      Copy.emplace_back(Other->Strings(I), Other->Objects(I));
    const int N = GetCount();
    for (int I = 0; I < N; ++I) {
      const bool Have = I < static_cast<int>(Copy.size());
      Put(I, Have ? Copy[static_cast<size_t>(I)].first : AnsiString());
      PutObject(I, Have ? Copy[static_cast<size_t>(I)].second : nullptr);
    }
  }

 protected:
  AnsiString Get(int I) const override {
    Check(I);
    return FIsCol ? FGrid->Cells(FIndex, I) : FGrid->Cells(I, FIndex);
  }
  int GetCount() const override { return FIsCol ? FGrid->RowCount() : FGrid->ColCount(); }
  void Put(int I, const AnsiString& S) override {
    Check(I);
    FIsCol ? FGrid->SetCells(FIndex, I, S) : FGrid->SetCells(I, FIndex, S);
  }
  TObject* GetObject(int I) const override {
    Check(I);
    return FIsCol ? FGrid->Objects(FIndex, I) : FGrid->Objects(I, FIndex);
  }
  void PutObject(int I, TObject* Object) override {
    Check(I);
    FIsCol ? FGrid->SetObjects(FIndex, I, Object) : FGrid->SetObjects(I, FIndex, Object);
  }
  void SetTextStr(const AnsiString& Value) override {
    TStringList Lines;
    Lines.SetText(Value);
    Assign(&Lines);
  }

 private:
  void Check(int I) const {
    if (I < 0 || I >= GetCount()) IndexError(I);
  }

  TStringGrid* FGrid;
  bool FIsCol;
  int FIndex;
};

}  // namespace platform_detail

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
// TCustomGrid: properties

const TClassInfo& TCustomGrid::StaticClass() {
  static const TClassInfo Info = [] {
    RegisterGridNames();
    using G = TCustomGrid;
    return TClassBuilder<G>("TCustomGrid", &TCustomControl::StaticClass())
        .Property("BorderStyle", &G::BorderStyle, &G::SetBorderStyle, Default(bsSingle),
                  Unpublished)
        .Property("ColCount", &G::ColCount, &G::SetColCount, Default(5), Unpublished)
        .Property("DefaultColWidth", &G::DefaultColWidth, &G::SetDefaultColWidth, Default(64),
                  Unpublished)
        .Property("DefaultDrawing", &G::DefaultDrawing, &G::SetDefaultDrawing, Default(true),
                  Unpublished)
        .Property("DefaultRowHeight", &G::DefaultRowHeight, &G::SetDefaultRowHeight, Default(24),
                  Unpublished)
        .Property("FixedColor", &G::FixedColor, &G::SetFixedColor, Default(clBtnFace), Unpublished)
        .Property("FixedCols", &G::FixedCols, &G::SetFixedCols, Default(1), Unpublished)
        .Property("RowCount", &G::RowCount, &G::SetRowCount, Default(5), Unpublished)
        .Property("FixedRows", &G::FixedRows, &G::SetFixedRows, Default(1), Unpublished)
        .Property("GridLineWidth", &G::GridLineWidth, &G::SetGridLineWidth, Default(1), Unpublished)
        .Property("Options", &G::Options, &G::SetOptions,
                  Default(TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine,
                                       goRangeSelect}),
                  Unpublished)
        .Property("ScrollBars", &G::ScrollBars, &G::SetScrollBars, Default(ssBoth), Unpublished)
        .Property("OnColumnMoved", &G::OnColumnMoved, Unpublished)
        .Property("OnDrawCell", &G::OnDrawCell, Unpublished)
        .Property("OnGetEditText", &G::OnGetEditText, Unpublished)
        .Property("OnRowMoved", &G::OnRowMoved, Unpublished)
        .Property("OnSelectCell", &G::OnSelectCell, Unpublished)
        .Property("OnSetEditText", &G::OnSetEditText, Unpublished)
        .Property("OnTopLeftChanged", &G::OnTopLeftChanged, Unpublished)
        .Build();
  }();
  return Info;
}

TCustomGrid::TCustomGrid(TComponent* AOwner)
    : TCustomControl(AOwner), FBars(std::make_unique<platform_detail::TGridScrollBars>()) {
  // No click events from the mouse: OnClick follows the current cell (MoveCurrent).
  FControlStyle = {csCaptureMouse, csOpaque, csDoubleClicks};
  SetTabStop(true);
  SetBounds(Left(), Top(), FColCount * FDefaultColWidth, FRowCount * FDefaultRowHeight);
}

TCustomGrid::~TCustomGrid() {
  // The editor goes while the grid is whole: it leaves the grid's children as it goes.
  BeforeDestruction();
  DestroyComponents();
  DestroyWnd();
}

void TCustomGrid::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FInplaceEdit) {
    FInplaceEdit = nullptr;
    FEditorMode = false;
  }
}

void TCustomGrid::SetColCount(int Value) {
  Value = std::max(Value, 1);
  if (Value == FColCount) return;
  const int Old = FColCount;
  if (FEditorMode && FCurrent.X >= Value) EndEdit(false);
  FColCount = Value;
  FFixedCols = std::min(FFixedCols, Value - 1);
  if (!FColWidths.empty()) FColWidths.resize(static_cast<size_t>(Value), FDefaultColWidth);
  ClampCurrent();
  SizeChanged(Old, FRowCount);
  GridChanged();
}

void TCustomGrid::SetRowCount(int Value) {
  Value = std::max(Value, 1);
  if (Value == FRowCount) return;
  const int Old = FRowCount;
  if (FEditorMode && FCurrent.Y >= Value) EndEdit(false);
  FRowCount = Value;
  FFixedRows = std::min(FFixedRows, Value - 1);
  if (!FRowHeights.empty()) FRowHeights.resize(static_cast<size_t>(Value), FDefaultRowHeight);
  ClampCurrent();
  SizeChanged(FColCount, Old);
  GridChanged();
}

void TCustomGrid::SetFixedCols(int Value) {
  if (Value < 0) IndexOutOfRange();
  if (Value >= FColCount)
    throw EInvalidGridOperation("Fixed column count must be less than column count");
  if (Value == FFixedCols) return;
  if (FEditorMode && FCurrent.X < Value) EndEdit(true);
  FFixedCols = Value;
  FTopLeft.X = Value;
  ClampCurrent();
  GridChanged();
}

void TCustomGrid::SetFixedRows(int Value) {
  if (Value < 0) IndexOutOfRange();
  if (Value >= FRowCount)
    throw EInvalidGridOperation("Fixed row count must be less than row count");
  if (Value == FFixedRows) return;
  if (FEditorMode && FCurrent.Y < Value) EndEdit(true);
  FFixedRows = Value;
  FTopLeft.Y = Value;
  ClampCurrent();
  GridChanged();
}

void TCustomGrid::SetDefaultColWidth(int Value) {
  Value = std::max(Value, 0);
  if (Value == FDefaultColWidth && FColWidths.empty()) return;
  FDefaultColWidth = Value;
  FColWidths.clear();
  GridChanged();
}

void TCustomGrid::SetDefaultRowHeight(int Value) {
  Value = std::max(Value, 0);
  if (Value == FDefaultRowHeight && FRowHeights.empty()) return;
  FDefaultRowHeight = Value;
  FRowHeights.clear();
  GridChanged();
}

void TCustomGrid::SetGridLineWidth(int Value) {
  Value = std::max(Value, 0);
  if (Value == FGridLineWidth) return;
  FGridLineWidth = Value;
  GridChanged();
}

int TCustomGrid::ColWidths(int Index) const {
  CheckIndex(Index, FColCount);
  return FColWidths.empty() ? FDefaultColWidth : FColWidths[static_cast<size_t>(Index)];
}

void TCustomGrid::SetColWidths(int Index, int Value) {
  CheckIndex(Index, FColCount);
  Value = std::max(Value, 0);
  if (Value == ColWidths(Index)) return;
  if (FColWidths.empty()) FColWidths.assign(static_cast<size_t>(FColCount), FDefaultColWidth);
  FColWidths[static_cast<size_t>(Index)] = Value;
  GridChanged();
}

int TCustomGrid::RowHeights(int Index) const {
  CheckIndex(Index, FRowCount);
  return FRowHeights.empty() ? FDefaultRowHeight : FRowHeights[static_cast<size_t>(Index)];
}

void TCustomGrid::SetRowHeights(int Index, int Value) {
  CheckIndex(Index, FRowCount);
  Value = std::max(Value, 0);
  if (Value == RowHeights(Index)) return;
  if (FRowHeights.empty()) FRowHeights.assign(static_cast<size_t>(FRowCount), FDefaultRowHeight);
  FRowHeights[static_cast<size_t>(Index)] = Value;
  GridChanged();
}

bool TCustomGrid::HasCustomWidths() const { return AnyDiffers(FColWidths, FDefaultColWidth); }
bool TCustomGrid::HasCustomHeights() const { return AnyDiffers(FRowHeights, FDefaultRowHeight); }

int TCustomGrid::GridWidth() const { return ColAxis().VisibleEnd(); }
int TCustomGrid::GridHeight() const { return RowAxis().VisibleEnd(); }

void TCustomGrid::SetFixedColor(TColor Value) {
  if (Value == FFixedColor) return;
  FFixedColor = Value;
  Invalidate();
}

void TCustomGrid::SetDefaultDrawing(bool Value) {
  if (Value == FDefaultDrawing) return;
  FDefaultDrawing = Value;
  Invalidate();
}

void TCustomGrid::SetScrollBars(TScrollStyle Value) {
  if (Value == FScrollBars) return;
  FScrollBars = Value;
  GridChanged();
}

void TCustomGrid::SetBorderStyle(TBorderStyle Value) {
  if (Value == FBorderStyle) return;
  FBorderStyle = Value;
  GridChanged();
  SyncScrollBars();
  if (FInplaceEdit) FInplaceEdit->BoundsChanged();
}

void TCustomGrid::SetOptions(TGridOptions Value) {
  if (Value == FOptions) return;
  const bool WasRange = FOptions.Contains(goRangeSelect);
  FOptions = Value;
  if (WasRange && !Value.Contains(goRangeSelect)) FAnchor = FCurrent;
  if (FEditorMode && !CanEditShow()) EndEdit(true);
  GridChanged();
}

int TCustomGrid::BorderWidth() const { return FBorderStyle == bsNone ? 0 : 2; }

TRect TCustomGrid::ClientRect() const {
  const int B = BorderWidth();
  const int W = Width() - 2 * B - (FVertBarShown ? GetSystemMetrics(SM_CXVSCROLL) : 0);
  const int H = Height() - 2 * B - (FHorzBarShown ? GetSystemMetrics(SM_CYHSCROLL) : 0);
  return Rect(0, 0, std::max(W, 0), std::max(H, 0));
}

TCustomGrid::TAxis TCustomGrid::ColAxis(int Extent) const {
  const bool Lines = FOptions.Contains(goVertLine) || FOptions.Contains(goFixedVertLine);
  return {
      FColCount, FFixedCols, FTopLeft.X, FDefaultColWidth, &FColWidths, Lines ? FGridLineWidth : 0,
      Extent};
}

TCustomGrid::TAxis TCustomGrid::RowAxis(int Extent) const {
  const bool Lines = FOptions.Contains(goHorzLine) || FOptions.Contains(goFixedHorzLine);
  return {FRowCount,    FFixedRows,
          FTopLeft.Y,   FDefaultRowHeight,
          &FRowHeights, Lines ? FGridLineWidth : 0,
          Extent};
}

TCustomGrid::TAxis TCustomGrid::ColAxis() const { return ColAxis(ClientWidth()); }
TCustomGrid::TAxis TCustomGrid::RowAxis() const { return RowAxis(ClientHeight()); }

// ---------------------------------------------------------------------------------------------
// Shape and scrolling

void TCustomGrid::GridChanged() {
  const TGridCoord Old = FTopLeft;
  UpdateScrollBarNeeds();
  FTopLeft.X = std::clamp(FTopLeft.X, FFixedCols, ColAxis().MaxFirst());
  FTopLeft.Y = std::clamp(FTopLeft.Y, FFixedRows, RowAxis().MaxFirst());
  SyncScrollBars();
  UpdateEditor();
  Invalidate();
  if (!(Old == FTopLeft)) TopLeftChanged();
}

// A bar shows when it is allowed and there is something to scroll; one bar narrows the room
// for the other.
void TCustomGrid::UpdateScrollBarNeeds() {
  const int B = BorderWidth();
  const int W = std::max(0, Width() - 2 * B);
  const int H = std::max(0, Height() - 2 * B);
  const int BarW = GetSystemMetrics(SM_CXVSCROLL);
  const int BarH = GetSystemMetrics(SM_CYHSCROLL);
  const bool MayH = FScrollBars == ssHorizontal || FScrollBars == ssBoth;
  const bool MayV = FScrollBars == ssVertical || FScrollBars == ssBoth;
  auto NeedH = [&](int Extent) { return MayH && ColAxis(Extent).MaxFirst() > FFixedCols; };
  auto NeedV = [&](int Extent) { return MayV && RowAxis(Extent).MaxFirst() > FFixedRows; };
  bool V = NeedV(H);
  const bool Hz = NeedH(W - (V ? BarW : 0));
  if (Hz && !V) V = NeedV(H - BarH);
  FVertBarShown = V;
  FHorzBarShown = Hz;
}

void TCustomGrid::SyncScrollBars() {
  if (!FBars || !FBars->Horz || !FBars->Vert) return;
  QScrollBar* H = FBars->Horz;
  QScrollBar* V = FBars->Vert;
  const int B = BorderWidth();
  const TRect C = ClientRect();
  const TAxis Cols = ColAxis();
  const TAxis Rows = RowAxis();
  const bool Tracking = FOptions.Contains(goThumbTracking);
  FBars->Updating = true;
  H->setGeometry(B, B + C.Height(), C.Width(), GetSystemMetrics(SM_CYHSCROLL));
  V->setGeometry(B + C.Width(), B, GetSystemMetrics(SM_CXVSCROLL), C.Height());
  H->setRange(0, Cols.MaxFirst() - FFixedCols);
  V->setRange(0, Rows.MaxFirst() - FFixedRows);
  H->setPageStep(std::max(1, Cols.FullyVisible()));
  V->setPageStep(std::max(1, Rows.FullyVisible()));
  H->setValue(FTopLeft.X - FFixedCols);
  V->setValue(FTopLeft.Y - FFixedRows);
  H->setTracking(Tracking);
  V->setTracking(Tracking);
  H->setVisible(FHorzBarShown);
  V->setVisible(FVertBarShown);
  FBars->Updating = false;
}

void TCustomGrid::ScrollBarMoved(bool Vertical, int Value) {
  if (Vertical)
    SetTopRow(FFixedRows + Value);
  else
    SetLeftCol(FFixedCols + Value);
}

void TCustomGrid::SetTopRow(int Value) { SetTopLeft(FTopLeft.X, Value); }
void TCustomGrid::SetLeftCol(int Value) { SetTopLeft(Value, FTopLeft.Y); }

void TCustomGrid::SetTopLeft(int ALeft, int ATop) {
  ALeft = std::clamp(ALeft, FFixedCols, ColAxis().MaxFirst());
  ATop = std::clamp(ATop, FFixedRows, RowAxis().MaxFirst());
  if (ALeft == FTopLeft.X && ATop == FTopLeft.Y) return;
  FTopLeft = {ALeft, ATop};
  SyncScrollBars();
  UpdateEditor();
  Invalidate();
  TopLeftChanged();
}

void TCustomGrid::ScrollInView(TGridCoord Cell) {
  SetTopLeft(ColAxis().FirstShowing(Cell.X), RowAxis().FirstShowing(Cell.Y));
}

int TCustomGrid::VisibleColCount() const { return ColAxis().FullyVisible(); }
int TCustomGrid::VisibleRowCount() const { return RowAxis().FullyVisible(); }

void TCustomGrid::ClampCurrent() {
  auto Clamp = [this](TGridCoord& P) {
    P.X = std::clamp(P.X, FFixedCols, FColCount - 1);
    P.Y = std::clamp(P.Y, FFixedRows, FRowCount - 1);
  };
  Clamp(FCurrent);
  Clamp(FAnchor);
  FTopLeft.X = std::max(FTopLeft.X, FFixedCols);
  FTopLeft.Y = std::max(FTopLeft.Y, FFixedRows);
}

void TCustomGrid::BoundsChanged() {
  TCustomControl::BoundsChanged();
  GridChanged();
}

void TCustomGrid::Loaded() {
  TCustomControl::Loaded();
  GridChanged();
}

// ---------------------------------------------------------------------------------------------
// The current cell and the selection

TGridRect TCustomGrid::Selection() const {
  TGridRect S{std::min(FAnchor.X, FCurrent.X), std::min(FAnchor.Y, FCurrent.Y),
              std::max(FAnchor.X, FCurrent.X), std::max(FAnchor.Y, FCurrent.Y)};
  if (FOptions.Contains(goRowSelect)) {
    S.Left = FFixedCols;
    S.Right = FColCount - 1;
  }
  return S;
}

void TCustomGrid::SetSelection(const TGridRect& Value) {
  auto ClampX = [this](int X) { return std::clamp(X, FFixedCols, FColCount - 1); };
  auto ClampY = [this](int Y) { return std::clamp(Y, FFixedRows, FRowCount - 1); };
  const TGridCoord Anchor{ClampX(std::min(Value.Left, Value.Right)),
                          ClampY(std::min(Value.Top, Value.Bottom))};
  const TGridCoord Current{ClampX(std::max(Value.Left, Value.Right)),
                           ClampY(std::max(Value.Top, Value.Bottom))};
  if (!(Current == FCurrent)) EndEdit(true);
  FAnchor = Anchor;
  FCurrent = Current;
  ScrollInView(FCurrent);
  UpdateEditor();
  Invalidate();
}

void TCustomGrid::SetCol(int Value) {
  if (Value < FFixedCols || Value >= FColCount) IndexOutOfRange();
  if (Value != FCurrent.X) MoveCurrent(Value, FCurrent.Y, true, true);
}

void TCustomGrid::SetRow(int Value) {
  if (Value < FFixedRows || Value >= FRowCount) IndexOutOfRange();
  if (Value != FCurrent.Y) MoveCurrent(FCurrent.X, Value, true, true);
}

// Makes (ACol, ARow), clamped to the cells that are not fixed, the current cell, keeping the
// anchor unless MoveAnchor. A pending edit is committed first; SelectCell may refuse the move.
bool TCustomGrid::MoveCurrent(int ACol, int ARow, bool MoveAnchor, bool Show) {
  ACol = std::clamp(ACol, FFixedCols, FColCount - 1);
  ARow = std::clamp(ARow, FFixedRows, FRowCount - 1);
  const bool Moves = ACol != FCurrent.X || ARow != FCurrent.Y;
  if (Moves) {
    CommitEdit();
    if (!SelectCell(ACol, ARow)) return false;
  }
  const bool EditorFollows = FEditorMode && FOptions.Contains(goAlwaysShowEditor);
  if (Moves && FEditorMode && !EditorFollows) EndEdit(false);
  const TGridRect Old = Selection();
  FCurrent = {ACol, ARow};
  if (MoveAnchor) FAnchor = FCurrent;
  if (Show) ScrollInView(FCurrent);
  if (Moves && EditorFollows && FEditorMode) {
    FEditText = GetEditText(FCurrent.X, FCurrent.Y);
    FInplaceEdit->SetText(FEditText);
    FInplaceEdit->SelectAll();
  }
  if (Moves) UpdateEditor();
  if (Moves || !(Old == Selection())) Invalidate();
  if (Moves && Focused()) NotifyAccessibleChange(this, acFocus, ARow * FColCount + ACol);
  if (Moves) Click();
  return true;
}

bool TCustomGrid::SelectCell(int ACol, int ARow) {
  bool CanSelect = true;
  OnSelectCell(this, ACol, ARow, CanSelect);
  return CanSelect;
}

void TCustomGrid::TopLeftChanged() { OnTopLeftChanged(this); }

// ---------------------------------------------------------------------------------------------
// Hit testing

TRect TCustomGrid::CellRect(int ACol, int ARow) const {
  if (ACol < 0 || ACol >= FColCount || ARow < 0 || ARow >= FRowCount) return {};
  const TAxis Cols = ColAxis();
  const TAxis Rows = RowAxis();
  const int X = Cols.StartOf(ACol);
  const int Y = Rows.StartOf(ARow);
  if (X < 0 || Y < 0) return {};
  return Rect(X, Y, X + Cols.Size(ACol), Y + Rows.Size(ARow));
}

TGridCoord TCustomGrid::MouseCoord(int X, int Y) const {
  const int C = ColAxis().IndexAt(X);
  const int R = RowAxis().IndexAt(Y);
  if (C < 0 || R < 0) return {-1, -1};
  return {C, R};
}

void TCustomGrid::MouseToCell(int X, int Y, int& ACol, int& ARow) const {
  const TGridCoord Cell = MouseCoord(X, Y);
  ACol = Cell.X;
  ARow = Cell.Y;
}

// The scrolled cell in view nearest to a point: over the fixed cells the first scrolled one,
// beyond the cells the last one in view.
TGridCoord TCustomGrid::CellNear(int X, int Y) const {
  auto Near = [](const TAxis& A, int Pos) {
    int Result = A.First;
    A.ForEachVisible([&](int I, int Start, int) {
      if (I >= A.Fixed && Start <= Pos) Result = I;
    });
    return Result;
  };
  return {Near(ColAxis(), X), Near(RowAxis(), Y)};
}

// Whether a press at (X, Y) takes a grid line for sizing: a column's in the fixed rows, a
// row's in the fixed columns. Offset is where the pointer is from the line's start.
bool TCustomGrid::SizingHit(int X, int Y, TGridState& State, int& Index, int& Offset) const {
  auto LineAt = [&](const TAxis& A, int Pos) {
    bool Found = false;
    A.ForEachVisible([&](int I, int Start, int Size) {
      const int Edge = Start + Size;
      if (Pos >= Edge - SizingMargin && Pos < Edge + A.Line + SizingMargin) {
        Index = I;
        Offset = Pos - Edge;
        Found = true;
      }
    });
    return Found;
  };
  const TAxis Cols = ColAxis();
  const TAxis Rows = RowAxis();
  if (FOptions.Contains(goColSizing) && Y >= 0 && Y < Rows.FixedExtent() && LineAt(Cols, X)) {
    State = gsColSizing;
    return true;
  }
  if (FOptions.Contains(goRowSizing) && X >= 0 && X < Cols.FixedExtent() && LineAt(Rows, Y)) {
    State = gsRowSizing;
    return true;
  }
  return false;
}

// ---------------------------------------------------------------------------------------------
// Moving columns and rows

void TCustomGrid::MoveColumn(int FromIndex, int ToIndex) {
  CheckIndex(FromIndex, FColCount);
  CheckIndex(ToIndex, FColCount);
  if (FromIndex == ToIndex) return;
  EndEdit(true);
  MoveItem(FColWidths, FromIndex, ToIndex);
  MoveIndex(FCurrent.X, FromIndex, ToIndex);
  MoveIndex(FAnchor.X, FromIndex, ToIndex);
  ClampCurrent();
  ColumnMoved(FromIndex, ToIndex);
  GridChanged();
}

void TCustomGrid::MoveRow(int FromIndex, int ToIndex) {
  CheckIndex(FromIndex, FRowCount);
  CheckIndex(ToIndex, FRowCount);
  if (FromIndex == ToIndex) return;
  EndEdit(true);
  MoveItem(FRowHeights, FromIndex, ToIndex);
  MoveIndex(FCurrent.Y, FromIndex, ToIndex);
  MoveIndex(FAnchor.Y, FromIndex, ToIndex);
  ClampCurrent();
  RowMoved(FromIndex, ToIndex);
  GridChanged();
}

void TCustomGrid::ColumnMoved(int FromIndex, int ToIndex) {
  OnColumnMoved(this, FromIndex, ToIndex);
}
void TCustomGrid::RowMoved(int FromIndex, int ToIndex) { OnRowMoved(this, FromIndex, ToIndex); }
void TCustomGrid::SizeChanged(int, int) {}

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

// ---------------------------------------------------------------------------------------------
// The keyboard

bool TCustomGrid::PassToForm(unsigned short Key, TShiftState Shift) {
  TCustomForm* Form = GetParentForm(this);
  return Form && Form->DialogKey(Key, Shift);
}

// Tab moves along the row and on to the next row; beyond the last cell (Shift+Tab: the
// first) the focus leaves the grid for the next control.
bool TCustomGrid::TabTo(bool Forward) {
  TGridCoord T = FCurrent;
  bool Leaves = false;
  if (Forward) {
    if (T.X + 1 < FColCount) {
      ++T.X;
    } else if (T.Y + 1 < FRowCount) {
      T.X = FFixedCols;
      ++T.Y;
    } else {
      Leaves = true;
    }
  } else {
    if (T.X > FFixedCols) {
      --T.X;
    } else if (T.Y > FFixedRows) {
      T.X = FColCount - 1;
      --T.Y;
    } else {
      Leaves = true;
    }
  }
  if (!Leaves) {
    MoveCurrent(T.X, T.Y, true, true);
    return true;
  }
  if (TCustomForm* Form = GetParentForm(this)) Form->SelectNext(this, Forward, true);
  return true;
}

// Moves the current cell for a key. True when the grid used the key.
bool TCustomGrid::Navigate(unsigned short Key, TShiftState Shift) {
  const bool Ctrl = Shift.Contains(ssCtrl);
  const bool RowSelect = FOptions.Contains(goRowSelect);
  const bool Extend = Shift.Contains(ssShift) && FOptions.Contains(goRangeSelect);
  const int Page = std::max(1, VisibleRowCount());
  TGridCoord Target = FCurrent;
  TGridCoord Top = FTopLeft;
  switch (Key) {
    case VK_UP:
      --Target.Y;
      break;
    case VK_DOWN:
      ++Target.Y;
      break;
    case VK_LEFT:
    case VK_RIGHT: {
      const int Step = (Key == VK_LEFT ? -1 : 1) * (Ctrl ? std::max(1, VisibleColCount()) : 1);
      if (RowSelect) {
        SetLeftCol(FTopLeft.X + Step);
        return true;
      }
      Target.X += Step;
      if (Ctrl) Top.X += Step;
      break;
    }
    case VK_PRIOR:
      if (Ctrl) {
        Target.Y = FTopLeft.Y;
      } else {
        Target.Y -= Page;
        Top.Y -= Page;
      }
      break;
    case VK_NEXT:
      if (Ctrl) {
        Target.Y = FTopLeft.Y + Page - 1;
      } else {
        Target.Y += Page;
        Top.Y += Page;
      }
      break;
    case VK_HOME:
      if (Ctrl || RowSelect) Target.Y = FFixedRows;
      if (Ctrl || !RowSelect) Target.X = FFixedCols;
      break;
    case VK_END:
      if (Ctrl || RowSelect) Target.Y = FRowCount - 1;
      if (Ctrl || !RowSelect) Target.X = FColCount - 1;
      break;
    case VK_TAB:
      if (!FOptions.Contains(goTabs) || RowSelect || Ctrl || Shift.Contains(ssAlt)) return false;
      return TabTo(!Shift.Contains(ssShift));
    case VK_RETURN:
      if (!CanEditShow()) return PassToForm(Key, Shift);
      if (FEditorMode && FInplaceEdit->Visible())
        FInplaceEdit->SetFocus();
      else
        OpenEditor(nullptr, true);
      return true;
    case VK_F2:
      if (!CanEditShow()) return false;
      OpenEditor(nullptr, false);
      return true;
    case VK_ESCAPE:
      if (FEditorMode) {
        CancelEdit();
        return true;
      }
      return PassToForm(Key, Shift);
    default:
      return false;
  }
  if (!(Top == FTopLeft)) SetTopLeft(Top.X, Top.Y);
  MoveCurrent(Target.X, Target.Y, !Extend, true);
  return true;
}

void TCustomGrid::KeyDown(unsigned short& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  if (Key != 0 && Navigate(Key, Shift)) Key = 0;
}

// A character typed on the grid starts an edit with that character as the text.
void TCustomGrid::KeyPress(char& Key) {
  TCustomControl::KeyPress(Key);
  const auto Char = static_cast<unsigned char>(Key);
  if (Char < ' ' || Char == 127 || !CanEditShow()) return;
  AnsiString Typed(1, Key);
  if (FEditorMode) Typed = FInplaceEdit->Text() + Typed;
  OpenEditor(&Typed, false);
  Key = 0;
}

// ---------------------------------------------------------------------------------------------
// The mouse

void TCustomGrid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (!Focused() && !EditorFocused() && CanFocus()) SetFocus();
  if (Button == mbLeft && FGridState == gsNormal) {
    TGridState Sizing;
    int Index = 0;
    int Offset = 0;
    const TGridCoord Cell = MouseCoord(X, Y);
    const bool FixedRow = Cell.Y >= 0 && Cell.Y < FFixedRows;
    const bool FixedCol = Cell.X >= 0 && Cell.X < FFixedCols;
    if (SizingHit(X, Y, Sizing, Index, Offset)) {
      FGridState = Sizing;
      FDragIndex = Index;
      FDragOffset = Offset;
    } else if (Cell.X < 0) {
      // Below or beside the cells: nothing to take.
    } else if (Shift.Contains(ssDouble)) {
      DblClick();
      if (Cell == FCurrent && CanEditShow()) OpenEditor(nullptr, true);
    } else if (FixedRow && !FixedCol && FOptions.Contains(goColMoving)) {
      FGridState = gsColMoving;
      FDragIndex = FDragTarget = Cell.X;
    } else if (FixedCol && !FixedRow && FOptions.Contains(goRowMoving)) {
      FGridState = gsRowMoving;
      FDragIndex = FDragTarget = Cell.Y;
    } else if (!FixedRow && !FixedCol) {
      const bool Extend = Shift.Contains(ssShift) && FOptions.Contains(goRangeSelect);
      FClickOnCurrent = !Extend && !FEditorMode && Cell == FCurrent;
      if (MoveCurrent(Cell.X, Cell.Y, !Extend, true)) FGridState = gsSelecting;
    }
    FDragPoint = Point(X, Y);
  }
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TCustomGrid::MouseMove(TShiftState Shift, int X, int Y) {
  if (FGridState == gsNormal)
    ShowSizingCursor(X, Y);
  else
    DragTo(X, Y);
  TCustomControl::MouseMove(Shift, X, Y);
}

void TCustomGrid::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == mbLeft) EndDrag(X, Y, true);
  TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TCustomGrid::ShowSizingCursor(int X, int Y) {
  QWidget* W = WindowWidget(this);
  TGridState State;
  int Index = 0;
  int Offset = 0;
  if (W && SizingHit(X, Y, State, Index, Offset))
    W->setCursor(State == gsColSizing ? Qt::SplitHCursor : Qt::SplitVCursor);
}

void TCustomGrid::DragTo(int X, int Y) {
  FDragPoint = Point(X, Y);
  switch (FGridState) {
    case gsColSizing: {
      const int Start = ColAxis().StartOf(FDragIndex);
      if (Start >= 0) SetColWidths(FDragIndex, X - FDragOffset - Start);
      return;
    }
    case gsRowSizing: {
      const int Start = RowAxis().StartOf(FDragIndex);
      if (Start >= 0) SetRowHeights(FDragIndex, Y - FDragOffset - Start);
      return;
    }
    case gsSelecting: {
      const TGridCoord Cell = CellNear(X, Y);
      MoveCurrent(Cell.X, Cell.Y, !FOptions.Contains(goRangeSelect), false);
      break;
    }
    case gsColMoving:
    case gsRowMoving: {
      const TGridCoord Cell = CellNear(X, Y);
      const int Target = FGridState == gsColMoving ? Cell.X : Cell.Y;
      if (Target != FDragTarget) {
        FDragTarget = Target;
        Invalidate();
      }
      break;
    }
    default:
      return;
  }
  // Beyond the cells in view, the timer scrolls on: a column along, a row up or down.
  const TRect C = ClientRect();
  const bool BeyondX = X >= C.Right || X < ColAxis().FixedExtent();
  const bool BeyondY = Y >= C.Bottom || Y < RowAxis().FixedExtent();
  const bool Beyond = FGridState == gsColMoving   ? BeyondX
                      : FGridState == gsRowMoving ? BeyondY
                                                  : BeyondX || BeyondY;
  if (!HandleAllocated() || Beyond == FDragTimer) return;
  FDragTimer = Beyond;
  if (Beyond)
    SetTimer(Handle(), DragScrollTimer, DragScrollInterval, nullptr);
  else
    KillTimer(Handle(), DragScrollTimer);
}

void TCustomGrid::DragTick() {
  const TRect C = ClientRect();
  const TPoint P = FDragPoint;
  int DX = P.x >= C.Right ? 1 : P.x < ColAxis().FixedExtent() ? -1 : 0;
  int DY = P.y >= C.Bottom ? 1 : P.y < RowAxis().FixedExtent() ? -1 : 0;
  if (FGridState == gsColMoving) DY = 0;
  if (FGridState == gsRowMoving) DX = 0;
  SetTopLeft(FTopLeft.X + DX, FTopLeft.Y + DY);
  DragTo(P.x, P.y);
}

void TCustomGrid::EndDrag(int X, int Y, bool Apply) {
  if (FDragTimer && HandleAllocated()) KillTimer(Handle(), DragScrollTimer);
  FDragTimer = false;
  const TGridState State = FGridState;
  FGridState = gsNormal;
  const bool Clicked = FClickOnCurrent;
  FClickOnCurrent = false;
  switch (State) {
    case gsSelecting:
      if (Apply && Clicked && MouseCoord(X, Y) == FCurrent && FAnchor == FCurrent && CanEditShow())
        OpenEditor(nullptr, true);
      break;
    case gsColMoving:
      Invalidate();
      if (Apply && FDragTarget != FDragIndex) MoveColumn(FDragIndex, FDragTarget);
      break;
    case gsRowMoving:
      Invalidate();
      if (Apply && FDragTarget != FDragIndex) MoveRow(FDragIndex, FDragTarget);
      break;
    default:
      break;
  }
}

bool TCustomGrid::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
  if (TCustomControl::DoMouseWheel(Shift, WheelDelta, MousePos)) return true;
  if ((FWheelDelta < 0) != (WheelDelta < 0)) FWheelDelta = 0;
  FWheelDelta += WheelDelta;
  const int Lines = FWheelDelta / WheelPerLine;
  FWheelDelta -= Lines * WheelPerLine;
  if (Shift.Contains(ssShift))
    SetLeftCol(FTopLeft.X - Lines);
  else
    SetTopRow(FTopLeft.Y - Lines);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Messages and the window

void TCustomGrid::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_GETDLGCODE: {
      const bool Cells = !FOptions.Contains(goRowSelect);
      unsigned Code = DLGC_WANTARROWS;
      if (Cells && FOptions.Contains(goTabs)) Code |= DLGC_WANTTAB;
      if (CanEditShow()) Code |= DLGC_WANTCHARS | DLGC_WANTALLKEYS;
      Message.Result = Code;
      return;
    }
    case WM_ERASEBKGND:
      // Paint covers every pixel.
      Message.Result = 1;
      return;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
    case WM_MOUSEWHEEL: {
      // The window's events count from its corner, the grid's from inside its border.
      const int B = BorderWidth();
      Message.LParam =
          MakeMouseLParam(MouseLParamX(Message.LParam) - B, MouseLParamY(Message.LParam) - B);
      TCustomControl::Dispatch(Message);
      return;
    }
    case WM_SETFOCUS:
      TCustomControl::Dispatch(Message);
      Invalidate();
      if (FEditorChanging) return;
      if (FEditorMode && FInplaceEdit->Visible() && FInplaceEdit->CanFocus())
        FInplaceEdit->SetFocus();
      else
        UpdateEditor();
      return;
    case WM_KILLFOCUS:
      TCustomControl::Dispatch(Message);
      Invalidate();
      return;
    case WM_TIMER:
      if (static_cast<std::uintptr_t>(Message.WParam) == DragScrollTimer) {
        DragTick();
        return;
      }
      break;
    case WM_CANCELMODE:
    case WM_CAPTURECHANGED:
      EndDrag(0, 0, false);
      break;
    default:
      break;
  }
  TCustomControl::Dispatch(Message);
}

void TCustomGrid::InitializeWindow() {
  TCustomControl::InitializeWindow();
  FBars->Create(this, WindowWidget(this));
  SyncScrollBars();
}

void TCustomGrid::DestroyWnd() {
  FBars->Release();
  FDragTimer = false;
  FGridState = gsNormal;
  TCustomControl::DestroyWnd();
}

void TCustomGrid::DefineProperties(TFiler& Filer) {
  TCustomControl::DefineProperties(Filer);
  auto Define = [&](const char* Name, bool IsCol) {
    Filer.DefineProperty(
        Name,
        [this, IsCol](const TValue& Value) {
          if (Value.Kind() != TValue::vkList) throw EPropertyError("Invalid property value");
          const auto& Items = Value.AsItems();
          const int N = std::min(static_cast<int>(Items.size()), IsCol ? FColCount : FRowCount);
          for (int I = 0; I < N; ++I) {
            int Size = 0;
            try {
              Size = StrToInt(Items[static_cast<size_t>(I)]);
            } catch (const EConvertError&) {
              throw EPropertyError("Invalid property value");
            }
            if (IsCol)
              SetColWidths(I, Size);
            else
              SetRowHeights(I, Size);
          }
        },
        [this, IsCol] {
          std::vector<AnsiString> Items;
          const int N = IsCol ? FColCount : FRowCount;
          for (int I = 0; I < N; ++I)
            Items.push_back(IntToStr(IsCol ? ColWidths(I) : RowHeights(I)));
          return TValue::List(std::move(Items));
        },
        IsCol ? HasCustomWidths() : HasCustomHeights());
  };
  Define("ColWidths", true);
  Define("RowHeights", false);
}

// ---------------------------------------------------------------------------------------------
// Painting

void TCustomGrid::InvalidateCell(int ACol, int ARow) {
  if (!HandleAllocated()) return;
  TRect R = CellRect(ACol, ARow);
  if (IsRectEmpty(R)) return;
  OffsetRect(R, BorderWidth(), BorderWidth());
  InvalidateRect(R, false);
}

// The window: the border and the corner between the scroll bars, then the cells, drawn with
// the origin inside the border and clipped to the client area.
void TCustomGrid::PaintWindow(HDC DC) {
  const int B = BorderWidth();
  const TRect C = ClientRect();
  if (B > 0) {
    TRect Frame = Rect(0, 0, Width(), Height());
    DrawEdge(DC, Frame, EDGE_SUNKEN, BF_RECT);
  }
  if (FHorzBarShown && FVertBarShown)
    FillRect(DC,
             Bounds(B + C.Width(), B + C.Height(), GetSystemMetrics(SM_CXVSCROLL),
                    GetSystemMetrics(SM_CYHSCROLL)),
             clBtnFace);
  QPainter* Painter = platform_detail::PainterOf(DC);
  if (!Painter) return;
  Painter->save();
  const TScopeExit Restore([Painter] { Painter->restore(); });
  Painter->translate(B, B);
  Painter->setClipRect(QRect(0, 0, C.Width(), C.Height()), Qt::IntersectClip);
  Paint();
}

void TCustomGrid::Paint() {
  const TRect Client = ClientRect();
  TRect Clip = Canvas()->ClipRect();
  OffsetRect(Clip, -BorderWidth(), -BorderWidth());
  TRect Dirty;
  if (!IntersectRect(Dirty, Client, Clip)) return;
  const TAxis Cols = ColAxis();
  const TAxis Rows = RowAxis();
  Rows.ForEachVisible([&](int R, int Y, int H) {
    if (Y >= Dirty.Bottom || Y + H + Rows.Line <= Dirty.Top) return;
    Cols.ForEachVisible([&](int C, int X, int W) {
      const TRect Cell = Rect(X, Y, X + W, Y + H);
      if (!Overlaps(Rect(X, Y, X + W + Cols.Line, Y + H + Rows.Line), Dirty)) return;
      PaintLines(C, R, Cell);
      PaintCell(C, R, Cell);
    });
  });
  // Beyond the last column and row.
  const int Right = Cols.VisibleEnd();
  const int Bottom = Rows.VisibleEnd();
  TCanvas* Cv = Canvas();
  Cv->Brush()->SetStyle(bsSolid);
  Cv->Brush()->SetColor(Color());
  Cv->FillRect(Rect(Right, 0, Client.Right, Client.Bottom));
  Cv->FillRect(Rect(0, Bottom, Right, Client.Bottom));
  PaintFocus();
  PaintMoveMark();
}

// The grid lines after a cell: in the line colour where the options draw them, else in the
// cell's colour. The corner joins whichever line is drawn.
void TCustomGrid::PaintLines(int ACol, int ARow, const TRect& Cell) {
  const int LineW = ColAxis().Line;
  const int LineH = RowAxis().Line;
  if (LineW == 0 && LineH == 0) return;
  const bool Fixed = ACol < FFixedCols || ARow < FFixedRows;
  const TColor Ink = Fixed ? clWindowFrame : clSilver;
  const TColor Back = Fixed ? FFixedColor : Color();
  const bool Vert = FOptions.Contains(Fixed ? goFixedVertLine : goVertLine);
  const bool Horz = FOptions.Contains(Fixed ? goFixedHorzLine : goHorzLine);
  TCanvas* Cv = Canvas();
  Cv->Brush()->SetStyle(bsSolid);
  auto Fill = [Cv](const TRect& R, TColor Colour) {
    Cv->Brush()->SetColor(Colour);
    Cv->FillRect(R);
  };
  Fill(Rect(Cell.Right, Cell.Top, Cell.Right + LineW, Cell.Bottom), Vert ? Ink : Back);
  Fill(Rect(Cell.Left, Cell.Bottom, Cell.Right, Cell.Bottom + LineH), Horz ? Ink : Back);
  Fill(Rect(Cell.Right, Cell.Bottom, Cell.Right + LineW, Cell.Bottom + LineH),
       Vert || Horz ? Ink : Back);
}

TGridDrawState TCustomGrid::DrawStateOf(int ACol, int ARow) const {
  TGridDrawState State;
  if (ACol < FFixedCols || ARow < FFixedRows) return State << gdFixed;
  const bool Current = ACol == FCurrent.X && ARow == FCurrent.Y;
  if (Current && Focused()) State << gdFocused;
  const TGridRect S = Selection();
  const bool Inside = ACol >= S.Left && ACol <= S.Right && ARow >= S.Top && ARow <= S.Bottom;
  if (Inside &&
      (!Current || FOptions.Contains(goDrawFocusSelected) || FOptions.Contains(goRowSelect)))
    State << gdSelected;
  return State;
}

void TCustomGrid::PaintCell(int ACol, int ARow, const TRect& Cell) {
  TCanvas* Cv = Canvas();
  const TGridDrawState State = DrawStateOf(ACol, ARow);
  Cv->SetFont(Font());
  Cv->Brush()->SetStyle(bsSolid);
  if (State.Contains(gdFixed)) {
    Cv->Brush()->SetColor(FFixedColor);
  } else if (State.Contains(gdSelected)) {
    Cv->Brush()->SetColor(clHighlight);
    Cv->Font()->SetColor(clHighlightText);
  } else {
    Cv->Brush()->SetColor(Color());
  }
  if (FDefaultDrawing) Cv->FillRect(Cell);
  DrawCell(ACol, ARow, Cell, State);
  if (FDefaultDrawing && State.Contains(gdFixed)) {
    TRect Edge = Cell;
    DrawEdge(Cv->Handle(), Edge, BDR_RAISEDINNER, BF_RECT);
  }
}

// The focus frame: on the current cell, or along the current row in view with goRowSelect.
void TCustomGrid::PaintFocus() {
  if (!FDefaultDrawing || FEditorMode || !Focused()) return;
  TRect R = CellRect(FCurrent.X, FCurrent.Y);
  if (FOptions.Contains(goRowSelect) && !IsRectEmpty(R)) {
    const TAxis Cols = ColAxis();
    Cols.ForEachVisible([&](int C, int X, int W) {
      if (C < FFixedCols) return;
      R.Left = std::min(R.Left, X);
      R.Right = std::max(R.Right, X + W);
    });
  }
  if (!IsRectEmpty(R)) Canvas()->DrawFocusRect(R);
}

// Where a dragged column or row would go: a bar at that edge of the target.
void TCustomGrid::PaintMoveMark() {
  if ((FGridState != gsColMoving && FGridState != gsRowMoving) || FDragTarget == FDragIndex) return;
  const bool Columns = FGridState == gsColMoving;
  const TRect Target = Columns ? CellRect(FDragTarget, FFixedRows > 0 ? 0 : FTopLeft.Y)
                               : CellRect(FFixedCols > 0 ? 0 : FTopLeft.X, FDragTarget);
  if (IsRectEmpty(Target)) return;
  const bool After = FDragTarget > FDragIndex;
  TRect Mark;
  if (Columns) {
    const int X = After ? Target.Right : Target.Left;
    Mark = Rect(X - 1, 0, X + 1, GridHeight());
  } else {
    const int Y = After ? Target.Bottom : Target.Top;
    Mark = Rect(0, Y - 1, GridWidth(), Y + 1);
  }
  Canvas()->Brush()->SetStyle(bsSolid);
  Canvas()->Brush()->SetColor(clHighlight);
  Canvas()->FillRect(Mark);
}

void TCustomGrid::DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) {
  OnDrawCell(this, ACol, ARow, ARect, AState);
}

// ---------------------------------------------------------------------------------------------
// TDrawGrid

const TClassInfo& TDrawGrid::StaticClass() {
  static const TClassInfo Info = TClassBuilder<TDrawGrid>("TDrawGrid", &TCustomGrid::StaticClass())
                                     .Creatable()
                                     .Publish({"Left",           "Top",
                                               "Width",          "Height",
                                               "Align",          "Anchors",
                                               "BorderStyle",    "Color",
                                               "ColCount",       "Ctl3D",
                                               "Cursor",         "DefaultColWidth",
                                               "DefaultDrawing", "DefaultRowHeight",
                                               "DragCursor",     "DragKind",
                                               "DragMode",       "Enabled",
                                               "FixedColor",     "FixedCols",
                                               "RowCount",       "FixedRows",
                                               "Font",           "GridLineWidth",
                                               "Hint",           "Options",
                                               "ParentColor",    "ParentCtl3D",
                                               "ParentFont",     "ParentShowHint",
                                               "PopupMenu",      "ScrollBars",
                                               "ShowHint",       "TabOrder",
                                               "TabStop",        "Visible",
                                               "OnClick",        "OnColumnMoved",
                                               "OnDblClick",     "OnDragDrop",
                                               "OnDragOver",     "OnDrawCell",
                                               "OnEndDrag",      "OnEnter",
                                               "OnExit",         "OnGetEditText",
                                               "OnKeyDown",      "OnKeyPress",
                                               "OnKeyUp",        "OnMouseDown",
                                               "OnMouseMove",    "OnMouseUp",
                                               "OnMouseWheel",   "OnMouseWheelDown",
                                               "OnMouseWheelUp", "OnRowMoved",
                                               "OnSelectCell",   "OnSetEditText",
                                               "OnStartDrag",    "OnTopLeftChanged"})
                                     .Publish("TabStop", Default(true))
                                     .Build();
  return Info;
}

TDrawGrid::TDrawGrid(TComponent* AOwner) : TCustomGrid(AOwner) {}

// ---------------------------------------------------------------------------------------------
// TStringGrid

const TClassInfo& TStringGrid::StaticClass() {
  static const TClassInfo Info =
      TClassBuilder<TStringGrid>("TStringGrid", &TDrawGrid::StaticClass()).Creatable().Build();
  return Info;
}

TStringGrid::TStringGrid(TComponent* AOwner) : TDrawGrid(AOwner) {}

TStringGrid::~TStringGrid() = default;

void TStringGrid::CheckCell(int ACol, int ARow) const {
  CheckIndex(ACol, ColCount());
  CheckIndex(ARow, RowCount());
}

const TStringGrid::TCell* TStringGrid::FindCell(int ACol, int ARow) const {
  const auto It = FCells.find(Key(ACol, ARow));
  return It == FCells.end() ? nullptr : &It->second;
}

TStringGrid::TCell& TStringGrid::CellAt(int ACol, int ARow) { return FCells[Key(ACol, ARow)]; }

void TStringGrid::DropIfEmpty(int ACol, int ARow) {
  const auto It = FCells.find(Key(ACol, ARow));
  if (It != FCells.end() && It->second.Text.empty() && !It->second.Object) FCells.erase(It);
}

AnsiString TStringGrid::Cells(int ACol, int ARow) const {
  CheckCell(ACol, ARow);
  const TCell* Cell = FindCell(ACol, ARow);
  return Cell ? Cell->Text : AnsiString();
}

void TStringGrid::SetCells(int ACol, int ARow, const AnsiString& Value) {
  CheckCell(ACol, ARow);
  const TCell* Old = FindCell(ACol, ARow);
  if ((Old ? Old->Text : AnsiString()) == Value) return;
  CellAt(ACol, ARow).Text = Value;
  DropIfEmpty(ACol, ARow);
  InvalidateCell(ACol, ARow);
}

TObject* TStringGrid::Objects(int ACol, int ARow) const {
  CheckCell(ACol, ARow);
  const TCell* Cell = FindCell(ACol, ARow);
  return Cell ? Cell->Object : nullptr;
}

void TStringGrid::SetObjects(int ACol, int ARow, TObject* Value) {
  CheckCell(ACol, ARow);
  if (Objects(ACol, ARow) == Value) return;
  CellAt(ACol, ARow).Object = Value;
  DropIfEmpty(ACol, ARow);
}

TStrings* TStringGrid::LineOf(bool IsCol, int Index) {
  CheckIndex(Index, IsCol ? ColCount() : RowCount());
  auto& Views = IsCol ? FColViews : FRowViews;
  auto& View = Views[Index];
  if (!View) View = std::make_unique<platform_detail::TStringGridStrings>(this, IsCol, Index);
  return View.get();
}

TStrings* TStringGrid::Cols(int Index) { return LineOf(true, Index); }
TStrings* TStringGrid::Rows(int Index) { return LineOf(false, Index); }
void TStringGrid::SetCols(int Index, TStrings* Value) { Cols(Index)->Assign(Value); }
void TStringGrid::SetRows(int Index, TStrings* Value) { Rows(Index)->Assign(Value); }

template <class F>
void TStringGrid::Renumber(F Remap) {
  std::unordered_map<std::uint64_t, TCell> Moved;
  Moved.reserve(FCells.size());
  for (auto& [K, Cell] : FCells) {
    int C = static_cast<int>(K >> 32);
    int R = static_cast<int>(K & 0xFFFFFFFFu);
    Remap(C, R);
    Moved.emplace(Key(C, R), std::move(Cell));
  }
  FCells.swap(Moved);
}

void TStringGrid::ColumnMoved(int FromIndex, int ToIndex) {
  Renumber([&](int& C, int&) { MoveIndex(C, FromIndex, ToIndex); });
  TDrawGrid::ColumnMoved(FromIndex, ToIndex);
}

void TStringGrid::RowMoved(int FromIndex, int ToIndex) {
  Renumber([&](int&, int& R) { MoveIndex(R, FromIndex, ToIndex); });
  TDrawGrid::RowMoved(FromIndex, ToIndex);
}

void TStringGrid::SizeChanged(int OldColCount, int OldRowCount) {
  if (ColCount() < OldColCount || RowCount() < OldRowCount) {
    const std::uint32_t Cols = static_cast<std::uint32_t>(ColCount());
    const std::uint32_t Rows = static_cast<std::uint32_t>(RowCount());
    std::erase_if(FCells, [Cols, Rows](const auto& Entry) {
      return (Entry.first >> 32) >= Cols || (Entry.first & 0xFFFFFFFFu) >= Rows;
    });
  }
  TDrawGrid::SizeChanged(OldColCount, OldRowCount);
}

// The text in the cell's font, from two pixels in, centred on the cell's height as the editor
// centres it.
void TStringGrid::DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) {
  if (DefaultDrawing()) {
    const TCell* Cell = FindCell(ACol, ARow);
    if (Cell && !Cell->Text.empty()) {
      TCanvas* Cv = Canvas();
      const int Y = ARect.Top + (ARect.Height() - Cv->TextHeight(Cell->Text)) / 2;
      Cv->TextRect(ARect, ARect.Left + 2, Y, Cell->Text);
    }
  }
  TDrawGrid::DrawCell(ACol, ARow, ARect, AState);
}

AnsiString TStringGrid::GetEditText(int ACol, int ARow) {
  AnsiString Value = Cells(ACol, ARow);
  OnGetEditText(this, ACol, ARow, Value);
  return Value;
}

void TStringGrid::SetEditText(int ACol, int ARow, const AnsiString& Value) {
  SetCells(ACol, ARow, Value);
  TDrawGrid::SetEditText(ACol, ARow, Value);
}

// ---------------------------------------------------------------------------------------------

void RegisterGridsClasses() {
  RegisterGridNames();
  RegisterClasses({&TDrawGrid::StaticClass(), &TStringGrid::StaticClass()});
}
