// The base of every control: the limits of its size, its class information, its bounds, its
// visibility and state, its colour, font, cursor and hints inherited from its parent, its text,
// its parent and its invalidation, and its events. Its anchors are in Alignment.cpp, its
// messages in MessageDispatch.cpp.

#include "platform/vcl/Controls.h"

#include <algorithm>

#include "platform/vcl/AccessibleQt.h"
#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/WinApi.h"

namespace {

// Most setters here share one path: leave early when nothing changes, store the value, then call a
// virtual hook such as ColorChanged, which sends the control a CM_ message through Perform.
// Geometry funnels into SetBounds, which applies the size constraints, refreshes the anchor
// reference and then tells the control and its parent. Colour and font are copied down from the
// parent while their ParentXxx flag is set, whereas ShowHint is looked up through the parents on
// demand. Painting of a control without a window is passed to the parent in the parent's
// coordinates. Loaded repeats the inheritance and sizing steps once a layout has been read.
void RegisterControlNames() {
  RegisterGraphicsNames();
  RegisterEnum<TAlign>(
      {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient", "alCustom"});
  RegisterEnum<TAnchorKind>({"akLeft", "akTop", "akRight", "akBottom"});
  RegisterEnum<TAlignment>({"taLeftJustify", "taRightJustify", "taCenter"});
  RegisterEnum<TBevelCut>({"bvNone", "bvLowered", "bvRaised", "bvSpace"});
  RegisterEnum<TFormBorderStyle>(
      {"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin"});
  RegisterEnum<TDragMode>({"dmManual", "dmAutomatic"});
  RegisterEnum<TDragKind>({"dkDrag", "dkDock"});
  RegisterEnum<TImeMode>({"imDisable", "imClose", "imOpen", "imDontCare", "imSAlpha", "imAlpha",
                          "imHira", "imSKata", "imKata", "imChinese", "imSHanguel", "imHanguel"});
  RegisterEnum<TScrollBarKind>({"sbHorizontal", "sbVertical"});
  RegisterEnum<TScrollCode>({"scLineUp", "scLineDown", "scPageUp", "scPageDown", "scPosition",
                             "scTrack", "scTop", "scBottom", "scEndScroll"});
  // Cursors are registered as pairs of name and value. The enumerations above pass names alone, so
  // the order of their lists has to stay that of the enumerators.
  RegisterIdents<TCursor>(
      {{"crDefault", crDefault},     {"crNone", crNone},           {"crArrow", crArrow},
       {"crCross", crCross},         {"crIBeam", crIBeam},         {"crSizeNESW", crSizeNESW},
       {"crSizeNS", crSizeNS},       {"crSizeNWSE", crSizeNWSE},   {"crSizeWE", crSizeWE},
       {"crUpArrow", crUpArrow},     {"crHourGlass", crHourGlass}, {"crDrag", crDrag},
       {"crNoDrop", crNoDrop},       {"crHSplit", crHSplit},       {"crVSplit", crVSplit},
       {"crMultiDrag", crMultiDrag}, {"crSQLWait", crSQLWait},     {"crNo", crNo},
       {"crAppStart", crAppStart},   {"crHelp", crHelp},           {"crHandPoint", crHandPoint},
       {"crSizeAll", crSizeAll}});
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TSizeConstraints

void TSizeConstraints::SetMinWidth(int Value) {
  if (Value == FMinWidth) return;
  FMinWidth = Value;
  // A maximum of 0 means no limit and must stay 0, hence the first test. With a maximum of 100, a
  // new minimum of 150 raises the maximum to 150.
  if (FMaxWidth > 0 && FMinWidth > FMaxWidth) FMaxWidth = FMinWidth;
  Changed();
}

void TSizeConstraints::SetMinHeight(int Value) {
  if (Value == FMinHeight) return;
  FMinHeight = Value;
  if (FMaxHeight > 0 && FMinHeight > FMaxHeight) FMaxHeight = FMinHeight;
  Changed();
}

void TSizeConstraints::SetMaxWidth(int Value) {
  if (Value == FMaxWidth) return;
  FMaxWidth = Value;
  // Setting the maximum to 0 lifts the limit and leaves the minimum alone; without the first test
  // it would pull the minimum down to 0. With a minimum of 80, a new maximum of 50 lowers the
  // minimum to 50.
  if (FMaxWidth > 0 && FMinWidth > FMaxWidth) FMinWidth = FMaxWidth;
  Changed();
}

void TSizeConstraints::SetMaxHeight(int Value) {
  if (Value == FMaxHeight) return;
  FMaxHeight = Value;
  if (FMaxHeight > 0 && FMinHeight > FMaxHeight) FMinHeight = FMaxHeight;
  Changed();
}

void TSizeConstraints::Assign(TPersistent* Source) {
  auto* Other = dynamic_cast<TSizeConstraints*>(Source);
  // A null source also ends up here, because dynamic_cast gives null for it; the base class
  // decides what happens then.
  if (!Other) {
    TPersistent::Assign(Source);
    return;
  }
  // The fields are copied directly instead of through the setters, so that the control is resized
  // once, against the complete set of limits, and not after each value.
  FMinWidth = Other->FMinWidth;
  FMinHeight = Other->FMinHeight;
  FMaxWidth = Other->FMaxWidth;
  FMaxHeight = Other->FMaxHeight;
  Changed();
}

void TSizeConstraints::Constrain(int& Width, int& Height) const {
  // The minimum is applied after the maximum and so has the last word. With limits of 50 and 200,
  // a width of 300 becomes 200 and a width of 20 becomes 50. A minimum of 0 needs no test of its
  // own, as it changes no size that is 0 or more.
  if (FMaxWidth > 0) Width = std::min(Width, FMaxWidth);
  if (FMaxHeight > 0) Height = std::min(Height, FMaxHeight);
  Width = std::max(Width, FMinWidth);
  Height = std::max(Height, FMinHeight);
}

void TSizeConstraints::Changed() {
  if (FControl) FControl->ConstraintsChanged();
}

// ---------------------------------------------------------------------------------------------
// TControl

const TClassInfo& TControl::StaticClass() {
  // The initialiser runs once, on the first call, and registers the enumeration and cursor names
  // before the property table is built.
  static const TClassInfo Info = [] {
    RegisterControlNames();
    return TClassBuilder<TControl>("TControl", &TComponent::StaticClass())
        .Property("Left", &TControl::Left, &TControl::SetLeft, Unpublished)
        .Property("Top", &TControl::Top, &TControl::SetTop, Unpublished)
        .Property("Width", &TControl::Width, &TControl::SetWidth, Unpublished)
        .Property("Height", &TControl::Height, &TControl::SetHeight, Unpublished)
        .Property("ClientWidth", &TControl::ClientWidth, &TControl::SetClientWidth, Unpublished)
        .Property("ClientHeight", &TControl::ClientHeight, &TControl::SetClientHeight, Unpublished)
        .Property("Align", &TControl::Align, &TControl::SetAlign, Default(alNone), Unpublished)
        .Property("Anchors", &TControl::Anchors, &TControl::SetAnchors,
                  Default(TAnchors{akLeft, akTop}), Unpublished)
        .Property("AutoSize", &TControl::AutoSize, &TControl::SetAutoSize, Default(false),
                  Unpublished)
        .Property("Caption", &TControl::Caption, &TControl::SetCaption, Default(""), Unpublished)
        .Property("Text", &TControl::Text, &TControl::SetText, Default(""), Unpublished)
        .Property("Color", &TControl::Color, &TControl::SetColor, Default(clWindow),
                  Stored(&TControl::IsColorStored), Unpublished)
        .Property("Cursor", &TControl::Cursor, &TControl::SetCursor, Default(crDefault),
                  Unpublished)
        .Property("DockSite", &TControl::DockSite, &TControl::SetDockSite, Default(false),
                  Unpublished)
        .Property("DragCursor", &TControl::DragCursor, &TControl::SetDragCursor, Default(crDrag),
                  Unpublished)
        .Property("DragKind", &TControl::DragKind, &TControl::SetDragKind, Default(dkDrag),
                  Unpublished)
        .Property("DragMode", &TControl::DragMode, &TControl::SetDragMode, Default(dmManual),
                  Unpublished)
        .Property("Enabled", &TControl::Enabled, &TControl::SetEnabled, Default(true), Unpublished)
        .Property("Font", &TControl::Font, &TControl::SetFont, Stored(&TControl::IsFontStored),
                  Unpublished)
        .Property("HelpContext", &TControl::HelpContext, &TControl::SetHelpContext, Default(0),
                  Unpublished)
        .Property("Hint", &TControl::Hint, &TControl::SetHint, Default(""), Unpublished)
        .Property("ParentColor", &TControl::ParentColor, &TControl::SetParentColor, Default(false),
                  Unpublished)
        .Property("ParentFont", &TControl::ParentFont, &TControl::SetParentFont, Default(true),
                  Unpublished)
        .Property("ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint,
                  Default(true), Unpublished)
        .Property("ShowHint", &TControl::ShowHint, &TControl::SetShowHint, Default(false),
                  Stored(&TControl::IsShowHintStored), Unpublished)
        .Property("Visible", &TControl::Visible, &TControl::SetVisible, Default(true), Unpublished)
        .Property("OnClick", &TControl::OnClick, Unpublished)
        .Property("OnContextPopup", &TControl::OnContextPopup, Unpublished)
        .Property("OnDblClick", &TControl::OnDblClick, Unpublished)
        .Property("OnMouseDown", &TControl::OnMouseDown, Unpublished)
        .Property("OnMouseMove", &TControl::OnMouseMove, Unpublished)
        .Property("OnMouseUp", &TControl::OnMouseUp, Unpublished)
        .Property("OnMouseEnter", &TControl::OnMouseEnter, Unpublished)
        .Property("OnMouseLeave", &TControl::OnMouseLeave, Unpublished)
        .Property("OnMouseWheel", &TControl::OnMouseWheel, Unpublished)
        .Property("OnMouseWheelDown", &TControl::OnMouseWheelDown, Unpublished)
        .Property("OnMouseWheelUp", &TControl::OnMouseWheelUp, Unpublished)
        .Property("OnResize", &TControl::OnResize, Unpublished)
        .Property("OnStartDrag", &TControl::OnStartDrag, Unpublished)
        .Property("OnDragOver", &TControl::OnDragOver, Unpublished)
        .Property("OnDragDrop", &TControl::OnDragDrop, Unpublished)
        .Property("OnEndDrag", &TControl::OnEndDrag, Unpublished)
        .Property("OnStartDock", &TControl::OnStartDock, Unpublished)
        .Property("OnDockOver", &TControl::OnDockOver, Unpublished)
        .Property("OnDockDrop", &TControl::OnDockDrop, Unpublished)
        .Property("OnEndDock", &TControl::OnEndDock, Unpublished)
        .Property("OnGetSiteInfo", &TControl::OnGetSiteInfo, Unpublished)
        .Property("PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu, Unpublished)
        .Build();
  }();
  return Info;
}

// The font is owned through a raw pointer and deleted in the destructor. OnChange is attached
// after the font has been created, and from then on a change made directly on the object that
// Font() returns also reaches FontObjectChanged.
TControl::TControl(TComponent* AOwner) : TComponent(AOwner), FFont(new TFont) {
  FControlStyle = {csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
  FFont->OnChange = TNotifyEvent([this](TObject* Sender) { FontObjectChanged(Sender); });
}

// The derived parts are already gone when this body runs, so virtual calls made from here reach
// TControl's versions. The control leaves its parent while its own fields, the font included,
// still exist.
TControl::~TControl() {
  BeforeDestruction();
  platform_detail::ForgetControl(this);
  platform_detail::ForgetAccessible(this);
  if (FParent) FParent->RemoveControl(this);
  delete FFont;
}

// The menu is not owned. Registering for its free notification lets Notification clear the pointer
// when the menu is destroyed first; the old menu's registration is dropped so that it no longer
// reports to this control.
void TControl::SetPopupMenu(TPopupMenu* Value) {
  if (Value == FPopupMenu) return;
  if (FPopupMenu) FPopupMenu->RemoveFreeNotification(this);
  FPopupMenu = Value;
  if (Value) Value->FreeNotification(this);
}

void TControl::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FPopupMenu) FPopupMenu = nullptr;
}

void TControl::SetName(const AnsiString& NewName) {
  // This is decided before the inherited SetName runs, because afterwards Name() no longer gives
  // the old name to compare with. Renaming Button1 to OkButton changes the text if it was
  // "Button1" but leaves a text of "Save" alone. While the control or its owner is loading, the
  // text is not touched.
  const bool FollowName = FControlStyle.Contains(csSetCaption) &&
                          !ComponentState().Contains(csLoading) && Name() == FText &&
                          !(Owner() && Owner()->ComponentState().Contains(csLoading));
  TComponent::SetName(NewName);
  if (FollowName) SetText(NewName);
}

// The four single setters go through the virtual SetBounds, so an override of it sees these
// changes too.
void TControl::SetLeft(int Value) { SetBounds(Value, FTop, FWidth, FHeight); }
void TControl::SetTop(int Value) { SetBounds(FLeft, Value, FWidth, FHeight); }
void TControl::SetWidth(int Value) { SetBounds(FLeft, FTop, Value, FHeight); }
void TControl::SetHeight(int Value) { SetBounds(FLeft, FTop, FWidth, Value); }

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  // A size below 0 is kept as 0; the anchors keep the size asked for, so that a control sized
  // by a parent still too small for it (its right edge 8 pixels inside a parent of width 0)
  // comes out as asked once the parent has its size.
  FAskedWidth = AWidth;
  FAskedHeight = AHeight;
  AWidth = std::max(AWidth, 0);
  AHeight = std::max(AHeight, 0);
  FConstraints->Constrain(AWidth, AHeight);
  // Both flags compare with the old fields and must be worked out before these are overwritten.
  // Sized is kept apart so that a mere move sends no WM_SIZE.
  const bool Changed = ALeft != FLeft || ATop != FTop || AWidth != FWidth || AHeight != FHeight;
  const bool Sized = AWidth != FWidth || AHeight != FHeight;
  FLeft = ALeft;
  FTop = ATop;
  FWidth = AWidth;
  FHeight = AHeight;
  // The reference is in place before the parent hears of the change and aligns by it.
  UpdateAnchorRules();
  // The return comes after the anchor update because the size asked for can differ even when the
  // stored one does not: widths of -8 and -20 are both stored as 0.
  if (!Changed) return;
  BoundsChanged();
  if (FAlign != alNone) RequestAlign();
  // The fields are read here instead of the arguments, so the message carries the size as it
  // stands after the alignment requested above.
  if (Sized) Perform(WM_SIZE, 0, MakeSizeLParam(FWidth, FHeight));
  if (FParent) FParent->ControlChanged();
}

TRect TControl::BoundsRect() const { return Bounds(FLeft, FTop, FWidth, FHeight); }

void TControl::SetBoundsRect(const TRect& Rect) {
  SetBounds(Rect.Left, Rect.Top, Rect.Width(), Rect.Height());
}

int TControl::ClientWidth() const { return ClientRect().Width(); }
int TControl::ClientHeight() const { return ClientRect().Height(); }

void TControl::SetClientWidth(int Value) {
  // The difference between the outer and the client width is kept. With a width of 200 and a
  // client width of 184, asking for 300 gives 300 + 16 = 316. The sum is made in 64 bits and
  // saturated, so that extreme values cannot overflow an int.
  SetBounds(FLeft, FTop, SaturatedInt(std::int64_t{FWidth} - ClientWidth() + Value), FHeight);
}

void TControl::SetClientHeight(int Value) {
  SetBounds(FLeft, FTop, FWidth, SaturatedInt(std::int64_t{FHeight} - ClientHeight() + Value));
}

// The base control has no border, so its client area is its whole size; ClientWidth and
// ClientHeight follow an override of this method.
TRect TControl::ClientRect() const { return Rect(0, 0, FWidth, FHeight); }

// The position is added up along the chain of parents. With the parent's client origin at (100,
// 50), a control at (10, 20) has its origin at (110, 70). Without a parent, Left and Top are taken
// as screen coordinates.
TPoint TControl::ClientOrigin() const {
  if (!FParent) return Point(FLeft, FTop);
  const TPoint Origin = FParent->ClientOrigin();
  return Point(Origin.x + FLeft, Origin.y + FTop);
}

TPoint TControl::ClientToScreen(const TPoint& P) const {
  const TPoint Origin = ClientOrigin();
  return Point(P.x + Origin.x, P.y + Origin.y);
}

TPoint TControl::ScreenToClient(const TPoint& P) const {
  const TPoint Origin = ClientOrigin();
  return Point(P.x - Origin.x, P.y - Origin.y);
}

void TControl::SetAlign(TAlign Value) {
  if (Value == FAlign) return;
  FAlign = Value;
  // No longer aligned, the control is anchored where its alignment left it.
  if (Value == alNone) UpdateAnchorRules();
  // This is also needed when the new value is alNone, because the siblings may now take the space
  // the control was holding.
  RequestAlign();
}

void TControl::SetAnchors(TAnchors Value) {
  // Changing the anchors does not move the control; it only takes a new reference from the present
  // bounds.
  if (Value == FAnchors) return;
  FAnchors = Value;
  UpdateAnchorRules();
}

void TControl::SetAutoSize(bool Value) {
  if (Value == FAutoSize) return;
  FAutoSize = Value;
  if (Value) AdjustSize();
}

void TControl::AdjustSize() {
  // FAutoSizing stops a nested call when the SetBounds below leads back here. During loading
  // nothing is sized, and Loaded calls this method again later.
  if (!FAutoSize || FAutoSizing || ComponentState().Contains(csLoading)) return;
  int NewWidth = FWidth;
  int NewHeight = FHeight;
  // CanAutoSize receives the current size and may change either value; when it returns false the
  // bounds stay as they are.
  if (!CanAutoSize(NewWidth, NewHeight)) return;
  FAutoSizing = true;
  SetBounds(FLeft, FTop, NewWidth, NewHeight);
  FAutoSizing = false;
}

// The base control knows of no content to measure, so AutoSize has no effect until a derived class
// overrides this.
bool TControl::CanAutoSize(int&, int&) { return false; }

void TControl::RequestAlign() {
  if (FParent) FParent->Realign();
}

void TControl::SetVisible(bool Value) {
  if (Value == FVisible) return;
  FVisible = Value;
  VisibleChanged();
  if (FAlign != alNone) RequestAlign();
  if (FParent) FParent->ControlChanged();
  NotifyAccessibleChange(this, acState);
}

// The question is passed up through the parents. A control without a parent gives false here, so a
// top-level window has to answer through its own override.
bool TControl::Showing() const { return FVisible && FParent && FParent->Showing(); }

void TControl::Show() { SetVisible(true); }
void TControl::Hide() { SetVisible(false); }

void TControl::SetEnabled(bool Value) {
  if (Value == FEnabled) return;
  FEnabled = Value;
  EnabledChanged();
  NotifyAccessibleChange(this, acState);
}

// SetEnabled changes only the control's own flag, so a child of a disabled parent can still have
// Enabled true; this walk up the parents gives the effective state.
bool TControl::IsEnabled() const {
  for (const TControl* C = this; C; C = C->FParent)
    if (!C->FEnabled) return false;
  return true;
}

void TControl::SetColor(TColor Value) {
  // The flag is cleared before the comparison, so that setting the colour the control already has
  // still detaches it from its parent.
  FParentColor = false;
  if (Value == FColor) return;
  FColor = Value;
  ColorChanged();
}

void TControl::SetParentColor(bool Value) {
  if (Value == FParentColor) return;
  FParentColor = Value;
  // Switching the flag on takes the parent's colour at once; switching it off keeps the current
  // colour.
  if (Value) ParentColorChanged();
}

void TControl::ParentColorChanged() {
  if (!FParentColor || !FParent) return;
  if (FParent->Color() != FColor) {
    // The field is written directly because SetColor would clear FParentColor and end the
    // following.
    FColor = FParent->Color();
    ColorChanged();
  }
}

void TControl::SetFont(TFont* Value) {
  if (Value && Value != FFont) FFont->Assign(Value);
}

void TControl::FontObjectChanged(TObject*) {
  // A font change that does not come from ParentFontChanged means the control now has a font of
  // its own, so it stops following its parent.
  if (!FTakingParentFont) FParentFont = false;
  FontChanged();
}

void TControl::SetParentFont(bool Value) {
  if (Value == FParentFont) return;
  FParentFont = Value;
  if (Value) ParentFontChanged();
}

void TControl::ParentFontChanged() {
  if (!FParentFont || !FParent) return;
  // Equal fonts are left alone, which spares the control a needless FontChanged.
  if (*FParent->Font() == *FFont) return;
  // The flag tells FontObjectChanged that this change comes from the parent. Without it, the first
  // font taken over would clear FParentFont and later changes of the parent's font would be
  // ignored.
  FTakingParentFont = true;
  FFont->Assign(FParent->Font());
  FTakingParentFont = false;
}

void TControl::SetCursor(TCursor Value) {
  if (Value == FCursor) return;
  FCursor = Value;
  CursorChanged();
}

void TControl::SetHint(const AnsiString& Value) {
  if (Value == FHint) return;
  FHint = Value;
  HintChanged();
  NotifyAccessibleChange(this, acName);
}

void TControl::SetShowHint(bool Value) {
  // As with the colour, an explicit value ends the following even if it equals the stored one.
  FParentShowHint = false;
  if (Value == FShowHint) return;
  FShowHint = Value;
  HintChanged();
}

void TControl::SetParentShowHint(bool Value) {
  if (Value == FParentShowHint) return;
  // Unlike the colour and the font, no value is copied from the parent; EffectiveShowHint looks it
  // up when asked, and FShowHint keeps the control's own setting.
  FParentShowHint = Value;
  HintChanged();
}

bool TControl::EffectiveShowHint() const {
  // With FShowHint false here and true in a parent that follows nobody, the result is true. A
  // control that has no parent falls back on its own value.
  if (FParentShowHint && FParent) return FParent->EffectiveShowHint();
  return FShowHint;
}

void TControl::SetText(const AnsiString& Value) {
  // The comparison uses GetText and not FText, since an override may keep the live text elsewhere
  // and FText may then be out of date.
  if (Value == GetText()) return;
  FText = Value;
  TextChanged();
  NotifyAccessibleChange(this, acName);
}

void TControl::SetParent(TWinControl* AParent) {
  if (AParent == FParent) return;
  // The check comes before the removal, so a refused call leaves the control in its present
  // parent. A null AParent only takes the control out.
  if (AParent == this) throw EInvalidOperation("A control cannot have itself as its parent");
  if (FParent) FParent->RemoveControl(this);
  if (AParent) AParent->InsertControl(this);
}

TComponent* TControl::GetParentComponent() const { return FParent; }

void TControl::SetParentComponent(TComponent* Value) {
  // A component that is not a window control, or null, is ignored and the parent stays as it was.
  if (auto* Win = dynamic_cast<TWinControl*>(Value)) SetParent(Win);
}

bool TControl::HasParent() const { return true; }

TCustomForm* TControl::ParentForm() const { return GetParentForm(this); }

void TControl::Invalidate() {
  if (FParent && FVisible) FParent->InvalidateRect(BoundsRect(), !FControlStyle.Contains(csOpaque));
}

void TControl::InvalidateRect(const TRect& R, bool Erase) {
  if (!FParent || !FVisible) return;
  // For a control at (10, 20) of size 100 x 50, the area (0, 0, 200, 10) becomes (10, 20, 210, 30)
  // in the parent and is clipped to (10, 20, 110, 30). An area wholly outside the control asks for
  // no paint.
  TRect InParent = R;
  OffsetRect(InParent, FLeft, FTop);
  TRect Clipped;
  if (IntersectRect(Clipped, InParent, BoundsRect())) FParent->InvalidateRect(Clipped, Erase);
}

void TControl::Update() {
  if (FParent) FParent->Update();
}

void TControl::Repaint() {
  Invalidate();
  Update();
}

void TControl::SetZOrder(bool TopMost) {
  if (!FParent) return;
  auto& List = FParent->FControls;
  // The end of the parent's list is the top. From A, B, C, bringing B to the front gives A, C, B
  // and sending it to the back gives B, A, C. The control must be in the list, as erase needs a
  // valid element, and the insert position is taken after the erase because that invalidates
  // iterators.
  List.erase(std::find(List.begin(), List.end(), this));
  List.insert(TopMost ? List.end() : List.begin(), this);
  Invalidate();
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int X, int Y) { OnMouseMove(this, Shift, X, Y); }

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  OnMouseUp(this, Button, Shift, X, Y);
}

bool TControl::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
  bool Handled = false;
  OnMouseWheel(this, Shift, WheelDelta, MousePos, Handled);
  if (Handled) return true;
  // A delta of 0 raises neither event. Handled is passed by reference, so the handler called here
  // decides the result.
  if (WheelDelta < 0)
    OnMouseWheelDown(this, Shift, MousePos, Handled);
  else if (WheelDelta > 0)
    OnMouseWheelUp(this, Shift, MousePos, Handled);
  return Handled;
}

void TControl::Click() { OnClick(this); }
void TControl::DblClick() { OnDblClick(this); }

void TControl::Resize() { OnResize(this); }

void TControl::Loaded() {
  TComponent::Loaded();
  // The font and the colour are settled before AdjustSize, as the size of the content may depend
  // on the font. AdjustSize does nothing while csLoading is set, so it cannot be moved ahead of
  // the inherited Loaded.
  if (FParentFont) ParentFontChanged();
  if (FParentColor) ParentColorChanged();
  AdjustSize();
  // Read at the parent's size as laid out: the anchors keep the distances the layout gives.
  UpdateAnchorRules();
}

// The limits are copied into the control's own object, and the Assign leads back through
// ConstraintsChanged to SetBounds.
void TControl::SetConstraints(TSizeConstraints* Value) { FConstraints->Assign(Value); }

// Passing the current bounds again lets SetBounds apply the new limits. A width of 200 shrinks to
// 150 under a new maximum of 150, and stays 150 when that maximum is lifted, because the earlier
// width is not restored.
void TControl::ConstraintsChanged() { SetBounds(FLeft, FTop, FWidth, FHeight); }

// A derived class can react by overriding the hook or by handling the message; an override that
// does not call the inherited hook also suppresses the message.
void TControl::TextChanged() { Perform(CM_TEXTCHANGED, 0, 0); }
void TControl::BoundsChanged() {}
// A control that is hidden or disabled loses the mouse capture, for itself and its children.
void TControl::VisibleChanged() {
  // The capture is given up before the message goes out, so handlers of the message already find
  // it released.
  if (!FVisible) platform_detail::CancelMouseCapture(this);
  Perform(CM_VISIBLECHANGED, FVisible ? 1 : 0, 0);
}
void TControl::EnabledChanged() {
  if (!FEnabled) platform_detail::CancelMouseCapture(this);
  // The message carries no state, unlike CM_VISIBLECHANGED with its 1 or 0, so a handler has to
  // read Enabled.
  Perform(CM_ENABLEDCHANGED, 0, 0);
}
void TControl::FontChanged() { Perform(CM_FONTCHANGED, 0, 0); }
void TControl::ColorChanged() { Perform(CM_COLORCHANGED, 0, 0); }
void TControl::CursorChanged() { Perform(CM_CURSORCHANGED, 0, 0); }
void TControl::HintChanged() { Perform(CM_SHOWHINTCHANGED, 0, 0); }
