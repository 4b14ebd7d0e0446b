/*
 * Shows a tiled panel whose picture, edge, colour and behaviour the column sets, while its mouse
 * and resize events go to the log. Choices work by index: each list of names is matched by a table
 * of values in the same order, and a change to one has to be made in the other. The column shows
 * starting values without applying them, so those have to agree with how the panel is set up or
 * made. Size changes come back through OnResize, which refreshes the bounds fields.
 */
#include "gallery/TexturedPanelPage.h"

#include <functional>

#include "controls/TexturedPanel.h"
#include "gallery/PageKit.h"
#include "gallery/Pictures.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Graphics.h"
#include "platform/win/Windows.h"

namespace gallery {

namespace {

// Any button other than left and right is named "middle".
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
  // The handler leaves its bool reference as it came, so logging does not mark the wheel event as
  // handled.
  Panel->OnMouseWheel = [Log](TObject*, TShiftState, int Delta, TPoint, bool&) {
    Log->Add(Format("OnMouseWheel %d", Delta));
  };

  // Draws into a fresh bitmap at each choice. A null Draw leaves that bitmap empty, and the panel
  // is then given an empty picture, not a null pointer.
  auto Tile = [Panel](void (*Draw)(TBitmap&)) {
    TBitmap Picture;
    if (Draw) Draw(Picture);
    Panel->SetBitmap(&Picture);
  };
  Page.AddChoice("Bitmap", {"checker", "gradient", "program tile", "none"}, [Tile](int Index) {
    // Null at the end belongs to "none"; the functions share one signature, so Tile can take
    // whichever the index picks.
    void (*const Draws[])(TBitmap&) = {DrawCheckerTile, DrawGradientTile, LoadProgramTile, nullptr};
    Tile(Draws[Index]);
  });
  // The callback below captures this array by value, which copies its six elements; a reference
  // would dangle once the function returns. The final 0 asks for no edge.
  const unsigned Edges[] = {EDGE_SUNKEN, EDGE_RAISED, EDGE_ETCHED, EDGE_BUMP, BDR_SUNKENOUTER, 0};
  Page.AddChoice(
      "EdgeFlags",
      {"EDGE_SUNKEN", "EDGE_RAISED", "EDGE_ETCHED", "EDGE_BUMP", "BDR_SUNKENOUTER", "0 (none)"},
      [Panel, Edges](int Index) { Panel->SetEdgeFlags(static_cast<int>(Edges[Index])); });
  Page.AddColourChoice("Color", {clBtnFace, clWindow, clSkyBlue, clNone},
                       [Panel](TColor Colour) { Panel->SetColor(Colour); });
  Page.AddNote("Color shows only without a bitmap; with clNone the panel paints nothing at all.");
  Page.AddChoice("Align", {"alNone", "alClient", "alTop", "alLeft"}, [Panel](int Index) {
    // A choice here can change the panel's size; OnResize below then brings the new bounds into
    // the fields.
    const TAlign Aligns[] = {alNone, alClient, alTop, alLeft};
    Panel->SetAlign(Aligns[Index]);
  });
  const std::function<void()> ShowBounds = Page.AddBounds(Panel);
  // Needs ShowBounds, so it is set after the bounds row. The panel's first SetBounds has already
  // run by then and leaves no line in the log.
  Panel->OnResize = [Log, Panel, ShowBounds](TObject*) {
    Log->Add(Format("OnResize to %d x %d", Panel->Width(), Panel->Height()));
    ShowBounds();
  };
  Page.AddChoice("Cursor", {"crDefault", "crHandPoint", "crCross", "crIBeam"}, [Panel](int Index) {
    // Indexed by the choice, so the order follows the names above.
    const TCursor Cursors[] = {crDefault, crHandPoint, crCross, crIBeam};
    Panel->SetCursor(Cursors[Index]);
  });
  Page.AddEdit("Hint", Panel->Hint(), [Panel](const AnsiString& Text) { Panel->SetHint(Text); });
  // The second value of each entry just ticks the box and is not sent to the panel. It must
  // therefore match the panel's own state, or the box and the panel disagree until the first
  // click.
  Page.AddFlags({{"Visible", true, [Panel](bool On) { Panel->SetVisible(On); }},
                 {"Enabled", true, [Panel](bool On) { Panel->SetEnabled(On); }},
                 {"ShowHint", false, [Panel](bool On) { Panel->SetShowHint(On); }},
                 {"AutoSize", false, [Panel](bool On) { Panel->SetAutoSize(On); }},
                 {"FullRepaint", true, [Panel](bool On) { Panel->SetFullRepaint(On); }},
                 {"TabStop", false, [Panel](bool On) { Panel->SetTabStop(On); }}});
  // Index 0 is the first name, dmManual; the other index gives dmAutomatic. DragKind below works
  // in the same way.
  Page.AddChoice("DragMode", {"dmManual", "dmAutomatic"},
                 [Panel](int Index) { Panel->SetDragMode(Index == 0 ? dmManual : dmAutomatic); });
  Page.AddChoice("DragKind", {"dkDrag", "dkDock"},
                 [Panel](int Index) { Panel->SetDragKind(Index == 0 ? dkDrag : dkDock); });
  Page.AddNote(
      "AutoSize, FullRepaint, TabStop, the drag and dock properties and DockSite are stored with "
      "a layout; the platform starts no drag and the panel does not size itself.",
      3);
}

}  // namespace gallery
