// The panel: its bevels, border and caption, and the client area they leave.

#include "platform/vcl/Controls.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/WinApi.h"

// ---------------------------------------------------------------------------------------------
// TCustomPanel / TPanel

const TClassInfo& TCustomPanel::StaticClass() {
  // Built once, on the first call. The properties are registered as Unpublished, and TPanel
  // publishes them by name. The defaults given here repeat the initial values of the fields, so a
  // change to one needs the same change to the other.
  static const TClassInfo Info =
      TClassBuilder<TCustomPanel>("TCustomPanel", &TCustomControl::StaticClass())
          .Property("Alignment", &TCustomPanel::Alignment, &TCustomPanel::SetAlignment,
                    Default(taCenter), Unpublished)
          .Property("BevelInner", &TCustomPanel::BevelInner, &TCustomPanel::SetBevelInner,
                    Default(bvNone), Unpublished)
          .Property("BevelOuter", &TCustomPanel::BevelOuter, &TCustomPanel::SetBevelOuter,
                    Default(bvRaised), Unpublished)
          .Property("BevelWidth", &TCustomPanel::BevelWidth, &TCustomPanel::SetBevelWidth,
                    Default(1), Unpublished)
          .Property("BorderWidth", &TCustomPanel::BorderWidth, &TCustomPanel::SetBorderWidth,
                    Default(0), Unpublished)
          .Property("BorderStyle", &TCustomPanel::BorderStyle, &TCustomPanel::SetBorderStyle,
                    Default(bsNone), Unpublished)
          .Property("FullRepaint", &TCustomPanel::FullRepaint, &TCustomPanel::SetFullRepaint,
                    Default(true), Unpublished)
          .Property("Locked", &TCustomPanel::Locked, &TCustomPanel::SetLocked, Default(false),
                    Unpublished)
          .Build();
  return Info;
}

TCustomPanel::TCustomPanel(TComponent* AOwner) : TCustomControl(AOwner) {
  // Assigns the whole set, replacing what the base constructors put there. csClickEvents and
  // csDoubleClicks are what make TControl::WMMouse produce Click and DblClick for a panel.
  FControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption,
                   csOpaque,          csDoubleClicks, csReplicatable};
  SetBounds(0, 0, 185, 41);
  // The same colour that TPanel::StaticClass declares as the default of Color; the two must agree.
  SetColor(clBtnFace);
}

TCustomPanel::~TCustomPanel() = default;

// A bevel takes room from the client area, so the children are realigned before the repaint. Going
// from bvNone to any other cut moves them in by BevelWidth; going from bvLowered to bvRaised
// changes only the colours.
void TCustomPanel::SetBevelInner(TBevelCut Value) {
  if (Value == FBevelInner) return;
  FBevelInner = Value;
  Realign();
  Invalidate();
}

void TCustomPanel::SetBevelOuter(TBevelCut Value) {
  if (Value == FBevelOuter) return;
  FBevelOuter = Value;
  Realign();
  Invalidate();
}

// The width counts once for each bevel that is not bvNone: with both present, going from 1 to 3
// raises their share of the inset from 2 to 6.
void TCustomPanel::SetBevelWidth(int Value) {
  if (Value == FBevelWidth) return;
  FBevelWidth = Value;
  Realign();
  Invalidate();
}

void TCustomPanel::SetBorderWidth(int Value) {
  if (Value == FBorderWidth) return;
  FBorderWidth = Value;
  Realign();
  Invalidate();
}

void TCustomPanel::SetBorderStyle(TBorderStyle Value) {
  // The early return matters more here than in the other setters, since it spares the window from
  // being recreated.
  if (Value == FBorderStyle) return;
  FBorderStyle = Value;
  // The window is made anew with the border's styles.
  RecreateWnd();
  // The inset goes from 0 to 1 or 2 pixels or back, so aligned children have to move.
  Realign();
  Invalidate();
}

void TCustomPanel::Dispatch(TMessage& Message) {
  TCustomControl::Dispatch(Message);
  // The inherited map has already told the children of the change. A single border is sunken or
  // flat depending on Ctl3D, and that style is fixed when the window is made, so the window is
  // made again. Without a border nothing in CreateParams here depends on Ctl3D.
  if (Message.Msg == CM_CTL3DCHANGED && FBorderStyle == bsSingle) {
    RecreateWnd();
    Realign();
  }
}

// The inherited styles are filled in first and the border is added to them. Exactly one of the two
// border styles is set, and its thickness has to match what BorderInset returns.
void TCustomPanel::CreateParams(TCreateParams& Params) {
  TCustomControl::CreateParams(Params);
  if (FBorderStyle != bsSingle) return;
  if (Ctl3D())
    Params.ExStyle |= WS_EX_CLIENTEDGE;
  else
    Params.Style |= WS_BORDER;
}

int TCustomPanel::BorderInset() const {
  if (FBorderStyle != bsSingle) return 0;
  // Two pixels for the sunken edge, one for the flat frame.
  return Ctl3D() ? 2 : 1;
}

void TCustomPanel::SetAlignment(TAlignment Value) {
  if (Value == FAlignment) return;
  FAlignment = Value;
  // Alignment moves only the caption, so a repaint is enough and the children stay where they are.
  Invalidate();
}

// Takes off the same layers that Paint draws, so aligned children lie on the inner face and leave
// the bevels visible. A Ctl3D single border, BorderWidth 3 and two bevels of width 2 give 2 + 3 +
// 2 + 2 = 9 pixels on every side. The defaults give 1.
void TCustomPanel::AdjustClientRect(TRect& R) const {
  int Inset = BorderInset() + FBorderWidth;
  if (FBevelOuter != bvNone) Inset += FBevelWidth;
  if (FBevelInner != bvNone) Inset += FBevelWidth;
  InflateRect(R, -Inset, -Inset);
}

// Works from the outside in: Frame3D draws a frame along the edge of R and shrinks R by its width,
// so each step starts where the last one ended. Whatever is left of R is the face that holds the
// caption.
void TCustomPanel::Paint() {
  TCanvas* C = Canvas();
  TRect R = ClientRect();
  // The window border, which the platform draws, lies outside the face.
  InflateRect(R, -BorderInset(), -BorderInset());
  auto Bevel = [&](TBevelCut Cut) {
    if (Cut == bvNone) return;
    // The light comes from the top left: a raised bevel is bright at the top and left and dark at
    // the bottom and right, and a lowered one is the reverse.
    const TColor TopColor = Cut == bvLowered ? clBtnShadow : clBtnHighlight;
    const TColor BottomColor = Cut == bvLowered ? clBtnHighlight : clBtnShadow;
    // bvSpace takes up the same room as a visible bevel but is drawn in the face colour.
    if (Cut == bvSpace)
      Frame3D(C, R, Color(), Color(), FBevelWidth);
    else
      Frame3D(C, R, TopColor, BottomColor, FBevelWidth);
  };
  Bevel(FBevelOuter);
  // Drawn in the face colour too; it fills the gap between the bevels and moves R in for the inner
  // one.
  if (FBorderWidth > 0) Frame3D(C, R, Color(), Color(), FBorderWidth);
  Bevel(FBevelInner);
  C->Brush()->SetColor(Color());
  C->Brush()->SetStyle(bsSolid);
  C->FillRect(R);
  const AnsiString Text = Caption();
  if (Text.empty()) return;
  // The face is already filled, so the text is drawn without a background of its own.
  C->Brush()->SetStyle(bsClear);
  // Has to precede TextExtent, which measures with the canvas's current font.
  C->SetFont(Font());
  const TSize Extent = C->TextExtent(Text);
  int X = R.Left;
  // With the defaults R runs from 1 to 184, so text 61 pixels wide starts at 1 + (183 - 61) / 2 =
  // 62, or at 184 - 61 = 123 when right-justified. Text 200 wide starts at -7 when centred and
  // loses both ends.
  if (FAlignment == taCenter) X = R.Left + (R.Width() - Extent.cx) / 2;
  if (FAlignment == taRightJustify) X = R.Right - Extent.cx;
  const int Y = R.Top + (R.Height() - Extent.cy) / 2;
  // Clips to R, so a caption too large for the face does not run over the bevels.
  C->TextRect(R, X, Y, Text);
}

const TClassInfo& TPanel::StaticClass() {
  // Publish lists by name properties that the ancestor classes registered. Color appears a second
  // time to give it the default clBtnFace, which matches the constructor of TCustomPanel.
  static const TClassInfo Info = TClassBuilder<TPanel>("TPanel", &TCustomPanel::StaticClass())
                                     .Creatable()
                                     .Publish({"Left",
                                               "Top",
                                               "Width",
                                               "Height",
                                               "Align",
                                               "Alignment",
                                               "Anchors",
                                               "AutoSize",
                                               "BevelInner",
                                               "BevelOuter",
                                               "BevelWidth",
                                               "BorderWidth",
                                               "BorderStyle",
                                               "Caption",
                                               "Color",
                                               "Cursor",
                                               "DockSite",
                                               "DragKind",
                                               "DragMode",
                                               "Enabled",
                                               "Font",
                                               "FullRepaint",
                                               "Hint",
                                               "ParentColor",
                                               "ParentFont",
                                               "ParentShowHint",
                                               "ShowHint",
                                               "TabOrder",
                                               "TabStop",
                                               "Visible",
                                               "OnClick",
                                               "OnDblClick",
                                               "OnEnter",
                                               "OnExit",
                                               "OnMouseDown",
                                               "OnMouseMove",
                                               "OnMouseUp",
                                               "OnMouseWheel",
                                               "OnMouseWheelDown",
                                               "OnMouseWheelUp",
                                               "OnResize"})
                                     .Publish("Color", Default(clBtnFace))
                                     .Build();
  return Info;
}

TPanel::TPanel(TComponent* AOwner) : TCustomPanel(AOwner) {}
