/*
 * Builds a gallery page with two check boxes, one transparent on a tiled panel and one opaque on
 * the sample area, and writes their events to the page's log. The controls are created with Sheet
 * as owner, while their parents decide where they appear. The handlers outlive the function, so
 * they capture the control and log pointers by value and nothing of the local page object.
 */
#include "gallery/CheckBoxExPage.h"

#include "controls/CheckBoxEx.h"
#include "controls/TexturedPanel.h"
#include "gallery/PageKit.h"
#include "gallery/Pictures.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Graphics.h"

namespace gallery {

namespace {

const char* YesNo(bool Value) { return Value ? "true" : "false"; }

// Name is captured by value and prefixes each entry, which tells the two boxes apart in the shared
// log.
void LogEvents(TCheckBoxEx* Box, TEventLog* Log, const AnsiString& Name) {
  Box->OnEnter = [Log, Name](TObject*) { Log->Add(Name + ": OnEnter"); };
  Box->OnExit = [Log, Name](TObject*) { Log->Add(Name + ": OnExit"); };
}

}  // namespace

void AddCheckBoxExPage(TWinControl* Sheet) {
  TGalleryPage Page(Sheet, "TCheckBoxEx",
                    "A check box whose caption is a separate label: it wraps, and can let the "
                    "parent's face show through. The column sets the box on the tiles.");
  TWinControl* Sample = Page.Sample();
  TEventLog* Log = Page.Log();

  // The program's tile behind the first box, so that Transparent shows.
  auto* Face = new TTexturedPanel(Sheet);
  Face->SetParent(Sample);
  Face->SetBounds(16, 16, 320, 150);
  TBitmap Tile;
  LoadProgramTile(Tile);
  // The panel copies the picture, so the local Tile may go out of scope when this function
  // returns.
  Face->SetBitmap(&Tile);

  auto* Box = new TCheckBoxEx(Sheet);
  Box->SetParent(Face);
  // Relative to Face, not to the sample area: the box starts at 16 + 16 = 32 there.
  Box->SetBounds(16, 16, 200, 45);
  Box->SetCaption("&Keep the words that begin with a capital letter as they are");
  Box->SetTransparent(true);
  Box->SetHint("The check box's hint");

  // A second, opaque one on the plain face, for Tab and for comparison.
  auto* Second = new TCheckBoxEx(Sheet);
  Second->SetParent(Sample);
  // Face ends at 16 + 150 = 166, so a top of 182 leaves a 16-pixel gap below it.
  Second->SetBounds(16, 182, 320, 17);
  Second->SetCaption("A second check box with label, opaque, on the plain face");

  Box->OnClick = [Log, Box](TObject* Sender) {
    // The Sender test shows whether the event names the check box itself or some other object.
    Log->Add(Format("OnClick: Checked = %s, Sender %s", YesNo(Box->Checked()),
                    Sender == Box ? "is the control" : "is another object"));
  };
  Second->OnClick = [Log, Second](TObject*) {
    Log->Add(Format("Second: OnClick: Checked = %s", YesNo(Second->Checked())));
  };
  LogEvents(Box, Log, "First");
  LogEvents(Second, Log, "Second");

  Page.AddButton("SetFocus()", [Box, Log] {
    Box->SetFocus();
    // Logged after the call, so entries made during SetFocus come before this one.
    Log->Add(Format("SetFocus() returned; Enabled = %s", YesNo(Box->Enabled())));
  });
  Page.AddNote(
      "The focus goes on to the box, whose caption gets a dotted frame while Transparent is on. "
      "Focusing the disabled control by program does nothing.",
      3);
  Page.Inspect(Box);
}

}  // namespace gallery
