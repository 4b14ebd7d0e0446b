/*
 * Puts a link label on a tiled panel and writes its mouse events to the page's log. The handlers
 * only log; opening the address is left to the label itself. The finished link is handed to the
 * page's inspector last, after its properties and handlers are set.
 */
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
  // The parent is the tiled face and not the sample area, since a transparent label shows what its
  // parent paints.
  Link->SetParent(Face);
  Link->SetLeft(24);
  Link->SetTop(24);
  Link->SetCaption("Open the &example page");
  Link->SetURL("https://example.org/");
  Link->SetTransparent(true);
  Link->SetHint("The link's hint");

  TEventLog* Log = Page.Log();
  Link->OnClick = [Log](TObject*) { Log->Add("OnClick"); };
  Link->OnDblClick = [Log](TObject*) { Log->Add("OnDblClick"); };
  Link->OnMouseDown = [Log](TObject*, TMouseButton, TShiftState, int X, int Y) {
    Log->Add(Format("OnMouseDown at %d, %d", X, Y));
  };
  // The handler does not test where the button was released, so the logged text carries the
  // condition. URL is read at each release and follows a later change of the property.
  Link->OnMouseUp = [Log, Link](TObject*, TMouseButton, TShiftState, int X, int Y) {
    Log->Add(
        Format("OnMouseUp at %d, %d (opens %s when over the link)", X, Y, Link->URL().c_str()));
  };

  Page.AddNote(
      "Color shows behind the text while Transparent is off. The drag properties and "
      "FocusControl are stored with a layout.");
  Page.Inspect(Link);
}

}  // namespace gallery
