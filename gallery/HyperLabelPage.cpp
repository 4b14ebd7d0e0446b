/*
 * Builds the page of a hyperlink label that lies on a tiled panel. The owner controls set the
 * label's properties through handlers that hold its pointer, and the label's own events are only
 * written to the log; no handler here opens the address. Font and colour changes also correct two
 * check boxes, which are made last and reach the earlier handlers through shared cells. The page
 * is therefore built in a fixed order: face, label, event handlers, property controls, check
 * boxes.
 */
#include "gallery/HyperLabelPage.h"

#include <functional>
#include <memory>
#include <vector>

#include "controls/HyperLbl.h"
#include "controls/TexturedPanel.h"
#include "gallery/PageKit.h"
#include "gallery/Pictures.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Graphics.h"

namespace gallery {

void AddHyperLabelPage(TWinControl* Sheet) {
  TGalleryPage Page(Sheet, "THyperLabel",
                    "A web link: hover and press it to see its colours; releasing a button over "
                    "it opens the address in the desktop's browser.");
  // A tiled face behind the link, so that Transparent shows.
  auto* Face = new TTexturedPanel(Sheet);
  Face->SetParent(Page.Sample());
  Face->SetAlign(alClient);
  // A local of this function: the bitmap object is gone once the page is built, and it has to be
  // loaded before the panel is given it.
  TBitmap Tile;
  LoadProgramTile(Tile);
  Face->SetBitmap(&Tile);

  auto* Link = new THyperLabel(Sheet);
  // The face is the parent, not the sample area, so the tiles lie directly behind the label and
  // alClient fills the face.
  Link->SetParent(Face);
  Link->SetLeft(24);
  Link->SetTop(24);
  // The ampersand marks the e as the accelerator: it is underlined while ShowAccelChar is on, and
  // the ampersand itself shows when that is off.
  Link->SetCaption("Open the &example page");
  Link->SetURL("https://example.org/");
  Link->SetTransparent(true);
  Link->SetHint("The link's hint");

  // Setting the font or the colour ends following the parent's: the check boxes show it.
  auto ParentFontBox = std::make_shared<TCheckBox*>(nullptr);
  // Both cells start null and get their check boxes after AddFlags at the end. Sharing the cell,
  // not the pointer in it, is what lets handlers made before then find the box.
  auto ParentColorBox = std::make_shared<TCheckBox*>(nullptr);
  auto Followed = [](const std::shared_ptr<TCheckBox*>& Box, bool Value) {
    // Skips the update while the box does not exist yet.
    if (*Box) (*Box)->SetChecked(Value);
  };

  TEventLog* Log = Page.Log();
  Link->OnClick = [Log](TObject*) { Log->Add("OnClick"); };
  Link->OnDblClick = [Log](TObject*) { Log->Add("OnDblClick"); };
  Link->OnMouseDown = [Log](TObject*, TMouseButton, TShiftState, int X, int Y) {
    Log->Add(Format("OnMouseDown at %d, %d", X, Y));
  };
  Link->OnMouseUp = [Log, Link](TObject*, TMouseButton, TShiftState, int X, int Y) {
    // The button may come up away from the link after a drag, so the line gives the point and
    // leaves open whether the address opens. The URL is read at the event and follows the URL
    // edit.
    Log->Add(
        Format("OnMouseUp at %d, %d (opens %s when over the link)", X, Y, Link->URL().c_str()));
  };

  Page.AddEdit("Caption", Link->Caption(),
               [Link](const AnsiString& Text) { Link->SetCaption(Text); });
  Page.AddEdit("URL", Link->URL(), [Link](const AnsiString& Text) { Link->SetURL(Text); });
  Page.AddEdit("Hint", Link->Hint(), [Link](const AnsiString& Text) { Link->SetHint(Text); });
  Page.AddColourChoice("Font.Color", {clNavy, clBlack, clTeal, clMaroon},
                       [Link, ParentFontBox, Followed](TColor Colour) {
                         Link->Font()->SetColor(Colour);
                         // Read after the colour is set, because setting it is what may end
                         // following the parent's font.
                         Followed(ParentFontBox, Link->ParentFont());
                       });
  Page.AddColourChoice("HyperColour", {clBlue, clGreen, clPurple, clRed},
                       [Link](TColor Colour) { Link->SetHyperColour(Colour); });
  Page.AddColourChoice("PressedColour", {clRed, clMaroon, clFuchsia, clBlue},
                       [Link](TColor Colour) { Link->SetPressedColour(Colour); });
  Page.AddColourChoice("Color", {clBtnFace, clWindow, clYellow},
                       [Link, ParentColorBox, Followed](TColor Colour) {
                         Link->SetColor(Colour);
                         Followed(ParentColorBox, Link->ParentColor());
                       });
  Page.AddNumber("Font.Size", 6, 36, Link->Font()->Size(),
                 [Link, ParentFontBox, Followed](int Size) {
                   Link->Font()->SetSize(Size);
                   Followed(ParentFontBox, Link->ParentFont());
                 });
  Page.AddChoice("Alignment", {"taLeftJustify", "taCenter", "taRightJustify"}, [Link](int Index) {
    // Same order as the names above, since the handler gets only the position; the same holds for
    // the three choices that follow.
    const TAlignment Alignments[] = {taLeftJustify, taCenter, taRightJustify};
    Link->SetAlignment(Alignments[Index]);
  });
  // Makes a visible difference only in a label taller than its text, for example with AutoSize off
  // and a larger height.
  Page.AddChoice("Layout", {"tlTop", "tlCenter", "tlBottom"}, [Link](int Index) {
    const TTextLayout Layouts[] = {tlTop, tlCenter, tlBottom};
    Link->SetLayout(Layouts[Index]);
  });
  Page.AddChoice("Align", {"alNone", "alTop", "alClient"}, [Link](int Index) {
    const TAlign Aligns[] = {alNone, alTop, alClient};
    Link->SetAlign(Aligns[Index]);
  });
  Page.AddChoice("Cursor", {"crHandPoint", "crDefault", "crCross"}, [Link](int Index) {
    const TCursor Cursors[] = {crHandPoint, crDefault, crCross};
    Link->SetCursor(Cursors[Index]);
  });
  const std::function<void()> ShowBounds = Page.AddBounds(Link);
  // With AutoSize on, a new caption or font size resizes the label, and this passes the new size
  // on to the bounds controls.
  Link->OnResize = [ShowBounds](TObject*) { ShowBounds(); };
  // The starting ticks are mostly written out, not read from the label, so they must match the
  // state it starts in. ParentFont and ParentColor are at positions 7 and 8, which the lines below
  // rely on; keep them in step when adding a flag.
  const std::vector<TCheckBox*> Boxes =
      Page.AddFlags({{"Transparent", true, [Link](bool On) { Link->SetTransparent(On); }},
                     {"AutoSize", true, [Link](bool On) { Link->SetAutoSize(On); }},
                     {"WordWrap", false, [Link](bool On) { Link->SetWordWrap(On); }},
                     {"Enabled", true, [Link](bool On) { Link->SetEnabled(On); }},
                     {"Visible", true, [Link](bool On) { Link->SetVisible(On); }},
                     {"ShowHint", false, [Link](bool On) { Link->SetShowHint(On); }},
                     {"ShowAccelChar", true, [Link](bool On) { Link->SetShowAccelChar(On); }},
                     {"ParentFont", false, [Link](bool On) { Link->SetParentFont(On); }},
                     {"ParentColor", true, [Link](bool On) { Link->SetParentColor(On); }}});
  *ParentFontBox = Boxes[7];
  *ParentColorBox = Boxes[8];
  Page.AddNote(
      "Color shows behind the text while Transparent is off. The drag properties and "
      "FocusControl are stored with a layout.");
}

}  // namespace gallery
