/*
 * Publishes a panel class to the designer and paints its face in layers: the tiled bitmap, or a
 * flat colour while the bitmap is empty, then an optional edge. The setters store their value and
 * invalidate, leaving the drawing to Paint. Background erasing is suppressed, so whatever Paint
 * skips keeps the pixels already there.
 */
#include "controls/TexturedPanel.h"

#include "platform/vcl/WinApi.h"

const TClassInfo& TTexturedPanel::StaticClass() {
  // The inherited properties that the designer shows, with their inherited defaults, then the
  // panel's own.
  static const TClassInfo Info =
      TClassBuilder<TTexturedPanel>("TTexturedPanel", &TCustomPanel::StaticClass())
          .Creatable()
          .Publish(
              {"Left",          "Top",          "Width",          "Height",           "Color",
               "Align",         "ShowHint",     "Visible",        "Cursor",           "Enabled",
               "AutoSize",      "DragKind",     "DockSite",       "DragMode",         "OnClick",
               "OnDblClick",    "OnMouseWheel", "OnMouseWheelUp", "OnMouseWheelDown", "OnMouseDown",
               "OnMouseMove",   "OnMouseUp",    "OnStartDrag",    "OnDragOver",       "OnDragDrop",
               "OnEndDrag",     "OnStartDock",  "OnDockOver",     "OnDockDrop",       "OnEndDock",
               "OnGetSiteInfo", "PopupMenu",    "FullRepaint",    "TabStop",          "TabOrder"})
          .Property("EdgeFlags", &TTexturedPanel::EdgeFlags, &TTexturedPanel::SetEdgeFlags,
                    Default(DefaultEdgeFlags))
          .Property("Bitmap", &TTexturedPanel::Bitmap, &TTexturedPanel::SetBitmap)
          .Build();
  return Info;
}

void TTexturedPanel::Dispatch(TMessage& Message) {
  // The erase message stops here instead of reaching the inherited handling; other messages pass
  // through unchanged.
  if (Message.Msg == WM_ERASEBKGND)
    OnEraseBkgnd(Message);
  else
    TCustomPanel::Dispatch(Message);
}

TTexturedPanel::~TTexturedPanel() { FBitmap.reset(); }

TTexturedPanel::TTexturedPanel(TComponent* AOwner) : TCustomPanel(AOwner) {
  // With no inner bevel and no border either, children align to the whole face.
  SetBevelOuter(bvNone);
  // Paint and SetBitmap use FBitmap without a null check, so it must exist from construction on.
  // An empty bitmap stands for "no tile".
  FBitmap = std::make_unique<TBitmap>();
  FBitmap->SetIgnorePalette(true);
}

void TTexturedPanel::SetEdgeFlags(int Value) {
  FEdgeFlags = Value;
  Invalidate();
}

void TTexturedPanel::SetBitmap(TBitmap* Value) {
  // Copies into the existing object instead of replacing it, so a pointer obtained from Bitmap()
  // stays valid and the caller still owns Value.
  FBitmap->Assign(Value);
  Invalidate();
}

void TTexturedPanel::OnEraseBkgnd(TMessage& Message) { Message.Result = 1; }

void TTexturedPanel::Paint() {
  TCanvas* Surface = Canvas();
  const int W = FBitmap->Width();
  const int H = FBitmap->Height();
  // A zero width or height would give the loops below a step of 0, and they would never end.
  if (W > 0 && H > 0) {
    // Starting one tile before the origin keeps the grid aligned to (0, 0). With H = 32 and a
    // panel height of 120, the tops are -32, 0, 32, 64, 96 and 128.
    for (int Y = -H; Y < Height() + H; Y += H)
      for (int X = -W; X < Width() + W; X += W) Surface->Draw(X, Y, FBitmap.get());
  } else if (Color() != clNone || ComponentState().Contains(csDesigning)) {
    // Reached with clNone only in the designer, where the button face colour keeps the panel
    // visible.
    Surface->Brush()->SetColor(Color() == clNone ? clBtnFace : Color());
    Surface->FillRect(Rect(0, 0, Width(), Height()));
  }
  // Drawn last, because the tiles or the fill would otherwise cover the edge.
  if (FEdgeFlags != 0) {
    TRect Face = Rect(0, 0, Width(), Height());
    DrawEdge(Surface->Handle(), Face, static_cast<unsigned>(FEdgeFlags), BF_RECT);
  }
}

namespace Texturedpanel {
void Register() { RegisterComponents("Additional", {&TTexturedPanel::StaticClass()}); }
}  // namespace Texturedpanel
