/*
 * Builds a page that tries out a check box with a wrapping caption: one sample on tiles, one on
 * the plain face, and owner controls that write to the first. Events of both samples go to the
 * page's log. Changes also flow back: a click updates the Checked flag, and a font change updates
 * the ParentFont box. Those two boxes are made after the handlers that use them, so the handlers
 * reach them through shared pointers that are filled in later.
 */
#include "gallery/CheckBoxExPage.h"

#include <functional>
#include <memory>
#include <vector>

#include "controls/CheckBoxEx.h"
#include "controls/TexturedPanel.h"
#include "gallery/PageKit.h"
#include "gallery/Pictures.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Graphics.h"

namespace gallery {

namespace {

const char* YesNo(bool Value) { return Value ? "true" : "false"; }

// The handlers outlive this call, so they hold the log's pointer and their own copy of Name.
void LogEvents(TCheckBoxEx* Box, TEventLog* Log, const AnsiString& Name) {
  Box->OnEnter = [Log, Name](TObject*) { Log->Add(Name + ": OnEnter"); };
  Box->OnExit = [Log, Name](TObject*) { Log->Add(Name + ": OnExit"); };
}

}  // namespace

// The handlers set here run long after the function has returned. They therefore capture pointers
// and shared state by value, and never Page or another local by reference.
void AddCheckBoxExPage(TWinControl* Sheet) {
  TGalleryPage Page(Sheet, "TCheckBoxEx",
                    "A check box whose caption is a separate label: it wraps, and can let the "
                    "parent's face show through. The column sets the box on the tiles.");
  TWinControl* Sample = Page.Sample();
  TEventLog* Log = Page.Log();

  // The program's tile behind the first box, so that Transparent shows.
  auto* Face = new TTexturedPanel(Sheet);
  Face->SetParent(Sample);
  // The face ends at 16 + 150 = 166, which leaves 16 pixels above the second box at 182.
  Face->SetBounds(16, 16, 320, 150);
  TBitmap Tile;
  LoadProgramTile(Tile);
  // SetBitmap copies the picture, so the local Tile is not needed after this.
  Face->SetBitmap(&Tile);

  auto* Box = new TCheckBoxEx(Sheet);
  Box->SetParent(Face);
  // These bounds count from the corner of Face, not of the sample area.
  Box->SetBounds(16, 16, 200, 45);
  Box->SetCaption("&Keep the words that begin with a capital letter as they are");
  Box->SetTransparent(true);
  Box->SetHint("The check box's hint");

  // A second, opaque one on the plain face, for Tab and for comparison.
  auto* Second = new TCheckBoxEx(Sheet);
  Second->SetParent(Sample);
  Second->SetBounds(16, 182, 320, 17);
  Second->SetCaption("A second check box with label, opaque, on the plain face");

  // The Checked field follows the box as the user clicks it.
  auto CheckedBox = std::make_shared<TCheckBox*>(nullptr);
  Box->OnClick = [Log, Box, CheckedBox](TObject* Sender) {
    // Sender is compared with the control itself, so the log tells whether the event names the
    // whole control or some other object.
    Log->Add(Format("OnClick: Checked = %s, Sender %s", YesNo(Box->Checked()),
                    Sender == Box ? "is the control" : "is another object"));
    // The pointer is null until the flags below are made. The flag is set only when it differs,
    // because its own handler calls SetChecked on Box and the two would otherwise keep answering
    // each other.
    if (*CheckedBox && (*CheckedBox)->Checked() != Box->Checked())
      (*CheckedBox)->SetChecked(Box->Checked());
  };
  Second->OnClick = [Log, Second](TObject*) {
    Log->Add(Format("Second: OnClick: Checked = %s", YesNo(Second->Checked())));
  };
  LogEvents(Box, Log, "First");
  LogEvents(Second, Log, "Second");

  Page.AddEdit("Caption", Box->Caption(), [Box](const AnsiString& Text) { Box->SetCaption(Text); });
  // Flags[0] is taken below as the Checked box, so that entry must stay first in this list.
  const std::vector<TCheckBox*> Flags =
      Page.AddFlags({{"Checked", false, [Box](bool On) { Box->SetChecked(On); }},
                     {"Enabled", true, [Box](bool On) { Box->SetEnabled(On); }},
                     {"TabStop", true, [Box](bool On) { Box->SetTabStop(On); }},
                     {"Transparent", true, [Box](bool On) { Box->SetTransparent(On); }},
                     {"Visible", true, [Box](bool On) { Box->SetVisible(On); }},
                     {"ShowHint", false, [Box](bool On) { Box->SetShowHint(On); }}});
  *CheckedBox = Flags[0];

  // Setting the font ends following the parent's: the check box shows it.
  auto ParentFontBox = std::make_shared<TCheckBox*>(nullptr);
  // Reads ParentFont back from the control instead of assuming the result. The null test covers a
  // call before the ParentFont box exists.
  auto Followed = [Box, ParentFontBox] {
    if (*ParentFontBox) (*ParentFontBox)->SetChecked(Box->ParentFont());
  };
  Page.AddNumber("Font.Size", 6, 36, Box->Font()->Size(), [Box, Followed](int Size) {
    // The font is changed first and ParentFont read afterwards; in the other order the box would
    // show the state before the change.
    Box->Font()->SetSize(Size);
    Followed();
  });
  Page.AddColourChoice("Font.Color", {clWindowText, clNavy, clMaroon, clWhite},
                       [Box, Followed](TColor Colour) {
                         Box->Font()->SetColor(Colour);
                         Followed();
                       });
  Page.AddChoice("Font.Style", {"[]", "[fsBold]", "[fsItalic]", "[fsUnderline]"},
                 [Box, Followed](int Index) {
                   // The entries stand in the order of the choice's captions, as Index picks from
                   // both: index 2 is "[fsItalic]" and {fsItalic}.
                   const TFontStyles Styles[] = {{}, {fsBold}, {fsItalic}, {fsUnderline}};
                   Box->Font()->SetStyle(Styles[Index]);
                   Followed();
                 });
  *ParentFontBox = Page.AddCheckBox("ParentFont", true, [Box](bool On) { Box->SetParentFont(On); });
  Page.AddEdit("Hint", Box->Hint(), [Box](const AnsiString& Text) { Box->SetHint(Text); });
  Page.AddChoice("Align", {"alNone", "alTop", "alClient"}, [Box](int Index) {
    // Same order as the captions above; a new alignment has to be added to both lists at the same
    // place.
    const TAlign Aligns[] = {alNone, alTop, alClient};
    Box->SetAlign(Aligns[Index]);
  });
  Page.AddBounds(Box);
  Page.AddButton("SetFocus()", [Box, Log] {
    Box->SetFocus();
    // Enabled is logged along with the call because focusing a disabled control does nothing, and
    // the log then shows which case it was.
    Log->Add(Format("SetFocus() returned; Enabled = %s", YesNo(Box->Enabled())));
  });
  Page.AddNote(
      "The focus goes on to the box, whose caption gets a dotted frame while Transparent is on. "
      "Focusing the disabled control by program does nothing.",
      3);
}

}  // namespace gallery
