#include "gallery/HyperLabelPage.h"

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
  TBitmap Tile;
  LoadProgramTile(Tile);
  Face->SetBitmap(&Tile);

  auto* Link = new THyperLabel(Sheet);
  Link->SetParent(Face);
  Link->SetLeft(24);
  Link->SetTop(24);
  Link->SetCaption("Open the example page");
  Link->SetURL("https://example.org/");
  Link->SetTransparent(true);

  TEventLog* Log = Page.Log();
  Link->OnClick = [Log](TObject*) { Log->Add("OnClick"); };
  Link->OnDblClick = [Log](TObject*) { Log->Add("OnDblClick"); };
  Link->OnMouseDown = [Log](TObject*, TMouseButton, TShiftState, int X, int Y) {
    Log->Add(Format("OnMouseDown at %d, %d", X, Y));
  };
  Link->OnMouseUp = [Log, Link](TObject*, TMouseButton, TShiftState, int X, int Y) {
    Log->Add(
        Format("OnMouseUp at %d, %d (opens %s when over the link)", X, Y, Link->URL().c_str()));
  };

  Page.AddEdit("Caption", Link->Caption(),
               [Link](const AnsiString& Text) { Link->SetCaption(Text); });
  Page.AddEdit("URL", Link->URL(), [Link](const AnsiString& Text) { Link->SetURL(Text); });
  Page.AddColourChoice("Font.Color", {clNavy, clBlack, clTeal, clMaroon},
                       [Link](TColor Colour) { Link->Font()->SetColor(Colour); });
  Page.AddColourChoice("HyperColour", {clBlue, clGreen, clPurple, clRed},
                       [Link](TColor Colour) { Link->SetHyperColour(Colour); });
  Page.AddColourChoice("PressedColour", {clRed, clMaroon, clFuchsia, clBlue},
                       [Link](TColor Colour) { Link->SetPressedColour(Colour); });
  Page.AddNumber("Font.Size", 6, 36, Link->Font()->Size(),
                 [Link](int Size) { Link->Font()->SetSize(Size); });
  Page.AddChoice("Alignment", {"taLeftJustify", "taCenter", "taRightJustify"}, [Link](int Index) {
    const TAlignment Alignments[] = {taLeftJustify, taCenter, taRightJustify};
    Link->SetAlignment(Alignments[Index]);
  });
  Page.AddCheckBox("Transparent", true, [Link](bool On) { Link->SetTransparent(On); });
  Page.AddCheckBox("AutoSize", true, [Link](bool On) { Link->SetAutoSize(On); });
  Page.AddCheckBox("WordWrap", false, [Link](bool On) { Link->SetWordWrap(On); });
  Page.AddNumber("Width", 0, 600, Link->Width(), [Link](int W) { Link->SetWidth(W); });
  Page.AddCheckBox("Enabled", true, [Link](bool On) { Link->SetEnabled(On); });
  Page.AddCheckBox("ShowHint", false, [Link](bool On) {
    Link->SetHint("The link's hint");
    Link->SetShowHint(On);
  });
}

}  // namespace gallery
