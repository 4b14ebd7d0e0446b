// The grid's core: its properties, its shape and scrolling, the current cell and the selection,
// hit testing, moving columns and rows, its messages and its window, and the registration of
// the grid classes. The axis arithmetic and the helpers its sources share are in GridsQt.h;
// editing, the keyboard and the mouse, painting and the string grid have files of their own.

#include "platform/vcl/Grids.h"

#include <QPointer>
#include <QScrollBar>
#include <QWidget>

#include <algorithm>
#include <climits>

#include "platform/rtl/SysUtils.h"
#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/GraphicsQt.h"
#include "platform/vcl/Grids/GridsQt.h"
#include "platform/vcl/Messages.h"
#include "platform/vcl/WinApi.h"

using platform_detail::CheckIndex;
using platform_detail::DragScrollTimer;
using platform_detail::IndexOutOfRange;
using platform_detail::MoveIndex;
using platform_detail::WindowWidget;

namespace {

// How near a grid line (in pixels, either side) a press takes it for sizing.
constexpr int SizingMargin = 3;

// Keeps the per-column or per-row sizes in step with a move. An empty list means that no size was
// set individually, so there is nothing to reorder. ToIndex is the item's place in the finished
// list, which is why the erase comes first: moving 0 to 2 in {10, 20, 30, 40} leaves {20, 30, 40},
// then inserts at 2 to give {20, 30, 10, 40}.
void MoveItem(std::vector<int>& Items, int FromIndex, int ToIndex) {
  if (Items.empty()) return;
  const int Item = Items[static_cast<size_t>(FromIndex)];
  Items.erase(Items.begin() + FromIndex);
  Items.insert(Items.begin() + ToIndex, Item);
}

// False for an empty list, and also for a filled list whose entries have all gone back to the
// default.
bool AnyDiffers(const std::vector<int>& Sizes, int Default) {
  return std::any_of(Sizes.begin(), Sizes.end(), [Default](int S) { return S != Default; });
}

// Runs from StaticClass and again from RegisterGridsClasses, so it has to tolerate being called
// more than once.
void RegisterGridNames() {
  RegisterEnum<TGridOption>({"goFixedVertLine", "goFixedHorzLine", "goVertLine", "goHorzLine",
                             "goRangeSelect", "goDrawFocusSelected", "goRowSizing", "goColSizing",
                             "goRowMoving", "goColMoving", "goEditing", "goTabs", "goRowSelect",
                             "goAlwaysShowEditor", "goThumbTracking"});
  RegisterEnum<TGridDrawStateFlag>({"gdSelected", "gdFocused", "gdFixed"});
  // Registered only if no names are known yet for this type, so names registered elsewhere stay as
  // they are.
  if (!platform_detail::FindEnumNames(std::type_index(typeid(TScrollStyle))))
    RegisterEnum<TScrollStyle>({"ssNone", "ssHorizontal", "ssVertical", "ssBoth"});
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The scroll bars of a grid's window.

namespace platform_detail {

// The bars are children of the grid's window, and Qt deletes them with it. QPointer turns null
// when that happens, so a stale bar is never dereferenced.
struct TGridScrollBars {
  QPointer<QScrollBar> Horz;
  QPointer<QScrollBar> Vert;
  bool Updating = false;  // the grid is setting them: their signals are its own doing

  // The connected lambdas hold raw pointers to this object and to the grid, so Release has to cut
  // them before either goes away.
  void Create(TCustomGrid* Grid, QWidget* Window) {
    for (const bool Vertical : {false, true}) {
      auto* Bar = new QScrollBar(Vertical ? Qt::Vertical : Qt::Horizontal, Window);
      Bar->setFocusPolicy(Qt::NoFocus);
      // Hidden until SyncScrollBars has given the bar its place, range and visibility.
      Bar->hide();
      QObject::connect(Bar, &QScrollBar::valueChanged, Bar, [this, Grid, Vertical](int Value) {
        // Without this test, a setRange or setValue made by SyncScrollBars would come back through
        // ScrollBarMoved and scroll the grid halfway through the update.
        if (!Updating) Guarded(Grid, [&] { Grid->ScrollBarMoved(Vertical, Value); });
      });
      (Vertical ? Vert : Horz) = Bar;
    }
  }

  // The window is going, and the bars with it.
  void Release() {
    // Only the signals are cut here; deleting the bars is left to their parent window. Either
    // pointer may be null, since DestroyWnd can run when no window was ever made.
    for (QScrollBar* Bar : {Horz.data(), Vert.data()})
      if (Bar) QObject::disconnect(Bar, nullptr, nullptr, nullptr);
    Horz = nullptr;
    Vert = nullptr;
  }
};

}  // namespace platform_detail

// ---------------------------------------------------------------------------------------------
// TCustomGrid: properties

const TClassInfo& TCustomGrid::StaticClass() {
  // Built once, on the first call. The enum names go in before the builder describes the
  // properties that use those types.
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
  // The starting size counts cells only, not lines or border: 5 columns of 64 by 5 rows of 24 give
  // 320 by 120.
  SetBounds(Left(), Top(), FColCount * FDefaultColWidth, FRowCount * FDefaultRowHeight);
}

TCustomGrid::~TCustomGrid() {
  // The editor goes while the grid is whole: it leaves the grid's children as it goes.
  BeforeDestruction();
  DestroyComponents();
  // Called here because virtual calls still reach this class's DestroyWnd, which releases the
  // bars; from the base destructor the override would no longer run.
  DestroyWnd();
}

void TCustomGrid::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  // The editor can be freed by others. The pointer and the mode are cleared together because
  // MoveCurrent and Dispatch use FInplaceEdit without a null test once FEditorMode is set.
  if (Operation == opRemove && AComponent == FInplaceEdit) {
    FInplaceEdit = nullptr;
    FEditorMode = false;
  }
}

// Zero and negative counts become 1 instead of raising an error, so there is at least one column
// for the current cell.
void TCustomGrid::SetColCount(int Value) {
  Value = std::max(Value, 1);
  if (Value == FColCount) return;
  const int Old = FColCount;
  // The editor closes before the count changes, while the cell it stands on still exists.
  if (FEditorMode && FCurrent.X >= Value) EndEdit(false);
  FColCount = Value;
  // Leaves at least one column that is not fixed: with 3 fixed columns out of 5, a new count of 2
  // brings the fixed columns down to 1.
  FFixedCols = std::min(FFixedCols, Value - 1);
  // FColWidths is either empty or holds exactly FColCount entries; ColWidths indexes it relying on
  // that. Added columns get the default width.
  if (!FColWidths.empty()) FColWidths.resize(static_cast<size_t>(Value), FDefaultColWidth);
  // The current cell is valid again before SizeChanged runs, so an override can use it.
  // GridChanged comes last and settles bars, scrolling and painting for the new shape.
  ClampCurrent();
  SizeChanged(Old, FRowCount);
  GridChanged();
}

// Works as SetColCount does, with rows and FRowHeights in place of columns and FColWidths.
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

// Raises an error for a bad count where SetColCount would adjust it. The fixed count must stay
// below the column count, since the clamps between FFixedCols and FColCount - 1 need a range that
// is not empty.
void TCustomGrid::SetFixedCols(int Value) {
  if (Value < 0) IndexOutOfRange();
  if (Value >= FColCount)
    throw EInvalidGridOperation("Fixed column count must be less than column count");
  if (Value == FFixedCols) return;
  // An editor standing in a column that is about to become fixed is closed first, because the
  // current cell has to leave that column.
  if (FEditorMode && FCurrent.X < Value) EndEdit(true);
  FFixedCols = Value;
  // Any change of the fixed count scrolls back to the first column after the fixed ones, even when
  // the count gets smaller.
  FTopLeft.X = Value;
  ClampCurrent();
  GridChanged();
}

// The row counterpart of SetFixedCols, with the same limits and the same scroll back to the start.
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

// Setting the default discards all individual widths. That holds even for an unchanged value: with
// a default of 64 and one column at 100, setting 64 again returns that column to 64. Only when no
// list exists is an equal value ignored.
void TCustomGrid::SetDefaultColWidth(int Value) {
  Value = std::max(Value, 0);
  if (Value == FDefaultColWidth && FColWidths.empty()) return;
  FDefaultColWidth = Value;
  FColWidths.clear();
  GridChanged();
}

// Discards the individual row heights in the same way, even when the default stays the same.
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

// The list is created only when a width first departs from the current one, filled with the
// default for all other columns. Setting a width back to the default does not empty the list
// again. Negative widths become 0.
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

// Follows SetColWidths: the list of heights appears on the first real change and is then kept.
void TCustomGrid::SetRowHeights(int Index, int Value) {
  CheckIndex(Index, FRowCount);
  Value = std::max(Value, 0);
  if (Value == RowHeights(Index)) return;
  if (FRowHeights.empty()) FRowHeights.assign(static_cast<size_t>(FRowCount), FDefaultRowHeight);
  FRowHeights[static_cast<size_t>(Index)] = Value;
  GridChanged();
}

// Compares values instead of testing for an empty list, because a filled list may hold nothing but
// defaults. DefineProperties uses the answer to decide whether the widths need storing.
bool TCustomGrid::HasCustomWidths() const { return AnyDiffers(FColWidths, FDefaultColWidth); }
bool TCustomGrid::HasCustomHeights() const { return AnyDiffers(FRowHeights, FDefaultRowHeight); }

int TCustomGrid::GridWidth() const { return ColAxis().VisibleEnd(); }
int TCustomGrid::GridHeight() const { return RowAxis().VisibleEnd(); }

// A colour changes no measurement, so repainting is enough and GridChanged is not needed.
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

// Goes through GridChanged because showing or hiding a bar changes the client area, and with it
// how far the grid can scroll.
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
  // CellRect counts from inside the border, so a cell's rectangle can stay the same while its
  // place in the window shifts. The editor is therefore told directly.
  if (FInplaceEdit) FInplaceEdit->BoundsChanged();
}

void TCustomGrid::SetOptions(TGridOptions Value) {
  if (Value == FOptions) return;
  const bool WasRange = FOptions.Contains(goRangeSelect);
  FOptions = Value;
  // Without range selection the selection shrinks to the current cell; otherwise an old range
  // would remain selected.
  if (WasRange && !Value.Contains(goRangeSelect)) FAnchor = FCurrent;
  // Asked after FOptions is assigned, so that the answer can reflect the new options.
  if (FEditorMode && !CanEditShow()) EndEdit(true);
  // The line options decide whether the axes leave room for grid lines, so the scrolling limits
  // may have moved.
  GridChanged();
}

// The width of one side; callers subtract it twice to get the inner size.
int TCustomGrid::BorderWidth() const { return FBorderStyle == bsNone ? 0 : 2; }

// The area for cells, with its origin inside the border. A grid of 320 by 120 with a border of 2
// and a vertical bar of 17 leaves 299 by 116. The result depends on the shown flags, so
// UpdateScrollBarNeeds must have set them first. A grid smaller than its border and bars gives 0,
// not a negative size.
TRect TCustomGrid::ClientRect() const {
  const int B = BorderWidth();
  const int W = Width() - 2 * B - (FVertBarShown ? GetSystemMetrics(SM_CXVSCROLL) : 0);
  const int H = Height() - 2 * B - (FHorzBarShown ? GetSystemMetrics(SM_CYHSCROLL) : 0);
  return Rect(0, 0, std::max(W, 0), std::max(H, 0));
}

// Either of the two line options reserves the line width along the whole axis, not just in the
// fixed or the scrolled part. The axis is given the address of FColWidths next to plain counts, so
// build a new one after a change of shape instead of keeping it.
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

// Measures with the present client size, which already allows for the bars that are shown.
// UpdateScrollBarNeeds passes its own trial extents instead.
TCustomGrid::TAxis TCustomGrid::ColAxis() const { return ColAxis(ClientWidth()); }
TCustomGrid::TAxis TCustomGrid::RowAxis() const { return RowAxis(ClientHeight()); }

// ---------------------------------------------------------------------------------------------
// Shape and scrolling

void TCustomGrid::GridChanged() {
  // The common end of every change of shape or size. The bars are decided first, since they set
  // the client size from which MaxFirst is worked out; only then can the scroll position be
  // clamped. The event comes last, when bars and editor agree with the new position, so a handler
  // sees a settled grid.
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
  // Starts from the room inside the border and not from ClientRect, which depends on the very
  // flags being worked out here.
  const int B = BorderWidth();
  const int W = std::max(0, Width() - 2 * B);
  const int H = std::max(0, Height() - 2 * B);
  const int BarW = GetSystemMetrics(SM_CXVSCROLL);
  const int BarH = GetSystemMetrics(SM_CYHSCROLL);
  const bool MayH = FScrollBars == ssHorizontal || FScrollBars == ssBoth;
  const bool MayV = FScrollBars == ssVertical || FScrollBars == ssBoth;
  auto NeedH = [&](int Extent) { return MayH && ColAxis(Extent).MaxFirst() > FFixedCols; };
  auto NeedV = [&](int Extent) { return MayV && RowAxis(Extent).MaxFirst() > FFixedRows; };
  // The vertical bar is judged at full height, the horizontal one at the width that is left, and
  // the vertical one again if the horizontal bar took height from it. With 200 by 100 inside, bars
  // of 17, columns needing 250 and rows needing 90, the rows fit at first; the horizontal bar then
  // leaves 83, so both bars show. The horizontal answer needs no second look, as it is already yes
  // in that case.
  bool V = NeedV(H);
  const bool Hz = NeedH(W - (V ? BarW : 0));
  if (Hz && !V) V = NeedV(H - BarH);
  FVertBarShown = V;
  FHorzBarShown = Hz;
}

void TCustomGrid::SyncScrollBars() {
  // Before the window exists there are no bars to set. InitializeWindow calls this again once they
  // are made, so nothing is lost.
  if (!FBars || !FBars->Horz || !FBars->Vert) return;
  QScrollBar* H = FBars->Horz;
  QScrollBar* V = FBars->Vert;
  const int B = BorderWidth();
  const TRect C = ClientRect();
  const TAxis Cols = ColAxis();
  const TAxis Rows = RowAxis();
  const bool Tracking = FOptions.Contains(goThumbTracking);
  // Keeps the bars' valueChanged signals from being taken for the user's scrolling until all
  // settings below agree.
  FBars->Updating = true;
  // The bars sit in window coordinates, so the border is added to positions that ClientRect counts
  // from inside it.
  H->setGeometry(B, B + C.Height(), C.Width(), GetSystemMetrics(SM_CYHSCROLL));
  V->setGeometry(B + C.Width(), B, GetSystemMetrics(SM_CXVSCROLL), C.Height());
  // A bar counts from 0 at the first scrolled column or row, and ScrollBarMoved adds the fixed
  // count back. With 1 fixed row and a MaxFirst of 8 the range is 0 to 7, and a top row of 3 is
  // shown as 2. The range is set before the value because Qt limits a value to the range in force.
  H->setRange(0, Cols.MaxFirst() - FFixedCols);
  V->setRange(0, Rows.MaxFirst() - FFixedRows);
  // At least 1, so that paging still moves when not even one cell fits completely.
  H->setPageStep(std::max(1, Cols.FullyVisible()));
  V->setPageStep(std::max(1, Rows.FullyVisible()));
  H->setValue(FTopLeft.X - FFixedCols);
  V->setValue(FTopLeft.Y - FFixedRows);
  // With tracking off, Qt reports a dragged thumb only on release, so the grid scrolls once at the
  // end of the drag.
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

// Out-of-range positions are clamped, not refused. The early return keeps TopLeftChanged from
// being raised when nothing moved. The current cell stays where it is, even if it scrolls out of
// view.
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
  // Both directions go through one SetTopLeft call, so a diagonal scroll raises TopLeftChanged
  // once.
  SetTopLeft(ColAxis().FirstShowing(Cell.X), RowAxis().FirstShowing(Cell.Y));
}

int TCustomGrid::VisibleColCount() const { return ColAxis().FullyVisible(); }
int TCustomGrid::VisibleRowCount() const { return RowAxis().FullyVisible(); }

// Pulls the current cell and the anchor out of fixed or removed cells without asking SelectCell
// and without a click event. It relies on the fixed counts being below the totals. The scroll
// position gets just its lower limit here; GridChanged applies the upper one after the bars are
// decided.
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
  // The anchor and the current cell may be any two opposite corners. Anchor (4, 5) with current
  // (2, 7) gives columns 2 to 4 and rows 5 to 7, both ends included.
  TGridRect S{std::min(FAnchor.X, FCurrent.X), std::min(FAnchor.Y, FCurrent.Y),
              std::max(FAnchor.X, FCurrent.X), std::max(FAnchor.Y, FCurrent.Y)};
  // Row selection widens the result only; FAnchor and FCurrent keep their own columns, which show
  // again when the option is switched off.
  if (FOptions.Contains(goRowSelect)) {
    S.Left = FFixedCols;
    S.Right = FColCount - 1;
  }
  return S;
}

// Accepts the corners in either order and clamps them to the cells that are not fixed. The anchor
// always becomes the top left and the current cell the bottom right: Left 4 and Right 2 give
// anchor column 2 and current column 4. Unlike MoveCurrent, this neither asks SelectCell nor
// raises a click.
void TCustomGrid::SetSelection(const TGridRect& Value) {
  auto ClampX = [this](int X) { return std::clamp(X, FFixedCols, FColCount - 1); };
  auto ClampY = [this](int Y) { return std::clamp(Y, FFixedRows, FRowCount - 1); };
  const TGridCoord Anchor{ClampX(std::min(Value.Left, Value.Right)),
                          ClampY(std::min(Value.Top, Value.Bottom))};
  const TGridCoord Current{ClampX(std::max(Value.Left, Value.Right)),
                           ClampY(std::max(Value.Top, Value.Bottom))};
  // The edit ends before FCurrent changes, while FCurrent still names the cell being edited.
  if (!(Current == FCurrent)) EndEdit(true);
  FAnchor = Anchor;
  FCurrent = Current;
  ScrollInView(FCurrent);
  UpdateEditor();
  Invalidate();
}

// Raises an error for a fixed or missing column, where MoveCurrent would clamp. A move refused by
// SelectCell leaves the column unchanged without an error. Setting the present column does
// nothing, so a selected range survives it.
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
  // Compared after clamping, so a step beyond the edge counts as no move and causes neither a
  // commit nor a click.
  const bool Moves = ACol != FCurrent.X || ARow != FCurrent.Y;
  if (Moves) {
    // The commit belongs to the old cell, so it happens while FCurrent still points there. If
    // SelectCell then refuses, the text has been committed all the same and the current cell
    // stays.
    CommitEdit();
    if (!SelectCell(ACol, ARow)) return false;
  }
  // With goAlwaysShowEditor the open editor travels to the new cell; otherwise a move closes it.
  const bool EditorFollows = FEditorMode && FOptions.Contains(goAlwaysShowEditor);
  if (Moves && FEditorMode && !EditorFollows) EndEdit(false);
  const TGridRect Old = Selection();
  FCurrent = {ACol, ARow};
  if (MoveAnchor) FAnchor = FCurrent;
  if (Show) ScrollInView(FCurrent);
  // FEditorMode is tested again because scrolling above may have run a TopLeftChanged handler that
  // closed the editor. If it is still open, it is loaded with the new cell's text.
  if (Moves && EditorFollows && FEditorMode) {
    FEditText = GetEditText(FCurrent.X, FCurrent.Y);
    FInplaceEdit->SetText(FEditText);
    FInplaceEdit->SelectAll();
  }
  if (Moves) UpdateEditor();
  // The selection can change without a move, for instance when the anchor collapses onto the
  // current cell, and that needs a repaint too.
  if (Moves || !(Old == Selection())) Invalidate();
  // Cells are numbered row by row from 0, fixed ones included: column 3 of row 2 in a grid of 5
  // columns is 2 * 5 + 3 = 13.
  if (Moves && Focused()) NotifyAccessibleChange(this, acFocus, ARow * FColCount + ACol);
  // Comes last, so an OnClick handler finds the new cell, scroll position and editor in place, and
  // may itself move again.
  if (Moves) Click();
  return true;
}

// The move is allowed unless a handler clears CanSelect. Overrides can refuse in the same way by
// returning false.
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
  // A negative start marks a column or row that is not in view, so the caller gets an empty
  // rectangle for a valid but hidden cell.
  if (X < 0 || Y < 0) return {};
  // Covers the cell alone; the grid line after it lies outside.
  return Rect(X, Y, X + Cols.Size(ACol), Y + Rows.Size(ARow));
}

TGridCoord TCustomGrid::MouseCoord(int X, int Y) const {
  const int C = ColAxis().IndexAt(X);
  const int R = RowAxis().IndexAt(Y);
  // A miss in one direction makes both numbers -1, so testing either is enough.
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
    // Starting from First covers points over or before the fixed cells, where no scrolled cell
    // matches. The walk must run in ascending order, since the last cell starting at or before the
    // point wins. If columns 3, 4 and 5 start at 65, 130 and 195, position 140 gives 4, 30 gives 3
    // and 900 gives 5.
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
      // For an edge at 64 with a line of 1, positions 61 to 67 hit, with Offset running from -3 to
      // 3. The walk goes on after a hit, so where two zones overlap the later column or row wins.
      // That lets a column of width 0 be pulled open again, as its line lies right behind its
      // neighbour's.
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
  // LineAt stands last in the condition, so Index and Offset are written only for a press in the
  // right strip with the option on. Columns are tried first and win in the corner where both kinds
  // of line are in reach.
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
  // The edit ends before any index shifts, so that it is finished on the cell where it began.
  EndEdit(true);
  MoveItem(FColWidths, FromIndex, ToIndex);
  // The current cell and the anchor are renumbered along with the columns. A move into or across
  // the fixed columns can leave them on a fixed one, which ClampCurrent then corrects.
  MoveIndex(FCurrent.X, FromIndex, ToIndex);
  MoveIndex(FAnchor.X, FromIndex, ToIndex);
  ClampCurrent();
  // Called before GridChanged, so an override or handler can rearrange its own data before the
  // grid is measured and painted anew.
  ColumnMoved(FromIndex, ToIndex);
  GridChanged();
}

// Takes the same steps as MoveColumn in the same order, on FRowHeights and the Y parts.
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
// A hook for descendants, empty here. SetColCount and SetRowCount pass the old counts after
// storing the new ones, so an override can compare the two.
void TCustomGrid::SizeChanged(int, int) {}

// ---------------------------------------------------------------------------------------------
// Messages and the window

void TCustomGrid::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    // Tells a dialog which keys the grid wants for itself. Arrows always move the cell; Tab is
    // claimed only with goTabs and without row selection. When an editor can show, all keys are
    // claimed, since typing may go to it.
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
      // While the editor is being changed, focus arriving at the grid must not be passed on to it
      // again.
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
      // Only the grid's own drag timer is handled here; other timers go to the inherited handler.
      if (static_cast<std::uintptr_t>(Message.WParam) == DragScrollTimer) {
        DragTick();
        return;
      }
      break;
    case WM_CANCELMODE:
    case WM_CAPTURECHANGED:
      // Once the capture is gone, the button release may never arrive, so a drag in progress ends
      // here. The message still goes on to the inherited handler.
      EndDrag(0, 0, false);
      break;
    default:
      break;
  }
  TCustomControl::Dispatch(Message);
}

void TCustomGrid::InitializeWindow() {
  // The inherited step comes first because the bars need the window's widget as their parent.
  // SyncScrollBars then applies what was worked out before the window existed.
  TCustomControl::InitializeWindow();
  FBars->Create(this, WindowWidget(this));
  SyncScrollBars();
}

void TCustomGrid::DestroyWnd() {
  // The bars are let go before the window that owns them is destroyed. The drag state is reset as
  // well, so a window made later does not start in the middle of a drag.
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
          // Reading covers the shorter of the list and the grid: extra entries are ignored, and
          // columns without an entry keep their width. Three entries for 5 columns set columns 0
          // to 2. The counts therefore have to be in place before the sizes are read.
          const int N = std::min(static_cast<int>(Items.size()), IsCol ? FColCount : FRowCount);
          for (int I = 0; I < N; ++I) {
            int Size = 0;
            try {
              Size = StrToInt(Items[static_cast<size_t>(I)]);
            } catch (const EConvertError&) {
              // Turns a failed number conversion into the same error as a value of the wrong kind.
              // Sizes read before the bad entry have already been applied.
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
          // Every size is written, defaults included, because an entry's position is all that ties
          // it to its column or row.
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

void RegisterGridsClasses() {
  RegisterGridNames();
  // Lists the two concrete grids only; TCustomGrid serves as their base and is not registered
  // here.
  RegisterClasses({&TDrawGrid::StaticClass(), &TStringGrid::StaticClass()});
}
