// TDrawGrid, the grid whose owner draws the cells, and TStringGrid, which keeps a text and an
// object for every cell, with its columns and rows as string lists.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/classes/Lists.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/Grids/GridsQt.h"

using platform_detail::CheckIndex;
using platform_detail::MoveIndex;

namespace platform_detail {

// A column or row of a string grid as a string list.
class TStringGridStrings final : public TStrings {
 public:
  // Binds the list to a position and not to the data: FIndex stays fixed when columns or rows
  // move, so the list for column 2 shows whatever stands in column 2 at the time of the call.
  TStringGridStrings(TStringGrid* Grid, bool IsCol, int Index)
      : FGrid(Grid), FIsCol(IsCol), FIndex(Index) {}

  int Add(const AnsiString& S) override { return AddObject(S, nullptr); }

  // Fills the first free item after the last used one and returns its index; an item counts as
  // used when it has a text or an object. Adding an empty text without an object leaves the item
  // free, so the next call lands on the same index.
  int AddObject(const AnsiString& S, TObject* Object) override {
    const int N = GetCount();
    int Next = 0;
    // The scan runs to the end instead of stopping at the first blank, so gaps stay: with 5 items
    // and texts at 0 and 2, Next ends as 3 and item 1 is left blank.
    for (int I = 0; I < N; ++I)
      if (!Get(I).empty() || GetObject(I)) Next = I + 1;
    // With the last item in use Next equals N, and the call throws before anything is written,
    // since a line cannot grow.
    if (Next >= N) IndexOutOfRange();
    Put(Next, S);
    PutObject(Next, Object);
    return Next;
  }

  // A line's length is the grid's row or column count, so an item can be blanked or overwritten
  // but not put in or taken out.
  void Insert(int, const AnsiString&) override {
    throw EInvalidGridOperation("Cannot insert into a grid line");
  }
  void Delete(int) override { throw EInvalidGridOperation("Cannot delete from a grid line"); }

  // Blanks every cell of the line, objects too; the count stays as it was, unlike that of an
  // ordinary list.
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
    // Runs over the grid's length, not the source's: 3 items assigned to a line of 5 blank the
    // last two cells, and of 7 items the last two are dropped.
    for (int I = 0; I < N; ++I) {
      const bool Have = I < static_cast<int>(Copy.size());
      Put(I, Have ? Copy[static_cast<size_t>(I)].first : AnsiString());
      PutObject(I, Have ? Copy[static_cast<size_t>(I)].second : nullptr);
    }
  }

 protected:
  // The grid takes the column first, so FIndex is the first argument for a column list and the
  // second for a row list; Put, GetObject and PutObject follow the same order.
  AnsiString Get(int I) const override {
    Check(I);
    return FIsCol ? FGrid->Cells(FIndex, I) : FGrid->Cells(I, FIndex);
  }
  // Read from the grid at each call, so the list follows a resize without being told.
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
  // Splits the text in a temporary list, then goes through Assign, so cells beyond the last line
  // are blanked and the line's objects are replaced along with the texts.
  void SetTextStr(const AnsiString& Value) override {
    TStringList Lines;
    Lines.SetText(Value);
    Assign(&Lines);
  }

 private:
  // Covers only the position along the line. FIndex itself is checked by the grid's CheckCell,
  // which throws when the grid has since shrunk below this line.
  void Check(int I) const {
    if (I < 0 || I >= GetCount()) IndexError(I);
  }

  // Not owned: the grid holds this list in FColViews or FRowViews.
  TStringGrid* FGrid;
  bool FIsCol;
  int FIndex;
};

}  // namespace platform_detail

// ---------------------------------------------------------------------------------------------
// TDrawGrid

const TClassInfo& TDrawGrid::StaticClass() {
  // Built once, on the first call; asking for the parent's StaticClass here makes the parent's
  // information exist first, whatever the order of the calls.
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

// A null result means a blank cell, not an error; the lookup adds no entry. The pointer leads into
// FCells, so it must not be used after the entry is erased or the map is rebuilt.
const TStringGrid::TCell* TStringGrid::FindCell(int ACol, int ARow) const {
  const auto It = FCells.find(Key(ACol, ARow));
  return It == FCells.end() ? nullptr : &It->second;
}

// Creates a blank entry when there is none, so the setters call DropIfEmpty after writing.
TStringGrid::TCell& TStringGrid::CellAt(int ACol, int ARow) { return FCells[Key(ACol, ARow)]; }

// Keeps FCells sparse: an entry stays only while it has a text or an object, so a large grid costs
// no more than its used cells.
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
  // Comes before CellAt so that writing a blank to a blank cell neither makes an entry nor causes
  // a repaint.
  if ((Old ? Old->Text : AnsiString()) == Value) return;
  CellAt(ACol, ARow).Text = Value;
  // Writing an empty text removes the entry only if the cell has no object; otherwise the object
  // stays with an empty text.
  DropIfEmpty(ACol, ARow);
  InvalidateCell(ACol, ARow);
}

TObject* TStringGrid::Objects(int ACol, int ARow) const {
  CheckCell(ACol, ARow);
  const TCell* Cell = FindCell(ACol, ARow);
  return Cell ? Cell->Object : nullptr;
}

// Stores the bare pointer and frees nothing, neither here nor when the cell goes. No repaint is
// asked for, since DrawCell draws only the text.
void TStringGrid::SetObjects(int ACol, int ARow, TObject* Value) {
  CheckCell(ACol, ARow);
  if (Objects(ACol, ARow) == Value) return;
  CellAt(ACol, ARow).Object = Value;
  DropIfEmpty(ACol, ARow);
}

// Makes the list on the first request and keeps it, so later calls for the same index return the
// same pointer. The grid owns it; callers must not delete it.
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

// Builds a second map because a move changes many keys at once, and rekeying in place could
// overwrite cells not yet moved. Remap must be one-to-one: emplace keeps the first of two equal
// keys and the other cell would be lost.
template <class F>
void TStringGrid::Renumber(F Remap) {
  std::unordered_map<std::uint64_t, TCell> Moved;
  Moved.reserve(FCells.size());
  for (auto& [K, Cell] : FCells) {
    // The key has the column in its upper 32 bits and the row in its lower 32.
    int C = static_cast<int>(K >> 32);
    int R = static_cast<int>(K & 0xFFFFFFFFu);
    Remap(C, R);
    Moved.emplace(Key(C, R), std::move(Cell));
  }
  FCells.swap(Moved);
}

// Moving column 1 to 3 turns index 1 into 3, 2 into 1 and 3 into 2. The cells are rekeyed before
// the base call, so anything it sets off already reads the new order.
void TStringGrid::ColumnMoved(int FromIndex, int ToIndex) {
  Renumber([&](int& C, int&) { MoveIndex(C, FromIndex, ToIndex); });
  TDrawGrid::ColumnMoved(FromIndex, ToIndex);
}

// The same for rows, with the columns untouched: moving row 4 to 1 turns 4 into 1 and shifts 1, 2
// and 3 to 2, 3 and 4.
void TStringGrid::RowMoved(int FromIndex, int ToIndex) {
  Renumber([&](int&, int& R) { MoveIndex(R, FromIndex, ToIndex); });
  TDrawGrid::RowMoved(FromIndex, ToIndex);
}

// Runs when the counts are already the new ones. Growing needs no work, as a missing entry reads
// as blank; shrinking erases the cells cut off, so they come back blank if the grid grows again.
void TStringGrid::SizeChanged(int OldColCount, int OldRowCount) {
  if (ColCount() < OldColCount || RowCount() < OldRowCount) {
    const std::uint32_t Cols = static_cast<std::uint32_t>(ColCount());
    const std::uint32_t Rows = static_cast<std::uint32_t>(RowCount());
    std::erase_if(FCells, [Cols, Rows](const auto& Entry) {
      // With 3 columns, a cell in column 2 stays and one in column 3 goes; either half out of
      // range is enough.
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
      // In a cell 24 high with its top at 40, a text 13 high starts at 40 + 11 / 2 = 45.
      const int Y = ARect.Top + (ARect.Height() - Cv->TextHeight(Cell->Text)) / 2;
      Cv->TextRect(ARect, ARect.Left + 2, Y, Cell->Text);
    }
  }
  // Called last and also without default drawing, so whatever it draws lies over the text.
  TDrawGrid::DrawCell(ACol, ARow, ARect, AState);
}

// The handler gets the cell's text and may change what is handed to the editor; the stored cell is
// not touched.
AnsiString TStringGrid::GetEditText(int ACol, int ARow) {
  AnsiString Value = Cells(ACol, ARow);
  OnGetEditText(this, ACol, ARow, Value);
  return Value;
}

// Stores the text first, so the cell is up to date when the base call runs.
void TStringGrid::SetEditText(int ACol, int ARow, const AnsiString& Value) {
  SetCells(ACol, ARow, Value);
  TDrawGrid::SetEditText(ACol, ARow, Value);
}
