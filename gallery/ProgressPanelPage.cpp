/*
 * Shows a progress panel with four starting rows, a timer that moves its bars, and buttons that
 * add a row, lay out again and ask for a row that does not exist. The number of rows lives in a
 * shared TRows: the AddBar button updates it, and the timer and the GetBar button read it when
 * they fire. Handlers hold the shared state by value and plain pointers to controls that the sheet
 * owns, so they outlast the local page object.
 */
#include "gallery/ProgressPanelPage.h"

#include <memory>

#include "controls/ProgressPanel.h"
#include "gallery/PageKit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Graphics.h"

namespace gallery {

namespace {

// What the page's owner controls share: the panel's rows, as the owner counts them.
struct TRows {
  // One more than the last index that AddBar returned; valid rows run from 0 to Count - 1.
  int Count = 0;
};

// Writes the bar's plain position with a percent sign, which is a true percentage as long as the
// bar runs from 0 to 100. It has to be called after each change of position, since nothing here
// ties the number to the bar.
void ShowPercent(TProgressPanel* Panel, int Row) {
  Panel->GetNumber(Row)->SetCaption(IntToStr(Panel->GetBar(Row)->Position()) + "%");
}

// Each row moves on by a step of its own and starts again once it is full.
void Advance(TProgressPanel* Panel, int Rows, TEventLog* Log) {
  for (int Row = 0; Row < Rows; ++Row) {
    TProgressBar* Bar = Panel->GetBar(Row);
    // A full bar stays full for one tick and goes back to its minimum on the next. That also keeps
    // the log to one line for each filling: with a maximum of 100, row 3 goes from 90 to 94 and
    // 98, reports on the third tick, and restarts on the fourth.
    if (Bar->Position() >= Bar->Max()) {
      Bar->SetPosition(Bar->Min());
    } else {
      Bar->SetPosition(Bar->Position() + Row + 1);
      if (Bar->Position() >= Bar->Max())
        Log->Add(Format("Row %d (%s) is done", Row, Panel->GetLabel(Row)->Caption().c_str()));
    }
    ShowPercent(Panel, Row);
  }
}

// A panel made on a designer's form: it brings the two sample rows of a designer.
void AddDesignerSample(TWinControl* Sheet, TWinControl* Parent) {
  auto* Caption = new TLabel(Sheet);
  Caption->SetParent(Parent);
  Caption->SetBounds(16, 212, 400, 17);
  Caption->SetCaption("The same panel made in a designer, with its sample rows:");
  auto* Designer = new TComponent(Sheet);
  // The owner enters the design state before the panel is made, so that the panel's constructor
  // already meets it. The sheet owns this component and the component owns the panel, so both go
  // with the sheet.
  Designer->SetDesigning(true);
  auto* Designed = new TProgressPanel(Designer);
  Designed->SetParent(Parent);
  Designed->SetCaption("");
  Designed->SetBounds(16, 232, 300, 48);
  Designed->SetVertMargin(4);
}

}  // namespace

void AddProgressPanelPage(TWinControl* Sheet) {
  TGalleryPage Page(Sheet, "TProgressPanel",
                    "Rows of a text label, a bar and a number, placed from the spacing properties; "
                    "the highlighted row is bold. The panel does not follow its own size.");
  auto* Panel = new TProgressPanel(Sheet);
  Panel->SetParent(Page.Sample());
  Panel->SetCaption("");
  Panel->SetBounds(16, 16, 400, 184);
  Panel->SetHorzMargin(8);
  Panel->SetVertMargin(8);
  Panel->SetHorzGap(8);
  Panel->SetNumberWidth(40);
  Panel->SetLabelWidth(72);
  auto Rows = std::make_shared<TRows>();
  // Indexed by the row that AddBar returns, so the panel must start empty and the list needs one
  // entry for each text below.
  const int Starts[] = {0, 30, 60, 90};
  for (const char* Text : {"Reading:", "Scanning:", "Sorting:", "Writing:"}) {
    const int Row = Panel->AddBar(Text);
    Panel->GetBar(Row)->SetPosition(Starts[Row]);
    ShowPercent(Panel, Row);
    Rows->Count = Row + 1;
  }
  Panel->SetSelectColour(clRed);
  Panel->SetItemIndex(1);
  AddDesignerSample(Sheet, Page.Sample());

  TEventLog* Log = Page.Log();
  Panel->OnClick = [Log](TObject*) { Log->Add("OnClick"); };
  auto* Timer = new TTimer(Sheet);
  Timer->SetEnabled(false);
  Timer->SetInterval(100);
  Timer->OnTimer = [Panel, Rows, Log](TObject*) { Advance(Panel, Rows->Count, Log); };

  // The handler changes the caption of its own button, but AddButton returns that button only
  // after the handler has been handed over. The shared slot is empty at first and is filled by the
  // assignment.
  auto TimerButton = std::make_shared<TButton*>(nullptr);
  *TimerButton = Page.AddButton("Start the timer", [Timer, TimerButton, Log] {
    Timer->SetEnabled(!Timer->Enabled());
    (*TimerButton)->SetCaption(Timer->Enabled() ? "Stop the timer" : "Start the timer");
    Log->Add(Timer->Enabled() ? "Timer started" : "Timer stopped");
  });

  // The edit writes this string and the AddBar button reads it, so both share one copy.
  auto NewText = std::make_shared<AnsiString>("Checking:");
  Page.AddEdit("New row's text", *NewText, [NewText](const AnsiString& Text) { *NewText = Text; });
  Page.AddButton("AddBar", [Panel, Rows, NewText, Log] {
    const int Row = Panel->AddBar(*NewText);
    // The timer reads the count at each tick, so a row added while it runs starts moving too.
    Rows->Count = Row + 1;
    ShowPercent(Panel, Row);
    Log->Add(Format("AddBar(\"%s\") gave row %d; ItemIndex is still %d", NewText->c_str(), Row,
                    Panel->ItemIndex()));
  });
  Page.AddButton("DoLayout", [Panel, Log] {
    Panel->DoLayout();
    Log->Add(Format("DoLayout at width %d", Panel->Width()));
  });
  Page.AddButton("GetBar(row count)", [Panel, Rows, Log] {
    try {
      // The count is one past the last row: with four rows this asks for row 4, to show how the
      // panel answers a bad index.
      Panel->GetBar(Rows->Count);
      Log->Add("GetBar gave a bar");
    } catch (const EListError& E) {
      Log->Add(Format("GetBar(%d) raised EListError: %s", Rows->Count, E.Message().c_str()));
    }
  });

  // Set after the panel has got its first bounds, so the log tells of later changes of size and
  // not of the setup.
  Panel->OnResize = [Panel, Log](TObject*) {
    Log->Add(Format("OnResize to %d x %d: the rows stay until DoLayout", Panel->Width(),
                    Panel->Height()));
  };
  Page.AddNote(
      "Sizes and fonts apply to the rows at the next layout: every setter and AddBar lay out, "
      "resizing does not. A text label that has been highlighted no longer follows the panel's "
      "font.",
      3);
  Page.Inspect(Panel);
}

}  // namespace gallery
