/*
 * Shows one scroll bar that the column sets, next to four fixed bars that pair both kinds with
 * both button types. AddBar makes the fixed ones, and LogScrolls connects all five to the same
 * log, where a prefix tells them apart. Positions are fixed numbers, chosen so that the column's
 * bar has room below it when it is turned vertical.
 */
#include "gallery/NewScrollBarPage.h"

#include "controls/NewScrollBar.h"
#include "gallery/PageKit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/WinApi.h"

namespace gallery {

namespace {

// Names is indexed by the code itself, so its order must stay that of TScrollCode. The range test
// keeps a value outside the enumeration from reading past the table; it gives "?".
const char* ScrollCodeName(TScrollCode Code) {
  static const char* const Names[] = {"scLineUp",   "scLineDown", "scPageUp",
                                      "scPageDown", "scPosition", "scTrack",
                                      "scTop",      "scBottom",   "scEndScroll"};
  return Code >= scLineUp && Code <= scEndScroll ? Names[Code] : "?";
}

TLabel* AddCaption(TWinControl* Parent, int Left, int Top, const AnsiString& Text) {
  auto* Label = new TLabel(Parent);
  Label->SetParent(Parent);
  Label->SetLeft(Left);
  Label->SetTop(Top);
  Label->SetCaption(Text);
  return Label;
}

// Length runs along the bar, whichever its kind. Parent both owns and holds the new bar, so the
// caller need not free it.
TNewScrollBar* AddBar(TWinControl* Parent, TScrollBarKind Kind, TButtonType Buttons, int Left,
                      int Top, int Length) {
  auto* Bar = new TNewScrollBar(Parent);
  Bar->SetParent(Parent);
  Bar->SetKind(Kind);
  Bar->SetButtonType(Buttons);
  // The thickness comes from the system: the height of a horizontal scroll bar or the width of a
  // vertical one.
  if (Kind == sbHorizontal)
    Bar->SetBounds(Left, Top, Length, GetSystemMetrics(SM_CYHSCROLL));
  else
    Bar->SetBounds(Left, Top, GetSystemMetrics(SM_CXVSCROLL), Length);
  // Range is well above Page, which leaves 80 of the 100 units to scroll through.
  Bar->SetRange(100);
  Bar->SetPage(20);
  // Tab reaches it, and the arrow keys then step it.
  Bar->SetTabStop(true);
  return Bar;
}

// Name is captured by value, since the handler outlives the caller's string. Pos comes by
// reference but is only read, so logging does not alter the scroll.
void LogScrolls(TNewScrollBar* Bar, TEventLog* Log, const AnsiString& Name) {
  Bar->OnScroll = [Log, Name](TObject*, TScrollCode Code, int& Pos) {
    Log->Add(Format("%sOnScroll(%s, %d)", Name.c_str(), ScrollCodeName(Code), Pos));
  };
}

}  // namespace

void AddNewScrollBarPage(TWinControl* Sheet) {
  TGalleryPage Page(Sheet, "TNewScrollBar",
                    "A scroll bar that draws itself: press and hold an arrow or the track, drag "
                    "the thumb. The column sets the top bar.");
  TWinControl* Sample = Page.Sample();
  TEventLog* Log = Page.Log();

  // The bar the column sets, and room below it for the bar made vertical; the others to its
  // right.
  AddCaption(Sample, 16, 12, "The bar the column sets:");
  auto* Bar = new TNewScrollBar(Sheet);
  Bar->SetParent(Sample);
  // Passing the bar's own Height back keeps its default thickness; only the place and the length
  // are set.
  Bar->SetBounds(16, 32, 200, Bar->Height());
  Bar->SetRange(1000);
  Bar->SetPage(100);
  Bar->SetHint("The scroll bar's hint");
  Bar->SetTabStop(true);

  AddCaption(Sample, 60, 84, "Both kinds and both button types:");
  AddCaption(Sample, 60, 106, "sbHorizontal, btTogether");
  LogScrolls(AddBar(Sample, sbHorizontal, btTogether, 60, 124, 180), Log,
             "Horizontal, btTogether: ");
  AddCaption(Sample, 60, 156, "sbHorizontal, btSeparate");
  LogScrolls(AddBar(Sample, sbHorizontal, btSeparate, 60, 174, 180), Log,
             "Horizontal, btSeparate: ");
  AddCaption(Sample, 270, 106, "sbVertical:");
  AddCaption(Sample, 270, 124, "btTogether");
  LogScrolls(AddBar(Sample, sbVertical, btTogether, 290, 142, 200), Log, "Vertical, btTogether: ");
  AddCaption(Sample, 350, 124, "btSeparate");
  LogScrolls(AddBar(Sample, sbVertical, btSeparate, 370, 142, 200), Log, "Vertical, btSeparate: ");

  // With an empty name the lines carry no prefix, which marks them as coming from the column's
  // bar.
  LogScrolls(Bar, Log, "");

  // All four arguments are read before SetBounds runs, so no temporary is needed: 200 x 16 becomes
  // 16 x 200, with the top left corner in place.
  Page.AddButton("Swap Width and Height",
                 [Bar] { Bar->SetBounds(Bar->Left(), Bar->Top(), Bar->Height(), Bar->Width()); });
  Page.AddButton("AutoSize: the system's thickness", [Bar] { Bar->AutoSize(); });
  Page.AddNote(
      "Kind keeps Width and Height: swap them after a change. With AutoHide on, the bar hides "
      "while Range <= Page.");
  Page.Inspect(Bar);
}

}  // namespace gallery
