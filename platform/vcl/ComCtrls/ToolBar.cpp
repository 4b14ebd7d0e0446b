// The tool bar: the edges of a tool window, the bar's buttons laid out in rows, and the buttons
// themselves, with their styles, groups and drop-down arrows.

#include "platform/vcl/ComCtrls/ToolBar.h"

#include <QFontMetrics>
#include <QWidget>

#include <algorithm>

#include "platform/rtl/Guards.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/ButtonFace.h"
#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/GraphicsQt.h"
#include "platform/vcl/WinApi.h"

// =============================================================================================
// TToolWindow

namespace {

// Draws the edges of a tool window and keeps a bar's buttons in rows, with FButtons as the single
// record of their order. A button enters and leaves that list through SetParent and its
// destructor, and a new Left moves it within the list. Changes that affect room end in
// ButtonsChanged, which realigns, resizes and repaints the bar; AlignControls and CanAutoSize both
// run LayoutButtons, which computes every visible button's place afresh. Mouse input goes through
// the button's FPress, then changes Down, and only then raises the click.
unsigned OuterEdge(TEdgeStyle Style) {
  return Style == esRaised ? BDR_RAISEDOUTER : Style == esLowered ? BDR_SUNKENOUTER : 0;
}

unsigned InnerEdge(TEdgeStyle Style) {
  return Style == esRaised ? BDR_RAISEDINNER : Style == esLowered ? BDR_SUNKENINNER : 0;
}

}  // namespace

const TClassInfo& TToolWindow::StaticClass() {
  static const TClassInfo Info = [] {
    // The names stand in the order of the enumerators, so that the third, ebRight, has the value
    // 2; a new enumerator needs its name at the same place.
    RegisterEnum<TEdgeBorder>({"ebLeft", "ebTop", "ebRight", "ebBottom"});
    RegisterEnum<TEdgeStyle>({"esNone", "esRaised", "esLowered"});
    using C = TToolWindow;
    return TClassBuilder<C>("TToolWindow", &TWinControl::StaticClass())
        .Property("EdgeBorders", &C::EdgeBorders, &C::SetEdgeBorders, Default(TEdgeBorders{ebTop}),
                  Unpublished)
        .Property("EdgeInner", &C::EdgeInner, &C::SetEdgeInner, Default(esRaised), Unpublished)
        .Property("EdgeOuter", &C::EdgeOuter, &C::SetEdgeOuter, Default(esLowered), Unpublished)
        .Build();
  }();
  return Info;
}

TToolWindow::TToolWindow(TComponent* AOwner) : TWinControl(AOwner) {}

void TToolWindow::SetEdgeBorders(TEdgeBorders Value) {
  if (Value == FEdgeBorders) return;
  FEdgeBorders = Value;
  // An edge takes room from the client area, so the children are placed again before the size is
  // adjusted and the window repainted. The two setters below follow the same order.
  Realign();
  AdjustSize();
  Invalidate();
}

void TToolWindow::SetEdgeInner(TEdgeStyle Value) {
  if (Value == FEdgeInner) return;
  FEdgeInner = Value;
  Realign();
  AdjustSize();
  Invalidate();
}

void TToolWindow::SetEdgeOuter(TEdgeStyle Value) {
  if (Value == FEdgeOuter) return;
  FEdgeOuter = Value;
  Realign();
  AdjustSize();
  Invalidate();
}

// Each line of the edge is one pixel wide: the default raised inner and lowered outer lines give
// 2, and a single esNone gives 1.
int TToolWindow::EdgeWidth() const {
  return (FEdgeInner != esNone ? 1 : 0) + (FEdgeOuter != esNone ? 1 : 0);
}

// Narrows R in place, only on the sides that have an edge. A new 150 x 29 bar has just ebTop with
// both lines, so Top goes from 0 to 2 and the other sides stay.
void TToolWindow::AdjustClientRect(TRect& R) const {
  const int E = EdgeWidth();
  if (FEdgeBorders.Contains(ebLeft)) R.Left += E;
  if (FEdgeBorders.Contains(ebTop)) R.Top += E;
  if (FEdgeBorders.Contains(ebRight)) R.Right -= E;
  if (FEdgeBorders.Contains(ebBottom)) R.Bottom -= E;
}

void TToolWindow::PaintWindow(HDC DC) {
  // The flags combine into one edge; the default lowered outer and raised inner lines together
  // make the etched look.
  const unsigned Edge = OuterEdge(FEdgeOuter) | InnerEdge(FEdgeInner);
  unsigned Sides = 0;
  if (FEdgeBorders.Contains(ebLeft)) Sides |= BF_LEFT;
  if (FEdgeBorders.Contains(ebTop)) Sides |= BF_TOP;
  if (FEdgeBorders.Contains(ebRight)) Sides |= BF_RIGHT;
  if (FEdgeBorders.Contains(ebBottom)) Sides |= BF_BOTTOM;
  if (Edge == 0 || Sides == 0) return;
  TRect R = ClientRect();
  DrawEdge(DC, R, Edge, Sides);
}

// =============================================================================================
// TToolButton

namespace {

constexpr int SeparatorWidth = 8;
// LayoutButtons adds this to the width of a drop-down button and Paint takes it off again for the
// picture, so both must use the same value.
constexpr int DropDownArrowWidth = 12;

}  // namespace

const TClassInfo& TToolButton::StaticClass() {
  static const TClassInfo Info = [] {
    RegisterEnum<TToolButtonStyle>(
        {"tbsButton", "tbsCheck", "tbsDropDown", "tbsSeparator", "tbsDivider"});
    using C = TToolButton;
    return TClassBuilder<C>("TToolButton", &TGraphicControl::StaticClass())
        .Creatable()
        .Publish({"Left", "Top", "Width", "Height"})
        .Property("AllowAllUp", &C::AllowAllUp, &C::SetAllowAllUp, Default(false))
        .Publish({"Caption", "DragKind", "DragMode"})
        .Property("Down", &C::Down, &C::SetDown, Default(false))
        .Publish({"Enabled"})
        .Property("Grouped", &C::Grouped, &C::SetGrouped, Default(false))
        .Publish({"Hint"})
        .Property("ImageIndex", &C::ImageIndex, &C::SetImageIndex, Default(-1))
        .Publish({"ParentShowHint", "PopupMenu", "ShowHint"})
        .Property("Style", &C::Style, &C::SetStyle, Default(tbsButton))
        .Publish({"Visible"})
        .Property("Wrap", &C::Wrap, &C::SetWrap, Default(false))
        .Publish({"OnClick", "OnDragDrop", "OnDragOver", "OnEndDrag", "OnMouseDown", "OnMouseMove",
                  "OnMouseUp", "OnStartDrag"})
        .Build();
  }();
  return Info;
}

TToolButton::TToolButton(TComponent* AOwner) : TGraphicControl(AOwner) {
  // The button raises its click itself, once Down has followed the click.
  FControlStyle = {csCaptureMouse, csSetCaption, csDoubleClicks};
  // There is no parent yet, so SetBounds finds no bar and starts no layout.
  SetBounds(0, 0, 23, 22);
}

// Takes the button off the list so that the bar keeps no pointer to it. If the bar is itself being
// destroyed and its TToolBar part is already gone, the cast in ToolBar gives null and nothing is
// called.
TToolButton::~TToolButton() {
  if (TToolBar* Bar = ToolBar()) Bar->RemoveButton(this);
}

// Gives null both without a parent and with a parent that is not a tool bar; callers test for it.
TToolBar* TToolButton::ToolBar() const { return dynamic_cast<TToolBar*>(Parent()); }

int TToolButton::Index() const {
  const TToolBar* Bar = ToolBar();
  if (!Bar) return -1;
  const auto& List = Bar->FButtons;
  const auto It = std::find(List.begin(), List.end(), this);
  return It == List.end() ? -1 : static_cast<int>(It - List.begin());
}

// ToolBar reads Parent, so the old bar must be left before the base changes the parent and the new
// one entered after it. Setting the same parent again returns early, which keeps the button's
// place instead of sending it to the end.
void TToolButton::SetParent(TWinControl* AParent) {
  if (AParent == Parent()) return;
  if (TToolBar* Old = ToolBar()) Old->RemoveButton(this);
  TGraphicControl::SetParent(AParent);
  if (TToolBar* Bar = ToolBar()) Bar->InsertButton(this);
}

void TToolButton::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  TToolBar* Bar = ToolBar();
  // Bounds set by the bar's own layout, or read while loading, are stored as they are. Any other
  // change leads to a new layout, which may override it: a plain button given a width of 40 goes
  // back to the common button width, while a separator keeps its own.
  const bool Placing = Bar && !Bar->FLayingOut && !ComponentState().Contains(csLoading);
  // Compared before the base call overwrites Left. Only a new left edge can change the order; a
  // new top or size just lays the bar out again.
  const bool Moved = ALeft != Left();
  TGraphicControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  if (!Placing) return;
  if (Moved)
    Bar->MoveButton(this, ALeft);
  else
    Bar->ButtonsChanged();
}

void TToolButton::SetStyle(TToolButtonStyle Value) {
  if (Value == FStyle) return;
  FStyle = Value;
  if (IsSeparator()) FDown = false;
  // While loading, the width is left alone so that one read from the form is not replaced by 8.
  if (IsSeparator() && !ComponentState().Contains(csLoading)) SetWidth(SeparatorWidth);
  if (TToolBar* Bar = ToolBar()) Bar->ButtonsChanged();
  Invalidate();
}

// Walks outwards from this button in both directions for as long as the neighbour is a grouped
// check button; anything else, a separator included, ends the group. With grouped checks A and B,
// a separator and a grouped check C, the group of A is A and B. A button that is on no bar or is
// not a grouped check is a group by itself. The button must be in its bar's list, as SetParent
// sees to.
std::vector<TToolButton*> TToolButton::Group() {
  TToolBar* Bar = ToolBar();
  if (!Bar || FStyle != tbsCheck || !FGrouped) return {this};
  const auto& List = Bar->FButtons;
  auto InGroup = [](const TToolButton* B) { return B->FStyle == tbsCheck && B->FGrouped; };
  const auto Here = std::find(List.begin(), List.end(), this);
  auto First = Here;
  while (First != List.begin() && InGroup(*(First - 1))) --First;
  auto Last = Here;
  while (Last + 1 != List.end() && InGroup(*(Last + 1))) ++Last;
  return std::vector<TToolButton*>(First, Last + 1);
}

void TToolButton::SetDown(bool Value) {
  if (IsSeparator()) Value = false;
  if (Value == FDown) return;
  FDown = Value;
  // Only going down affects the others. They are put up by writing the field directly, so each
  // needs its own repaint and accessibility notice. AllowAllUp is not looked at here, so code can
  // put up the last down button of a group.
  if (Value)
    for (TToolButton* Other : Group())
      if (Other != this && Other->FDown) {
        Other->FDown = false;
        Other->Invalidate();
        NotifyAccessibleChange(Other, acState);
      }
  Invalidate();
  NotifyAccessibleChange(this, acState);
}

void TToolButton::SetGrouped(bool Value) {
  if (Value == FGrouped) return;
  FGrouped = Value;
  // One button at most of a group is down: this one keeps its state.
  if (Value && FDown) {
    // Cleared first because SetDown returns at once when the value is unchanged, and would then
    // leave a second down button in the group that this one has just joined.
    FDown = false;
    SetDown(true);
  }
}

void TToolButton::SetImageIndex(int Value) {
  if (Value == FImageIndex) return;
  FImageIndex = Value;
  Invalidate();
}

void TToolButton::SetWrap(bool Value) {
  if (Value == FWrap) return;
  FWrap = Value;
  if (TToolBar* Bar = ToolBar()) Bar->ButtonsChanged();
}

void TToolButton::TextChanged() {
  TGraphicControl::TextChanged();
  // Captions count towards the common button size only while the bar shows them; otherwise a new
  // text needs no layout.
  if (TToolBar* Bar = ToolBar(); Bar && Bar->ShowCaptions()) Bar->ButtonsChanged();
}

void TToolButton::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE: {
      const bool Inside = Message.Msg == CM_MOUSEENTER;
      // The pointer's state is recorded even on a raised bar or a disabled button, so that it is
      // right when Flat or Enabled changes later; only a flat bar's enabled button looks different
      // at once.
      if (Inside != FMouseInControl) {
        FMouseInControl = Inside;
        if (TToolBar* Bar = ToolBar(); Bar && Bar->Flat() && IsEnabled()) Invalidate();
      }
      break;
    }
    case CM_ENABLEDCHANGED:
      // A press under way is dropped when the button is disabled. All messages, these included,
      // still go on to the base below.
      if (!Enabled()) FPress.Cancel();
      break;
    case CM_VISIBLECHANGED:
      // Hidden buttons take no room in the layout, so the ones after them have to move.
      if (TToolBar* Bar = ToolBar()) Bar->ButtonsChanged();
      break;
    default:
      break;
  }
  TGraphicControl::Dispatch(Message);
}

void TToolButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseDown(Button, Shift, X, Y);
  // The base runs first, so the enabled state is read after its mouse handling. A separator is
  // never pressed.
  if (FPress.Press(Button, IsEnabled() && !IsSeparator())) Invalidate();
}

void TToolButton::MouseMove(TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseMove(Shift, X, Y);
  if (FPress.Move(PtInRect(ClientRect(), Point(X, Y)))) Invalidate();
}

void TToolButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseUp(Button, Shift, X, Y);
  if (!FPress.Release(Button)) return;
  // A release outside the button still ends the press and repaints, but changes neither Down nor
  // raises a click.
  const bool Clicked = PtInRect(ClientRect(), Point(X, Y));
  if (Clicked && FStyle == tbsCheck) {
    if (!FGrouped)
      SetDown(!FDown);
    else if (!FDown)
      SetDown(true);
    else if (FAllowAllUp)
      SetDown(false);
  }
  Invalidate();
  // Last, after Down has its new value, so that a click handler reads the new state.
  if (Clicked) Click();
}

void TToolButton::Paint() {
  TCanvas* C = Canvas();
  HDC DC = C->Handle();
  const TRect Face = ClientRect();
  TToolBar* Bar = ToolBar();
  const bool Flat = Bar && Bar->Flat();
  if (IsSeparator()) {
    // A line down the middle: always for a divider, on a flat bar for a separator.
    if (FStyle == tbsDivider || Flat) {
      // The etched line is two pixels wide: in a separator 8 wide, X is 3 and the line covers 3
      // and 4.
      const int X = Face.Width() / 2 - 1;
      TRect Line = Rect(X, Face.Top + 1, X + 2, Face.Bottom - 1);
      DrawEdge(DC, Line, EDGE_ETCHED, BF_LEFT);
    }
    return;
  }
  const bool Enabled = IsEnabled();
  const bool Sunken = Pressed();
  if (!Flat) {
    TRect R = Face;
    DrawFrameControl(DC, R, DFC_BUTTON, DFCS_BUTTONPUSH | (Sunken ? DFCS_PUSHED : 0u));
  }
  // While the mouse holds the button down inside, the pattern is left out and the face shows as
  // plainly pressed.
  if (FDown && !FPress.HeldInside()) {
    // A button that stays down shows a checkered face, as the classic look has it.
    TRect Inner = Face;
    InflateRect(Inner, -2, -2);
    PaintDownPattern(C, Inner);
  }
  if (Flat) PaintFlatEdge(C, Face, Sunken, FMouseInControl && Enabled);

  // The picture, and under it the caption when the bar shows captions.
  TRect Content = Face;
  // The picture and caption are centred in what the arrow leaves: of a button 35 wide, the first
  // 23 pixels.
  if (FStyle == tbsDropDown) Content.Right -= DropDownArrowWidth;
  TImageList* Images = Bar ? Bar->Images() : nullptr;
  // An index outside the list draws no picture, so a button may keep an index for which the list
  // has no entry.
  const bool HasImage = Images && FImageIndex >= 0 && FImageIndex < Images->Count();
  const bool HasCaption = Bar && Bar->ShowCaptions() && !Caption().empty();
  const int IW = HasImage ? Images->Width() : 0;
  const int IH = HasImage ? Images->Height() : 0;
  // The font is set before the text is measured, so that the centring fits what is drawn.
  C->SetFont(Font());
  const AnsiString Text = StripHotkey(Caption());
  const TSize TextSize = HasCaption ? C->TextExtent(Text) : TSize{0, 0};
  // Picture, a one-pixel gap and caption are centred as one block. With a picture 16 high and text
  // 13 high, Total is 30; in a button 37 high, Y starts at 3 and the caption at 20.
  const int Total = IH + (HasImage && HasCaption ? 1 : 0) + TextSize.cy;
  int Y = Content.Top + (Content.Height() - Total) / 2;
  // A pressed button moves its picture, caption and arrow one pixel right and down.
  const int Shift = Sunken ? 1 : 0;
  if (HasImage) {
    Images->Draw(C, Content.Left + (Content.Width() - IW) / 2 + Shift, Y + Shift, FImageIndex,
                 Enabled);
    Y += IH + 1;
  }
  if (HasCaption) {
    C->Brush()->SetStyle(bsClear);
    if (!Enabled) C->Font()->SetColor(clGrayText);
    C->TextOut(Content.Left + (Content.Width() - TextSize.cx) / 2 + Shift, Y + Shift, Text);
  }
  if (FStyle == tbsDropDown) {
    // The arrow of the drop-down part, behind a line.
    const int AX = Content.Right;
    TRect Line = Rect(AX, Face.Top + 3, AX + 2, Face.Bottom - 3);
    DrawEdge(DC, Line, EDGE_ETCHED, BF_LEFT);
    const int CX = AX + DropDownArrowWidth / 2 + Shift;
    const int CY = Face.Top + Face.Height() / 2 + Shift;
    const TColor Ink = Enabled ? clBtnText : clGrayText;
    C->Pen()->SetColor(Ink);
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(Ink);
    // A small triangle pointing down. For an unpressed button 22 high with its arrow part at 23,
    // CX is 29 and CY is 11, giving the points (27, 10), (31, 10) and (29, 12).
    C->Polygon({Point(CX - 2, CY - 1), Point(CX + 2, CY - 1), Point(CX, CY + 1)});
  }
}

// =============================================================================================
// TToolBar

const TClassInfo& TToolBar::StaticClass() {
  static const TClassInfo Info = [] {
    using C = TToolBar;
    return TClassBuilder<C>("TToolBar", &TToolWindow::StaticClass())
        .Creatable()
        .Publish({"Left", "Top", "Width", "Height"})
        .Publish("Align", Default(alTop))
        .Publish({"Anchors", "AutoSize"})
        .Property("ButtonHeight", &C::ButtonHeight, &C::SetButtonHeight, Default(22))
        .Property("ButtonWidth", &C::ButtonWidth, &C::SetButtonWidth, Default(23))
        .Publish({"Caption", "Color"})
        .Publish("Color", Default(clBtnFace))
        .Publish({"DragKind", "DragMode", "EdgeBorders", "EdgeInner", "EdgeOuter", "Enabled"})
        .Property("Flat", &C::Flat, &C::SetFlat, Default(false))
        .Publish({"Font", "Hint"})
        .Property("Images", &C::Images, &C::SetImages)
        .Property("Indent", &C::Indent, &C::SetIndent, Default(0))
        .Publish({"ParentColor", "ParentFont", "ParentShowHint", "PopupMenu"})
        .Property("ShowCaptions", &C::ShowCaptions, &C::SetShowCaptions, Default(false))
        .Publish({"ShowHint", "TabOrder", "TabStop", "Visible"})
        .Property("Wrapable", &C::Wrapable, &C::SetWrapable, Default(true))
        .Publish({"OnClick", "OnDblClick", "OnEnter", "OnExit", "OnMouseDown", "OnMouseMove",
                  "OnMouseUp", "OnResize"})
        .Build();
  }();
  return Info;
}

TToolBar::TToolBar(TComponent* AOwner) : TToolWindow(AOwner) {
  FControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csDoubleClicks, csSetCaption};
  SetBounds(0, 0, 150, 29);
  // The size of the buttons, the colour and the alignment of a new bar agree with the defaults
  // given in StaticClass; a value equal to its default can be left out of a stored form, so the
  // two must change together.
  SetColor(clBtnFace);
  SetAlign(alTop);
}

TToolBar::~TToolBar() {
  // The image list outlives the bar, so it must not keep the bar among those it notifies.
  if (FImages) FImages->RemoveFreeNotification(this);
}

TToolButton* TToolBar::Buttons(int Index) const {
  if (Index < 0 || Index >= ButtonCount())
    throw EListError(Format("List index out of bounds (%d)", Index));
  return FButtons[static_cast<size_t>(Index)];
}

void TToolBar::SetButtonWidth(int Value) {
  // Values below 1 are ignored without an error, and the old width stays.
  if (Value < 1 || Value == FButtonWidth) return;
  FButtonWidth = Value;
  ButtonsChanged();
}

void TToolBar::SetButtonHeight(int Value) {
  if (Value < 1 || Value == FButtonHeight) return;
  FButtonHeight = Value;
  ButtonsChanged();
}

void TToolBar::SetImages(TImageList* Value) {
  if (Value == FImages) return;
  // The old list stops notifying this bar before the new one starts. The layout follows since the
  // picture size is part of ButtonSize; null is allowed and brings back the size assumed without
  // pictures.
  if (FImages) FImages->RemoveFreeNotification(this);
  FImages = Value;
  if (Value) Value->FreeNotification(this);
  ButtonsChanged();
}

void TToolBar::SetFlat(bool Value) {
  if (Value == FFlat) return;
  FFlat = Value;
  // ButtonSize does not depend on Flat, so a repaint is enough.
  Invalidate();
}

void TToolBar::SetShowCaptions(bool Value) {
  if (Value == FShowCaptions) return;
  FShowCaptions = Value;
  ButtonsChanged();
}

void TToolBar::SetWrapable(bool Value) {
  if (Value == FWrapable) return;
  FWrapable = Value;
  ButtonsChanged();
}

void TToolBar::SetIndent(int Value) {
  if (Value == FIndent) return;
  FIndent = Value;
  ButtonsChanged();
}

// The set width and height are minimums that the content can exceed. Without a list a picture of
// 16 x 16 is assumed, which gives 23 x 22, just the defaults; pictures of 24 x 24 give 31 x 30.
TSize TToolBar::ButtonSize() const {
  const int IW = FImages ? FImages->Width() : 16;
  const int IH = FImages ? FImages->Height() : 16;
  int W = std::max(FButtonWidth, IW + 7);
  int H = std::max(FButtonHeight, IH + 6);
  if (FShowCaptions) {
    const QFontMetrics Metrics(platform_detail::ToQFont(*Font()));
    int TextWidth = 0;
    // All buttons share the width of the widest caption, hidden ones included, so hiding a button
    // doesn't change the size of the others. A caption 40 wide gives at least 48.
    for (const TToolButton* B : FButtons)
      if (!B->IsSeparator())
        TextWidth =
            std::max(TextWidth, static_cast<int>(Metrics.horizontalAdvance(
                                    platform_detail::ToQString(StripHotkey(B->Caption())))));
    W = std::max(W, TextWidth + 8);
    H = std::max(H, IH + Metrics.height() + 8);
  }
  return TSize{W, H};
}

void TToolBar::InsertButton(TToolButton* Button) {
  // A button already on the bar keeps its place and is not listed twice.
  if (std::find(FButtons.begin(), FButtons.end(), Button) != FButtons.end()) return;
  FButtons.push_back(Button);
  ButtonsChanged();
}

void TToolBar::RemoveButton(TToolButton* Button) {
  const auto It = std::find(FButtons.begin(), FButtons.end(), Button);
  if (It == FButtons.end()) return;
  FButtons.erase(It);
  if (!ComponentState().Contains(csDestroying)) ButtonsChanged();
}

void TToolBar::MoveButton(TToolButton* Button, int ALeft) {
  // Button must be on the list. It is taken out before the search because its Left already holds
  // the new value and it could otherwise match itself. With A, B and C at 0, 23 and 46, moving A
  // to 30 leaves B and C; the first at or after 30 is C, so the order becomes B, A, C.
  FButtons.erase(std::find(FButtons.begin(), FButtons.end(), Button));
  // Before the first button that starts at or after the new left edge; else at the end.
  auto At = std::find_if(FButtons.begin(), FButtons.end(),
                         [ALeft](const TToolButton* B) { return B->Left() >= ALeft; });
  FButtons.insert(At, Button);
  ButtonsChanged();
}

void TToolBar::ButtonsChanged() {
  // Nothing is laid out while loading, when buttons and properties are still coming in; Loaded
  // makes up for it with one call.
  if (ComponentState().Contains(csLoading) || ComponentState().Contains(csDestroying)) return;
  Realign();
  AdjustSize();
  Invalidate();
}

// Places the visible buttons row by row inside the edges. On a new bar 150 wide, six buttons of 23
// reach 138; the seventh would end at 161, so it starts a second row at Y = 2 + 22 = 24.
void TToolBar::LayoutButtons() {
  TRect R = ClientRect();
  AdjustClientRect(R);
  const TSize Size = ButtonSize();
  // A bar that takes its width from its buttons has nothing to wrap.
  const bool OwnWidth =
      AutoSize() && (Align() == alNone || Align() == alLeft || Align() == alRight);
  const int RowStart = R.Left + FIndent;
  int X = RowStart;
  int Y = R.Top;
  bool RowEmpty = true;
  FLayingOut = true;
  // Clears the flag however the loop is left, by an exception too; if it stayed set, later moves
  // of a button would no longer reorder the bar.
  const TScopeExit Done([this] { FLayingOut = false; });
  for (TToolButton* B : FButtons) {
    if (!B->Visible()) continue;
    int W = Size.cx;
    if (B->IsSeparator()) W = B->Width();
    if (B->Style() == tbsDropDown) W += DropDownArrowWidth;
    // RowEmpty keeps a button wider than the bar on the row it starts, instead of leaving an empty
    // row above it.
    if (FWrapable && !OwnWidth && !RowEmpty && X + W > R.Right) {
      X = RowStart;
      Y += Size.cy;
    }
    // The qualified call goes past TToolButton::SetBounds, which would take the placing for a move
    // by the user of the button and change FButtons during this loop.
    B->TGraphicControl::SetBounds(X, Y, W, Size.cy);
    X += W;
    RowEmpty = false;
    // Wrap breaks the row even when Wrapable is false. The Wrap of a hidden button has no effect,
    // since the button was passed over above.
    if (B->Wrap()) {
      X = RowStart;
      Y += Size.cy;
      RowEmpty = true;
    }
  }
}

TPoint TToolBar::ContentExtent() const {
  TRect R = ClientRect();
  AdjustClientRect(R);
  // Starts from where the first button would go, so a bar without visible buttons still has the
  // extent of its edges and indent. The rest is read from the buttons' bounds, so a layout must
  // have run before; a Wrap on the last button adds no height.
  TPoint Extent = Point(R.Left + FIndent, R.Top);
  for (const TToolButton* B : FButtons) {
    if (!B->Visible()) continue;
    Extent.x = std::max(Extent.x, B->Left() + B->Width());
    Extent.y = std::max(Extent.y, B->Top() + B->Height());
  }
  return Extent;
}

void TToolBar::AlignControls(TControl* AControl, TRect& Rect) {
  LayoutButtons();
  TToolWindow::AlignControls(AControl, Rect);
}

// Lays out first, since the extent is read from the buttons' places. Only a dimension that the
// alignment leaves free is changed: the height for alTop, the width for alLeft, both for alNone.
// The extent already holds the left and top edges, so just the right and bottom ones are added; a
// new bar with one row gets 2 + 22 + 0 = 24.
bool TToolBar::CanAutoSize(int& NewWidth, int& NewHeight) {
  LayoutButtons();
  const TPoint Extent = ContentExtent();
  const TRect Full = ClientRect();
  TRect Inner = Full;
  AdjustClientRect(Inner);
  if (Align() == alNone || Align() == alLeft || Align() == alRight)
    NewWidth = Extent.x + (Full.Right - Inner.Right);
  if (Align() == alNone || Align() == alTop || Align() == alBottom)
    NewHeight = Extent.y + (Full.Bottom - Inner.Bottom);
  return true;
}

void TToolBar::GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) {
  // The buttons in their order on the bar, which is the order a layout gives them back in.
  for (TToolButton* B : FButtons)
    if (B->Owner() == Root) Proc(B);
  for (int I = 0; I < ControlCount(); ++I) {
    TControl* C = Controls(I);
    const bool Button = std::find(FButtons.begin(), FButtons.end(), C) != FButtons.end();
    if (!Button && C->Owner() == Root) Proc(C);
  }
  // Goes past the nearer ancestors to TComponent, as the two loops have already given the
  // controls, each once.
  TComponent::GetChildren(Proc, Root);
}

void TToolBar::Notification(TComponent* AComponent, TOperation Operation) {
  TToolWindow::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FImages) {
    // Cleared before the layout, so that ButtonSize does not ask a list that is going away for its
    // size.
    FImages = nullptr;
    ButtonsChanged();
  }
}

void TToolBar::Loaded() {
  // The base comes first because it ends the loading state, during which ButtonsChanged does
  // nothing.
  TToolWindow::Loaded();
  ButtonsChanged();
}

void TToolBar::Resize() {
  // A narrower or wider bar may have another number of rows.
  AdjustSize();
  TToolWindow::Resize();
}
