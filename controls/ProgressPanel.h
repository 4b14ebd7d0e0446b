// TProgressPanel: a panel that shows a stack of progress rows, one under the other. Each row
// is a text label on the left saying what is in progress, a progress bar in the middle and a
// number label on the right, whose text the owner writes (a percentage, a count).
//
//   auto* Progress = new TProgressPanel(Form);
//   Progress->SetParent(Form);
//   Progress->SetBounds(8, 8, 300, 120);
//   const int Row = Progress->AddBar("Reading:");
//   Progress->GetBar(Row)->SetPosition(40);
//   Progress->GetNumber(Row)->SetCaption("40%");
//   Progress->SetItemIndex(Row);  // its text label turns bold, in SelectColour
//
// The panel places the rows from its spacing properties: row i's bar lies at
// VertMargin + i * (BarHeight + VertGap), between the text label (LabelWidth wide, HorzMargin
// from the left edge, HorzGap before the bar) and the number label (NumberWidth wide, ending
// HorzMargin before the right edge). Every row has the same geometry; the bars take the width
// that is left. Rows that do not fit are cut off by the panel's edge: the panel never changes
// its own size.
//
// The rows are laid out by DoLayout, which AddBar and every property writer call. The panel
// does not lay itself out when it is resized or its font changes: an owner that resizes it
// calls DoLayout. Rows are never removed, and their controls belong to the panel, which
// destroys them with itself; an owner sets their texts and positions but does not free them.
//
// In a designer the panel shows two sample rows ("Label 1:" at 50%, "Label 2:" at 100%). They
// are the panel's own and are not stored with the form; at run time the panel starts empty.
#pragma once

#include <memory>

#include "platform/classes/Classes.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/System.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/win/Windows.h"

class TProgressPanel : public TCustomPanel {
 public:
  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override { return StaticClass(); }

  // A panel without bars, owned by AOwner; one being designed shows two sample bars.
  explicit TProgressPanel(TComponent* AOwner);
  ~TProgressPanel() override;

  // Adds a row whose text label shows Text, lays the rows out and gives the new row's index.
  // The highlighted row stays as it was.
  int AddBar(const AnsiString& Text);
  // A row's number label, text label and bar. An index below 0 or not below the row count
  // raises EListError "List index out of bounds (%d)".
  TLabel* GetNumber(int Index) const;
  TLabel* GetLabel(int Index) const;
  TProgressBar* GetBar(int Index) const;

  // Places every row from the spacing properties and the panel's width, highlights the row
  // ItemIndex names and repaints the rows' labels and bars at once.
  void DoLayout();

  // The spacing, in pixels. Each writer stores the value as given (negative values too) and
  // lays the rows out, also when the value is unchanged.
  //
  // The height of every bar. Default: 16.
  int BarHeight() const { return FBarHeight; }
  void SetBarHeight(int Value);
  // The space left of the text labels and right of the number labels. Default: 0.
  int HorzMargin() const { return FHorzMargin; }
  void SetHorzMargin(int Value);
  // The top of the first bar. Default: 0.
  int VertMargin() const { return FVertMargin; }
  void SetVertMargin(int Value);
  // The space between a text label and its bar. Default: 0.
  int HorzGap() const { return FHorzGap; }
  void SetHorzGap(int Value);
  // The space between one bar and the next. Default: 8.
  int VertGap() const { return FVertGap; }
  void SetVertGap(int Value);
  // The width of every number label. Default: 32.
  int NumberWidth() const { return FNumberWidth; }
  void SetNumberWidth(int Value);
  // The width of every text label. Default: 64.
  int LabelWidth() const { return FLabelWidth; }
  void SetLabelWidth(int Value);

  // The highlighted row, -1 for none. A value below 0 gives -1 and a value past the last row
  // gives the last row (-1 when there are none); setting the value it has already does
  // nothing. A stored value is read while the panel has no rows, so it reads as -1.
  // Default: -1.
  int ItemIndex() const { return FItemIndex; }
  void SetItemIndex(int Value);
  // The text colour of the highlighted row's text label, which is also bold; the other rows'
  // text labels are regular in clWindowText. Lays the rows out, also when unchanged.
  // Default: clWindowText.
  TColor SelectColour() const { return FSelectColour; }
  void SetSelectColour(TColor Value);

 private:
  void LayOutRow(int Index);

  // The published defaults, which a new panel has.
  static constexpr int DefaultBarHeight = 16;
  static constexpr int DefaultHorzMargin = 0;
  static constexpr int DefaultVertMargin = 0;
  static constexpr int DefaultHorzGap = 0;
  static constexpr int DefaultVertGap = 8;
  static constexpr int DefaultNumberWidth = 32;
  static constexpr int DefaultLabelWidth = 64;
  static constexpr int DefaultItemIndex = -1;
  static constexpr TColor DefaultSelectColour = clWindowText;

  int FBarHeight = DefaultBarHeight;
  int FHorzMargin = DefaultHorzMargin;
  int FVertMargin = DefaultVertMargin;
  int FHorzGap = DefaultHorzGap;
  int FVertGap = DefaultVertGap;
  int FNumberWidth = DefaultNumberWidth;
  int FLabelWidth = DefaultLabelWidth;
  int FItemIndex = DefaultItemIndex;
  TColor FSelectColour = DefaultSelectColour;
  // The rows' controls, entry i of each list being row i; the lists always have one length.
  // They own only themselves: the panel owns the controls.
  std::unique_ptr<TList> FNumberList;
  std::unique_ptr<TList> FLabelList;
  std::unique_ptr<TList> FBarList;
};

namespace Progresspanel {
// Puts TProgressPanel on the designer's palette page "Additional".
void Register();
}  // namespace Progresspanel
