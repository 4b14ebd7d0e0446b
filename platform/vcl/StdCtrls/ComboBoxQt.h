#pragma once
// The combo box's parts that its sources share, for the platform's own sources only: its list of
// items, and its side of its window.

#include <QPainter>
#include <QRect>
#include <QString>

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/classes/Lists.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/StdCtrls.h"

namespace platform_detail {

// The list of a combo box. The items live here; every change is passed to the combo box, which
// keeps its selection on the same item and shows the change in its window (all at once at the
// end of a BeginUpdate/EndUpdate bracket).
class TComboBoxStrings final : public TStrings {
 public:
  explicit TComboBoxStrings(TCustomComboBox* ACombo) : FCombo(ACombo) {}

  int Add(const AnsiString& S) override { return AddObject(S, nullptr); }

  int AddObject(const AnsiString& S, TObject* Object) override {
    const int Index = FCombo->FSorted ? SortedPlace(S) : Count();
    InsertItem(Index, S, Object);
    return Index;
  }

  // At Index even in a sorted list, as the list box of the window system does.
  void Insert(int Index, const AnsiString& S) override {
    if (Index < 0 || Index > Count()) IndexError(Index);
    InsertItem(Index, S, nullptr);
  }

  void Delete(int Index) override {
    CheckIndex(Index);
    FItems.erase(FItems.begin() + Index);
    FCombo->ItemDeleted(Index);
  }

  void Clear() override {
    FItems.clear();
    FCombo->ItemsCleared();
  }

  // Puts the items in order, equal ones keeping theirs; gives the new place of the item that
  // was at Index (or -1).
  int Sort(int Index) {
    std::vector<size_t> Order(FItems.size());
    for (size_t I = 0; I < Order.size(); ++I) Order[I] = I;
    std::stable_sort(Order.begin(), Order.end(), [this](size_t A, size_t B) {
      return AnsiCompareText(FItems[A].Text, FItems[B].Text) < 0;
    });
    std::vector<TItem> Sorted;
    Sorted.reserve(FItems.size());
    int NewIndex = -1;
    for (size_t I = 0; I < Order.size(); ++I) {
      if (static_cast<int>(Order[I]) == Index) NewIndex = static_cast<int>(I);
      Sorted.push_back(std::move(FItems[Order[I]]));
    }
    FItems = std::move(Sorted);
    return NewIndex;
  }

  // Whether the window still has to be shown changes made inside BeginUpdate/EndUpdate.
  bool WindowStale = false;

 protected:
  AnsiString Get(int Index) const override {
    CheckIndex(Index);
    return FItems[static_cast<size_t>(Index)].Text;
  }

  int GetCount() const override { return static_cast<int>(FItems.size()); }

  void Put(int Index, const AnsiString& S) override {
    CheckIndex(Index);
    FItems[static_cast<size_t>(Index)].Text = S;
    FCombo->ItemChanged(Index);
  }

  TObject* GetObject(int Index) const override {
    CheckIndex(Index);
    return FItems[static_cast<size_t>(Index)].Object;
  }

  void PutObject(int Index, TObject* Object) override {
    CheckIndex(Index);
    FItems[static_cast<size_t>(Index)].Object = Object;
  }

  void SetUpdateState(bool Updating) override {
    if (!Updating && WindowStale) FCombo->ItemsReordered(FCombo->FItemIndex);
  }

 private:
  struct TItem {
    AnsiString Text;
    TObject* Object = nullptr;
  };

  void CheckIndex(int Index) const {
    if (Index < 0 || Index >= Count()) IndexError(Index);
  }

  // After the items that come before S or are equal to it.
  int SortedPlace(const AnsiString& S) const {
    auto It = std::upper_bound(
        FItems.begin(), FItems.end(), S,
        [](const AnsiString& A, const TItem& B) { return AnsiCompareText(A, B.Text) < 0; });
    return static_cast<int>(It - FItems.begin());
  }

  void InsertItem(int Index, const AnsiString& S, TObject* Object) {
    FItems.insert(FItems.begin() + Index, TItem{S, Object});
    FCombo->ItemInserted(Index);
  }

  TCustomComboBox* FCombo;
  std::vector<TItem> FItems;
};

// The combo box's side of its window: what the user does reaches the control here, and what the
// control holds is shown here.
struct TComboBoxWindow {
  static void UserSelected(TCustomComboBox* Combo, int Index);
  static void UserEdited(TCustomComboBox* Combo, const QString& Text);
  static void DropDown(TCustomComboBox* Combo) { Combo->DropDown(); }
  static void CloseUp(TCustomComboBox* Combo) { Combo->CloseUp(); }
  // The face of a list without a field: the selected item's text on the box's colour.
  static void DrawFace(TCustomComboBox* Combo, QPainter* Painter, const QRect& Rect, bool Focused);
  static void DrawItem(TCustomComboBox* Combo, QPainter* Painter, int Index, const QRect& Rect,
                       TOwnerDrawState State);
  static int ItemHeight(TCustomComboBox* Combo, int Index);

  // The whole list and the selection, one item, or the selection and the text.
  static void ShowItems(TCustomComboBox* Combo);
  static void ShowInserted(TCustomComboBox* Combo, int Index);
  static void ShowDeleted(TCustomComboBox* Combo, int Index);
  static void ShowChanged(TCustomComboBox* Combo, int Index);
  static void ShowSelection(TCustomComboBox* Combo);
  // Whether a change of the list is to be shown now (else once the update bracket ends).
  static bool ShowNow(TCustomComboBox* Combo);
};

}  // namespace platform_detail
