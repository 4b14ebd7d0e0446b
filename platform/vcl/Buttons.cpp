// The speed button: its groups and the down state, its glyph and layout, the mouse, and its
// face painted in the classic look.
#include "platform/vcl/Buttons.h"

#include <algorithm>

#include "platform/vcl/ButtonFace.h"
#include "platform/vcl/WinApi.h"

// Paints a button onto a graphic control and turns mouse events into a press, a toggled down state
// and a click. The mouse handlers and Dispatch feed FPress; MouseUp ends the press, changes FDown
// through SetDown, which pops up the rest of the group, and only then calls Click. The appearance
// setters store a changed value and invalidate, and Paint works from those fields: face first,
// then glyph and caption where PlaceGlyphAndText puts them. A group has no object of its own; it
// is found by walking the parent's controls.
TGlyphPlacement PlaceGlyphAndText(TSize FaceSize, TSize GlyphSize, TSize TextSize,
                                  TButtonLayout Layout, int Margin, int Spacing) {
  const bool Across = Layout == blGlyphLeft || Layout == blGlyphRight;
  // Along the layout's direction: the room, the glyph's and the caption's lengths.
  const int Room = Across ? FaceSize.cx : FaceSize.cy;
  const int G = Across ? GlyphSize.cx : GlyphSize.cy;
  const int T = Across ? TextSize.cx : TextSize.cy;
  const bool Both = G > 0 && T > 0;
  int Lead = Margin;
  // With only a glyph or only a caption the gap is 0, so a negative Spacing has no effect and the
  // branches below that test Gap are not taken.
  int Gap = Both ? Spacing : 0;
  if (Margin < 0 && Gap < 0) {
    // Room 100, glyph 16, caption 40: (100 - 56) / 3 = 14, so the glyph starts at 14 and the
    // caption at 44; the remainder of the division stays at the far edge.
    Lead = Gap = (Room - G - T) / 3;
  } else if (Margin < 0) {
    // Room 100, glyph 16, gap 4, caption 40: Lead is 20 and the caption starts at 40. Content
    // longer than the room makes Lead negative, so it overhangs both edges.
    Lead = (Room - G - Gap - T) / 2;
  } else if (Gap < 0) {
    // Room 100, Margin 10, glyph 16, caption 40: the gap is 17, the caption starts at 43 and 17
    // pixels remain after it.
    Gap = (Room - Margin - G - T) / 2;
  }
  const bool GlyphFirst = Layout == blGlyphLeft || Layout == blGlyphTop;
  // For the right and bottom layouts Lead counts from the far edge: with Room 100, Lead 20, glyph
  // 16, gap 4 and caption 40 the glyph is at 64 and the caption at 20.
  const int GlyphAt = GlyphFirst ? Lead : Room - Lead - G;
  const int TextAt = GlyphFirst ? Lead + G + Gap : GlyphAt - Gap - T;
  // The other way, each is centred.
  const int Other = Across ? FaceSize.cy : FaceSize.cx;
  const int GlyphOther = (Other - (Across ? GlyphSize.cy : GlyphSize.cx)) / 2;
  const int TextOther = (Other - (Across ? TextSize.cy : TextSize.cx)) / 2;
  if (Across) return {Point(GlyphAt, GlyphOther), Point(TextAt, TextOther)};
  return {Point(GlyphOther, GlyphAt), Point(TextOther, TextAt)};
}

const TClassInfo& TSpeedButton::StaticClass() {
  static const TClassInfo Info = [] {
    RegisterEnum<TButtonLayout>({"blGlyphLeft", "blGlyphRight", "blGlyphTop", "blGlyphBottom"});
    // Order matters when values are set in this sequence: SetDown refuses true while GroupIndex is
    // 0, and a new Glyph can replace NumGlyphs, so GroupIndex precedes Down and Glyph precedes
    // NumGlyphs.
    return TClassBuilder<TSpeedButton>("TSpeedButton", &TGraphicControl::StaticClass())
        .Creatable()
        .Publish({"Left", "Top", "Width", "Height"})
        .Property("AllowAllUp", &TSpeedButton::AllowAllUp, &TSpeedButton::SetAllowAllUp,
                  Default(false))
        .Publish({"Anchors"})
        .Property("GroupIndex", &TSpeedButton::GroupIndex, &TSpeedButton::SetGroupIndex, Default(0))
        .Property("Down", &TSpeedButton::Down, &TSpeedButton::SetDown, Default(false))
        .Publish({"Caption", "Enabled"})
        .Property("Flat", &TSpeedButton::Flat, &TSpeedButton::SetFlat, Default(false))
        .Publish({"Font"})
        .Property("Glyph", &TSpeedButton::Glyph, &TSpeedButton::SetGlyph)
        .Property("Layout", &TSpeedButton::Layout, &TSpeedButton::SetLayout, Default(blGlyphLeft))
        .Property("Margin", &TSpeedButton::Margin, &TSpeedButton::SetMargin, Default(-1))
        .Property("NumGlyphs", &TSpeedButton::NumGlyphs, &TSpeedButton::SetNumGlyphs, Default(1))
        .Publish({"ParentFont", "ParentShowHint", "Hint", "ShowHint"})
        .Property("Spacing", &TSpeedButton::Spacing, &TSpeedButton::SetSpacing, Default(4))
        .Property("Transparent", &TSpeedButton::Transparent, &TSpeedButton::SetTransparent,
                  Default(true))
        .Publish({"Visible", "OnClick", "OnDblClick", "OnMouseDown", "OnMouseMove", "OnMouseUp"})
        .Build();
  }();
  return Info;
}

TSpeedButton::TSpeedButton(TComponent* AOwner)
    : TGraphicControl(AOwner), FGlyph(std::make_unique<TBitmap>()) {
  // The button raises its click itself, once Down has followed the click.
  FControlStyle = {csCaptureMouse, csDoubleClicks};
  SetBounds(0, 0, 23, 22);
  FGlyph->SetTransparent(true);
  FGlyph->OnChange = TNotifyEvent([this](TObject* Sender) { GlyphChanged(Sender); });
}

TSpeedButton::~TSpeedButton() = default;

template <class F>
void TSpeedButton::ForEachInGroup(F Fn) {
  // Group 0 means ungrouped, so such buttons never affect one another; without a parent there are
  // no siblings to visit.
  if (FGroupIndex == 0 || !Parent()) return;
  for (int I = 0; I < Parent()->ControlCount(); ++I) {
    auto* Other = dynamic_cast<TSpeedButton*>(Parent()->Controls(I));
    if (Other && Other != this && Other->FGroupIndex == FGroupIndex) Fn(*Other);
  }
}

void TSpeedButton::SetAllowAllUp(bool Value) {
  if (Value == FAllowAllUp) return;
  FAllowAllUp = Value;
  // Writes the field directly: calling the setter on each sibling would walk the group again from
  // there.
  ForEachInGroup([Value](TSpeedButton& B) { B.FAllowAllUp = Value; });
}

void TSpeedButton::SetGroupIndex(int Value) {
  if (Value == FGroupIndex) return;
  FGroupIndex = Value;
  // Keeps the rule that a button of group 0 is never down.
  if (Value == 0 && FDown) {
    FDown = false;
    Invalidate();
  }
}

void TSpeedButton::SetDown(bool Value) {
  if (FGroupIndex == 0) Value = false;
  if (Value == FDown) return;
  // Here the value differs, so a button that is down is being asked to go up; without AllowAllUp
  // only PopUpGroup may do that.
  if (FDown && !FAllowAllUp) return;
  FDown = Value;
  if (Value) PopUpGroup();
  Invalidate();
  NotifyAccessibleChange(this, acState);
}

void TSpeedButton::PopUpGroup() {
  // Clears FDown directly because SetDown(false) would refuse when AllowAllUp is off.
  ForEachInGroup([](TSpeedButton& B) {
    if (!B.FDown) return;
    B.FDown = false;
    B.Invalidate();
    NotifyAccessibleChange(&B, acState);
  });
}

void TSpeedButton::SetFlat(bool Value) {
  if (Value == FFlat) return;
  FFlat = Value;
  Invalidate();
}

void TSpeedButton::SetGlyph(TBitmap* Value) {
  if (Value) {
    FGlyph->Assign(Value);
  } else {
    FGlyph->SetSize(0, 0);
  }
  // Set again after the copy, so the glyph is drawn transparent whatever the source bitmap had.
  FGlyph->SetTransparent(true);
}

void TSpeedButton::GlyphChanged(TObject*) {
  // A picture of several square images is taken as that many glyphs.
  const int W = FGlyph->Width();
  const int H = FGlyph->Height();
  // A 64x16 picture gives 4 glyphs and 96x16 is capped at 4; 16x16 or 40x16 leaves the count as it
  // was.
  if (H > 0 && W > H && W % H == 0) FNumGlyphs = std::min(W / H, 4);
  Invalidate();
}

void TSpeedButton::SetNumGlyphs(TNumGlyphs Value) {
  // The lower bound also protects Paint, which divides the picture's width by this count.
  Value = std::clamp(Value, 1, 4);
  if (Value == FNumGlyphs) return;
  FNumGlyphs = Value;
  Invalidate();
}

void TSpeedButton::SetLayout(TButtonLayout Value) {
  if (Value == FLayout) return;
  FLayout = Value;
  Invalidate();
}

void TSpeedButton::SetMargin(int Value) {
  // Every negative margin means centred, so all are stored as -1.
  if (Value < -1) Value = -1;
  if (Value == FMargin) return;
  FMargin = Value;
  Invalidate();
}

void TSpeedButton::SetSpacing(int Value) {
  if (Value == FSpacing) return;
  FSpacing = Value;
  Invalidate();
}

void TSpeedButton::SetTransparent(bool Value) {
  if (Value == FTransparent) return;
  FTransparent = Value;
  Invalidate();
}

void TSpeedButton::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE: {
      const bool Inside = Message.Msg == CM_MOUSEENTER;
      if (Inside != FMouseInControl) {
        FMouseInControl = Inside;
        // Only an enabled flat button changes its look with the pointer, through its raised edge.
        if (FFlat && IsEnabled()) Invalidate();
      }
      break;
    }
    case CM_ENABLEDCHANGED:
      if (!Enabled()) {
        // A button disabled in mid-press must not click on the later release: with the press
        // cancelled, MouseUp finds nothing to end.
        FPress.Cancel();
        FMouseInControl = false;
      }
      break;
    case WM_CANCELMODE:
      // The press lost the pointer: the face pops up and no click follows.
      if (FPress.Cancel()) Invalidate();
      break;
    default:
      break;
  }
  TGraphicControl::Dispatch(Message);
}

void TSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseDown(Button, Shift, X, Y);
  if (FPress.Press(Button, IsEnabled())) Invalidate();
}

void TSpeedButton::MouseMove(TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseMove(Shift, X, Y);
  // Move answers true only when a held press crosses the button's border, so plain hovering
  // repaints nothing here.
  if (FPress.Move(PtInRect(ClientRect(), Point(X, Y)))) Invalidate();
}

void TSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseUp(Button, Shift, X, Y);
  // Stops here for other mouse buttons and for a press that was cancelled or never started.
  if (!FPress.Release(Button)) return;
  const bool Clicked = PtInRect(ClientRect(), Point(X, Y));
  if (Clicked && FGroupIndex != 0) {
    if (!FDown)
      SetDown(true);
    else if (FAllowAllUp)
      SetDown(false);
  }
  Invalidate();
  // Comes last so that OnClick sees the new Down state. It also runs when a down button without
  // AllowAllUp is clicked and stays down.
  if (Clicked) Click();
}

void TSpeedButton::Paint() {
  const TRect Face = ClientRect();
  PaintFace(Face);
  // The width of one image: a 64 pixel wide picture with 4 glyphs gives 16.
  const int GW = FGlyph->Empty() ? 0 : FGlyph->Width() / FNumGlyphs;
  const int GH = FGlyph->Empty() ? 0 : FGlyph->Height();
  const AnsiString Text = StripHotkey(Caption());
  TCanvas* C = Canvas();
  C->SetFont(Font());
  const TSize TextSize = Text.empty() ? TSize{0, 0} : C->TextExtent(Text);
  TGlyphPlacement At = PlaceGlyphAndText(TSize{Face.Width(), Face.Height()}, TSize{GW, GH},
                                         TextSize, FLayout, FMargin, FSpacing);
  // A pressed face shows its content a pixel further down and right.
  const int Shift = Pressed() ? 1 : 0;
  if (GW > 0) PaintGlyph(At.Glyph.x + Shift, At.Glyph.y + Shift, GW, GH);
  if (!Text.empty()) {
    C->Brush()->SetStyle(bsClear);
    if (!IsEnabled()) C->Font()->SetColor(clGrayText);
    C->TextOut(At.Text.x + Shift, At.Text.y + Shift, Text);
  }
}

void TSpeedButton::PaintFace(const TRect& Face) {
  TCanvas* C = Canvas();
  HDC DC = C->Handle();
  const bool Sunken = Pressed();
  if (!FFlat) {
    TRect R = Face;
    DrawFrameControl(DC, R, DFC_BUTTON, DFCS_BUTTONPUSH | (Sunken ? DFCS_PUSHED : 0u));
  } else if (!FTransparent) {
    C->Brush()->SetColor(Color());
    C->Brush()->SetStyle(bsSolid);
    C->FillRect(Face);
  }
  if (FDown && !FPress.HeldInside()) {
    // A button that stays down shows a checkered face, as the classic look has it.
    TRect Inner = Face;
    // Leaves the outermost pixel on each side free for the edge.
    InflateRect(Inner, -1, -1);
    PaintDownPattern(C, Inner);
  }
  if (FFlat) PaintFlatEdge(C, Face, Sunken, FMouseInControl && IsEnabled());
}

// The image of the glyph for the button's state (up, disabled, pressed, down) at (X, Y).
void TSpeedButton::PaintGlyph(int X, int Y, int GW, int GH) {
  TCanvas* C = Canvas();
  const bool Enabled = IsEnabled();
  if (FNumGlyphs == 1 && !Enabled) {
    // A single image has no disabled version, so a temporary masked image list draws it greyed.
    TImageList Greyed(nullptr);
    Greyed.SetWidth(GW);
    Greyed.SetHeight(GH);
    Greyed.AddMasked(FGlyph.get(), FGlyph->TransparentColor());
    Greyed.Draw(C, X, Y, 0, false);
    return;
  }
  if (FNumGlyphs == 1) {
    C->Draw(X, Y, FGlyph.get());
    return;
  }
  // Disabled wins over held, and held over down. A state whose image the picture lacks falls back
  // to image 0: with two images, a pressed button shows the up one.
  int Index = 0;
  if (!Enabled)
    Index = 1;
  else if (FPress.HeldInside() && FNumGlyphs > 2)
    Index = 2;
  else if (FDown && FNumGlyphs > 3)
    Index = 3;
  TBitmap Piece;
  Piece.SetSize(GW, GH);
  // Images lie side by side, so index 2 at width 16 is copied from x = 32.
  Piece.Canvas()->CopyRect(Rect(0, 0, GW, GH), FGlyph->Canvas(), Bounds(Index * GW, 0, GW, GH));
  // Takes the colour from the whole picture, since the corner pixel of a single piece may differ.
  Piece.SetTransparentColor(FGlyph->TransparentColor());
  Piece.SetTransparent(true);
  C->Draw(X, Y, &Piece);
}

void RegisterButtonsClasses() { RegisterClasses({&TSpeedButton::StaticClass()}); }
