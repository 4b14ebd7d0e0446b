/*
 * Puts a live textured panel into a gallery page, starting with a checker tile and a sunken edge,
 * and writes its click, mouse, wheel and resize events to the page's log. The picture gets a
 * drop-down list made here, which is handed over with the panel in the closing Inspect call. The
 * handlers keep plain pointers to the panel and the log, so both must exist for as long as events
 * can arrive.
 */
#include "gallery/TexturedPanelPage.h"

#include "controls/TexturedPanel.h"
#include "gallery/PageKit.h"
#include "gallery/Pictures.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Graphics.h"
#include "platform/win/Windows.h"

namespace gallery {

namespace {

const char* ButtonName(TMouseButton Button) {
  return Button == mbLeft ? "left" : Button == mbRight ? "right" : "middle";
}

}  // namespace

void AddTexturedPanelPage(TWinControl* Sheet) {
  TGalleryPage Page(
      Sheet, "TTexturedPanel",
      "A bitmap tiled from the top-left corner, with an optional edge drawn over it.");
  auto* Panel = new TTexturedPanel(Sheet);
  Panel->SetParent(Page.Sample());
  Panel->SetBounds(16, 16, 280, 200);
  Panel->SetHint("A textured panel");
  TBitmap Checker;
  DrawCheckerTile(Checker);
  Panel->SetBitmap(&Checker);
  Panel->SetEdgeFlags(EDGE_SUNKEN);

  TEventLog* Log = Page.Log();
  Panel->OnClick = [Log](TObject*) { Log->Add("OnClick"); };
  Panel->OnDblClick = [Log](TObject*) { Log->Add("OnDblClick"); };
  Panel->OnMouseDown = [Log](TObject*, TMouseButton Button, TShiftState, int X, int Y) {
    Log->Add(Format("OnMouseDown %s at %d, %d", ButtonName(Button), X, Y));
  };
  Panel->OnMouseUp = [Log](TObject*, TMouseButton Button, TShiftState, int X, int Y) {
    Log->Add(Format("OnMouseUp %s at %d, %d", ButtonName(Button), X, Y));
  };
  Panel->OnMouseWheel = [Log](TObject*, TShiftState, int Delta, TPoint, bool&) {
    Log->Add(Format("OnMouseWheel %d", Delta));
  };
  // Assigned after SetBounds above, so the panel's first sizing does not reach the log.
  Panel->OnResize = [Log, Panel](TObject*) {
    Log->Add(Format("OnResize to %d x %d", Panel->Width(), Panel->Height()));
  };

  // The pictures are the page's own: the class information cannot make one up.
  auto Tile = [Panel](void (*Draw)(TBitmap&)) {
    TBitmap Picture;
    // Without a drawing function the picture stays as constructed: "none" passes an untouched
    // bitmap, not a null pointer.
    if (Draw) Draw(Picture);
    Panel->SetBitmap(&Picture);
  };
  TComboBox* Bitmap =
      Page.AddChoice("Bitmap", {"checker", "gradient", "program tile", "none"}, [Tile](int Index) {
        // In the order of the names above: index 2, "program tile", runs LoadProgramTile. A new
        // choice goes into both lists at the same place.
        void (*const Draws[])(TBitmap&) = {DrawCheckerTile, DrawGradientTile, LoadProgramTile,
                                           nullptr};
        Tile(Draws[Index]);
      });
  Page.AddNote(
      "Color shows only without a bitmap; with clNone the panel paints nothing at all. The drag "
      "and dock properties are stored with a layout; the platform starts no drag.",
      3);
  Page.Inspect(Panel, {{"Bitmap", Bitmap}});
}

}  // namespace gallery
