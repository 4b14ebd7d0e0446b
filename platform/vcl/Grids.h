#pragma once
// Grids: a scrolling table of cells that the user moves through, selects in and edits.
//
// TCustomGrid is the grid itself: its columns and rows (the first FixedCols and FixedRows of
// them fixed, drawn as headers and never scrolled or selected), their widths and heights, the
// current cell (Col, Row) and the selection, scrolling, the keyboard and the mouse, sizing and
// moving columns and rows, and an in-place editor. It holds no data: what a cell shows is
// drawn by DrawCell. TDrawGrid publishes it for an owner that draws the cells in OnDrawCell;
// TStringGrid keeps a text and an object for every cell and draws the text.
//
//   auto* Grid = new TStringGrid(Form);
//   Grid->SetParent(Form);
//   Grid->SetBounds(8, 8, 400, 200);
//   Grid->SetColCount(4);
//   Grid->SetRowCount(101);
//   Grid->SetCells(1, 0, "Name");
//   Grid->SetOptions(Grid->Options() << goEditing << goColSizing);
//   Grid->OnSelectCell = [](TObject*, int ACol, int ARow, bool& CanSelect) { ... };
//
// A grid is a tab stop (TabStop: default true) in the window colour (Color: default
// clWindow). Every decision (geometry, selection, navigation, scrolling) is made on the
// object, with or without a window. Coordinates are client coordinates: (0, 0) is the top-left
// corner inside the border, and the scroll bars lie outside the client area. A cell's rectangle
// excludes the grid lines that follow it on the right and below. Cells are stored sparsely: an
// empty cell costs nothing, and painting draws only the cells in view.
//
// In-place editing (goEditing): Enter or F2, typing a character, or a click on the current
// cell opens an editor over the current cell showing GetEditText (OnGetEditText; a string
// grid's cell text). The text is handed back through SetEditText (OnSetEditText; a string grid
// stores it in the cell) once, when the edit is committed: on Enter, on moving to another cell,
// when the focus leaves the grid or when EditorMode is set false. Esc gives the editor back the
// text it started with and closes it without handing anything back.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/classes/Classes.h"
#include "platform/classes/Lists.h"
#include "platform/rtl/System.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Edits.h"

class TCustomGrid;

namespace platform_detail {
struct TGridScrollBars;
class TStringGridStrings;
}  // namespace platform_detail

// Raised for an operation that would break the grid's shape: a fixed count that is not below
// the count, or an index out of range.
class EInvalidGridOperation : public Exception {
 public:
  using Exception::Exception;
};

// A cell: X is the column, Y the row.
struct TGridCoord {
  int X = 0;
  int Y = 0;
  friend bool operator==(const TGridCoord&, const TGridCoord&) = default;
};

// A block of cells, columns Left to Right and rows Top to Bottom, both ends included.
struct TGridRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  friend bool operator==(const TGridRect&, const TGridRect&) = default;
};

enum TGridOption {
  goFixedVertLine,      // lines between the fixed columns
  goFixedHorzLine,      // lines between the fixed rows
  goVertLine,           // lines between the other columns
  goHorzLine,           // lines between the other rows
  goRangeSelect,        // Shift+arrows, Shift+click and dragging select a block
  goDrawFocusSelected,  // the current cell is drawn selected too
  goRowSizing,          // rows are sized by dragging their lines in the fixed columns
  goColSizing,          // columns are sized by dragging their lines in the fixed rows
  goRowMoving,          // rows are moved by dragging their fixed cell
  goColMoving,          // columns are moved by dragging their fixed cell
  goEditing,            // cells are edited in place
  goTabs,               // Tab and Shift+Tab move between cells
  goRowSelect,          // whole rows are selected; no editing
  goAlwaysShowEditor,   // with goEditing, the editor stays open on the current cell
  goThumbTracking,      // the grid follows a scroll box while it is dragged
};
using TGridOptions = TSet<TGridOption>;

enum TGridDrawStateFlag { gdSelected, gdFocused, gdFixed };
using TGridDrawState = TSet<TGridDrawStateFlag>;

// What a mouse press started.
enum TGridState { gsNormal, gsSelecting, gsRowSizing, gsColSizing, gsRowMoving, gsColMoving };

using TDrawCellEvent = TEvent<TObject*, int, int, TRect, TGridDrawState>;
using TSelectCellEvent = TEvent<TObject*, int, int, bool&>;
using TGetEditEvent = TEvent<TObject*, int, int, AnsiString&>;
using TSetEditEvent = TEvent<TObject*, int, int, const AnsiString&>;
using TMovedEvent = TEvent<TObject*, int, int>;

// The editor a grid opens over its current cell. The grid creates, places and shows it; an
// owner may read it (InplaceEditor) or set its MaxLength. Keys that move between cells (arrows
// at the ends of the text, Up, Down, Page Up, Page Down, Tab with goTabs) go to the grid, and
// the grid's OnKeyDown and OnKeyPress hear every key typed into it.
class TInplaceEdit : public TCustomEdit {
 public:
  explicit TInplaceEdit(TCustomGrid* AGrid);

  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override { return StaticClass(); }

  TCustomGrid* Grid() const { return FGrid; }
  void Dispatch(TMessage& Message) override;

 protected:
  friend class TCustomGrid;
  void KeyDown(unsigned short& Key, TShiftState Shift) override;
  void KeyPress(char& Key) override;
  void InitializeWindow() override;
  void BoundsChanged() override;

 private:
  bool CaretAtStart() const;
  bool CaretAtEnd() const;
  TCustomGrid* FGrid;
};

// ---------------------------------------------------------------------------------------------
// TCustomGrid

class TCustomGrid : public TCustomControl {
 public:
  explicit TCustomGrid(TComponent* AOwner);
  ~TCustomGrid() override;

  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override { return StaticClass(); }

  // The number of columns, fixed ones included; at least 1. Fewer columns than FixedCols + 1
  // lower FixedCols. Default: 5.
  int ColCount() const { return FColCount; }
  void SetColCount(int Value);
  // The number of rows, fixed ones included; at least 1. Default: 5.
  int RowCount() const { return FRowCount; }
  void SetRowCount(int Value);
  // The leading columns that do not scroll and are never selected; below ColCount. Default: 1.
  int FixedCols() const { return FFixedCols; }
  void SetFixedCols(int Value);
  // The leading rows that do not scroll and are never selected; below RowCount. Default: 1.
  int FixedRows() const { return FFixedRows; }
  void SetFixedRows(int Value);
  // The width of every column; setting it resets ColWidths. Default: 64.
  int DefaultColWidth() const { return FDefaultColWidth; }
  void SetDefaultColWidth(int Value);
  // The height of every row; setting it resets RowHeights. Default: 24.
  int DefaultRowHeight() const { return FDefaultRowHeight; }
  void SetDefaultRowHeight(int Value);
  // The width of the grid lines, in pixels. Default: 1.
  int GridLineWidth() const { return FGridLineWidth; }
  void SetGridLineWidth(int Value);

  // One column's width and one row's height (0 or more); an index out of range raises
  // EInvalidGridOperation. Layouts store them when one differs from the default.
  int ColWidths(int Index) const;
  void SetColWidths(int Index, int Value);
  int RowHeights(int Index) const;
  void SetRowHeights(int Index, int Value);
  // Where the columns (rows) in view end, with their lines, at most the client width
  // (height).
  int GridWidth() const;
  int GridHeight() const;

  // The current cell, never a fixed one. Setting it asks SelectCell, collapses the selection
  // onto it and scrolls it into view; a fixed or missing cell raises EInvalidGridOperation.
  // Whenever the current cell moves, by the keyboard, the mouse or the program, the grid
  // raises OnClick.
  int Col() const { return FCurrent.X; }
  void SetCol(int Value);
  int Row() const { return FCurrent.Y; }
  void SetRow(int Value);
  // The selected block: the current cell and the anchor where the selection started, whole
  // rows with goRowSelect. Setting it puts the anchor at its top left and the current cell at
  // its bottom right, clamped to the cells that are not fixed.
  TGridRect Selection() const;
  void SetSelection(const TGridRect& Value);

  // The first scrolled row and column in view; kept so that the last page is full.
  int TopRow() const { return FTopLeft.Y; }
  void SetTopRow(int Value);
  int LeftCol() const { return FTopLeft.X; }
  void SetLeftCol(int Value);
  // The scrolled columns (rows) wholly in view from LeftCol (TopRow).
  int VisibleColCount() const;
  int VisibleRowCount() const;

  // The colour of the fixed cells. Default: clBtnFace.
  TColor FixedColor() const { return FFixedColor; }
  void SetFixedColor(TColor Value);
  // Whether the grid fills each cell and draws its focus before and after DrawCell (and a
  // string grid its text). Default: true.
  bool DefaultDrawing() const { return FDefaultDrawing; }
  void SetDefaultDrawing(bool Value);
  // The scroll bars the grid may show; each shows only while there is something to scroll.
  // Default: ssBoth.
  TScrollStyle ScrollBars() const { return FScrollBars; }
  void SetScrollBars(TScrollStyle Value);
  // bsSingle draws a two-pixel sunken border around the grid. Default: bsSingle.
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle Value);
  // Default: [goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect].
  TGridOptions Options() const { return FOptions; }
  void SetOptions(TGridOptions Value);

  // Whether the in-place editor is open. Setting it true opens it when goEditing allows;
  // setting it false commits the edit and closes it.
  bool EditorMode() const { return FEditorMode; }
  void SetEditorMode(bool Value);
  // The editor, once it has been opened; nullptr before.
  TInplaceEdit* InplaceEditor() const { return FInplaceEdit; }

  // The rectangle of a cell in view (partly in view included); an empty rectangle for a cell
  // scrolled away or out of range.
  TRect CellRect(int ACol, int ARow) const;
  // The cell under a point, (-1, -1) when there is none; a point on a grid line belongs to the
  // cell before the line.
  TGridCoord MouseCoord(int X, int Y) const;
  void MouseToCell(int X, int Y, int& ACol, int& ARow) const;

  // Moves a column (row) to another index, the ones between shifting over; the current cell
  // stays with its column (row). Raises EInvalidGridOperation for an index out of range.
  void MoveColumn(int FromIndex, int ToIndex);
  void MoveRow(int FromIndex, int ToIndex);

  TGridState GridState() const { return FGridState; }

  TRect ClientRect() const override;
  void Dispatch(TMessage& Message) override;
  void DefineProperties(TFiler& Filer) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

  // Raised to draw each cell, on Canvas in the cell's rectangle, after the grid's own drawing
  // (with DefaultDrawing) or instead of it.
  TDrawCellEvent OnDrawCell;
  // Raised before the current cell moves to another; a handler that sets CanSelect to false
  // keeps it where it is.
  TSelectCellEvent OnSelectCell;
  // Raised when the in-place editor opens on a cell, for the text it starts with.
  TGetEditEvent OnGetEditText;
  // Raised with the editor's text as the user edits a cell.
  TSetEditEvent OnSetEditText;
  // Raised when the grid has scrolled: the first column or row in view changed.
  TNotifyEvent OnTopLeftChanged;
  // Raised when MoveColumn (or the user) has moved a column, with its old and new index.
  TMovedEvent OnColumnMoved;
  // Raised when MoveRow (or the user) has moved a row, with its old and new index.
  TMovedEvent OnRowMoved;

 protected:
  // Draws one cell in ARect on Canvas, whose brush and font the grid has set for the cell's
  // state (and, with DefaultDrawing, filled the cell with). Raises OnDrawCell.
  virtual void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState);
  // Whether (ACol, ARow) may become the current cell; raises OnSelectCell.
  virtual bool SelectCell(int ACol, int ARow);
  // The text an edit of the cell starts with; raises OnGetEditText.
  virtual AnsiString GetEditText(int ACol, int ARow);
  // Takes a committed edit of the cell; raises OnSetEditText.
  virtual void SetEditText(int ACol, int ARow, const AnsiString& Value);
  // Whether the current cell can be edited now.
  virtual bool CanEditShow() const;
  virtual void TopLeftChanged();
  virtual void ColumnMoved(int FromIndex, int ToIndex);
  virtual void RowMoved(int FromIndex, int ToIndex);
  // The counts changed; cells beyond the new counts are gone.
  virtual void SizeChanged(int OldColCount, int OldRowCount);

  void ShowEditor();
  void HideEditor();
  void InvalidateCell(int ACol, int ARow);
  void InvalidateGrid() { Invalidate(); }

  void Paint() override;
  void PaintWindow(HDC DC) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) override;
  void KeyDown(unsigned short& Key, TShiftState Shift) override;
  void KeyPress(char& Key) override;
  void BoundsChanged() override;
  void InitializeWindow() override;
  void DestroyWnd() override;
  void Loaded() override;

 private:
  friend class TInplaceEdit;
  friend struct platform_detail::TGridScrollBars;
  struct TAxis;

  TAxis ColAxis() const;
  TAxis RowAxis() const;
  TAxis ColAxis(int Extent) const;
  TAxis RowAxis(int Extent) const;
  int BorderWidth() const;

  // After a change of the shape: scroll bars, scroll position, editor, paint.
  void GridChanged();
  void UpdateScrollBarNeeds();
  void SyncScrollBars();
  void ScrollBarMoved(bool Vertical, int Value);
  void SetTopLeft(int ALeft, int ATop);
  void ScrollInView(TGridCoord Cell);
  void ClampCurrent();

  bool MoveCurrent(int ACol, int ARow, bool MoveAnchor, bool Show);
  bool Navigate(unsigned short Key, TShiftState Shift);
  bool TabTo(bool Forward);
  bool PassToForm(unsigned short Key, TShiftState Shift);

  // Editing.
  void OpenEditor(const AnsiString* Typed, bool SelectAll);
  void PlaceEditor();
  void UpdateEditor();
  void CommitEdit();
  void EndEdit(bool Commit);
  void CancelEdit();
  void EditorFocusLost();
  bool EditorKey(unsigned short Key, TShiftState Shift);
  bool EditorFocused() const;

  // The mouse.
  bool SizingHit(int X, int Y, TGridState& State, int& Index, int& Offset) const;
  TGridCoord CellNear(int X, int Y) const;
  void DragTo(int X, int Y);
  void DragTick();
  void EndDrag(int X, int Y, bool Apply);
  void ShowSizingCursor(int X, int Y);

  // Painting.
  void PaintLines(int ACol, int ARow, const TRect& Cell);
  void PaintCell(int ACol, int ARow, const TRect& Cell);
  void PaintFocus();
  void PaintMoveMark();
  TGridDrawState DrawStateOf(int ACol, int ARow) const;

  bool HasCustomWidths() const;
  bool HasCustomHeights() const;

  int FColCount = 5;
  int FRowCount = 5;
  int FFixedCols = 1;
  int FFixedRows = 1;
  int FDefaultColWidth = 64;
  int FDefaultRowHeight = 24;
  int FGridLineWidth = 1;
  // Empty while every column (row) has the default extent.
  std::vector<int> FColWidths;
  std::vector<int> FRowHeights;
  TGridCoord FCurrent{1, 1};
  TGridCoord FAnchor{1, 1};
  TGridCoord FTopLeft{1, 1};
  TColor FFixedColor = clBtnFace;
  bool FDefaultDrawing = true;
  TScrollStyle FScrollBars = ssBoth;
  TBorderStyle FBorderStyle = bsSingle;
  TGridOptions FOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect};
  bool FHorzBarShown = false;
  bool FVertBarShown = false;

  bool FEditorMode = false;
  bool FEditorChanging = false;  // the editor is closing: focus changes are its own doing
  TInplaceEdit* FInplaceEdit = nullptr;
  AnsiString FEditText;  // the text the edit started with, or was last committed

  TGridState FGridState = gsNormal;
  int FDragIndex = 0;   // the column or row sized or moved
  int FDragOffset = 0;  // sizing: where the pointer took the line, from its left (top) edge
  int FDragTarget = 0;  // moving: where the column or row would go
  TPoint FDragPoint;    // the pointer during a drag, for scrolling by the timer
  bool FDragTimer = false;
  bool FClickOnCurrent = false;
  int FWheelDelta = 0;  // wheel distance not yet turned into lines

  std::unique_ptr<platform_detail::TGridScrollBars> FBars;
};

// ---------------------------------------------------------------------------------------------
// TDrawGrid: the grid with its properties and events published, for an owner that draws the
// cells in OnDrawCell.

class TDrawGrid : public TCustomGrid {
 public:
  explicit TDrawGrid(TComponent* AOwner);

  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override { return StaticClass(); }
};

// ---------------------------------------------------------------------------------------------
// TStringGrid: a grid that holds a text and an object for each cell and draws the text. The
// objects are the owner's: the grid never frees them. Cells beyond the counts are dropped
// when the counts shrink; layouts do not store cells.

class TStringGrid : public TDrawGrid {
 public:
  explicit TStringGrid(TComponent* AOwner);
  ~TStringGrid() override;

  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override { return StaticClass(); }

  // A cell out of range raises EInvalidGridOperation.
  AnsiString Cells(int ACol, int ARow) const;
  void SetCells(int ACol, int ARow, const AnsiString& Value);
  TObject* Objects(int ACol, int ARow) const;
  void SetObjects(int ACol, int ARow, TObject* Value);

  // A column (row) as a string list of RowCount (ColCount) lines that reads and writes the
  // cells and their objects. The list lives as long as the grid. A grid line does not grow or
  // shrink: Insert and Delete raise EInvalidGridOperation, Add writes the cell after the last
  // one that holds a text or an object, Clear empties every cell, and Assign and SetText
  // write the lines in order and empty the cells after them.
  TStrings* Cols(int Index);
  void SetCols(int Index, TStrings* Value);
  TStrings* Rows(int Index);
  void SetRows(int Index, TStrings* Value);

 protected:
  void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) override;
  AnsiString GetEditText(int ACol, int ARow) override;
  void SetEditText(int ACol, int ARow, const AnsiString& Value) override;
  void ColumnMoved(int FromIndex, int ToIndex) override;
  void RowMoved(int FromIndex, int ToIndex) override;
  void SizeChanged(int OldColCount, int OldRowCount) override;

 private:
  struct TCell {
    AnsiString Text;
    TObject* Object = nullptr;
  };
  static std::uint64_t Key(int ACol, int ARow) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(ACol)) << 32) |
           static_cast<std::uint32_t>(ARow);
  }
  void CheckCell(int ACol, int ARow) const;
  const TCell* FindCell(int ACol, int ARow) const;
  TCell& CellAt(int ACol, int ARow);
  void DropIfEmpty(int ACol, int ARow);
  // Gives each cell the place Remap gives its (column, row).
  template <class F>
  void Renumber(F Remap);
  TStrings* LineOf(bool IsCol, int Index);

  std::unordered_map<std::uint64_t, TCell> FCells;
  std::unordered_map<int, std::unique_ptr<platform_detail::TStringGridStrings>> FColViews;
  std::unordered_map<int, std::unique_ptr<platform_detail::TStringGridStrings>> FRowViews;
};

// Registers TDrawGrid and TStringGrid and the names of the grids' enumerations and sets for
// the layout reader and writer. Safe to call more than once.
void RegisterGridsClasses();
