#include "platform/vcl/Controls.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/rtl/Guards.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/AccessibleQt.h"
#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/GraphicsQt.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Timers.h"
#include "platform/vcl/WinApi.h"

using platform_detail::TControlWidgetAccess;
using platform_detail::WindowWidget;

// ---------------------------------------------------------------------------------------------
// Access keys

char GetHotkey(const AnsiString& Caption) {
  for (size_t I = 0; I + 1 < Caption.size(); ++I) {
    if (Caption[I] != '&') continue;
    if (Caption[I + 1] == '&') {
      ++I;
      continue;
    }
    return static_cast<char>(std::toupper(static_cast<unsigned char>(Caption[I + 1])));
  }
  return 0;
}

AnsiString StripHotkey(const AnsiString& Caption) {
  AnsiString Result;
  Result.reserve(Caption.size());
  for (size_t I = 0; I < Caption.size(); ++I) {
    if (Caption[I] == '&' && I + 1 < Caption.size())
      ++I;
    else if (Caption[I] == '&')
      continue;
    Result += Caption[I];
  }
  return Result;
}

bool IsAccel(unsigned Key, const AnsiString& Caption) {
  char Hotkey = GetHotkey(Caption);
  return Hotkey != 0 && Key < 256 &&
         std::toupper(static_cast<int>(Key)) == static_cast<unsigned char>(Hotkey);
}

TCustomForm* GetParentForm(const TControl* Control) {
  if (!Control) return nullptr;
  const TControl* Top = Control;
  while (Top->Parent()) Top = Top->Parent();
  return dynamic_cast<TCustomForm*>(const_cast<TControl*>(Top));
}

namespace {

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

// A control's extent along one axis as SetBounds was last asked for it (possibly below 0),
// unless the extent has been set otherwise since.
int AskedExtent(int Asked, int Extent) { return std::max(Asked, 0) == Extent ? Asked : Extent; }

// The anchors' reference along one axis. In a parent with no size along it, a control whose far
// edge (anchored to it) or centre (anchored to neither edge) lies within the parent was placed
// by that empty size and keeps its distance from it; one that lies beyond it was placed for the
// size the parent is going to have, and takes its reference once the parent has a size.
platform_detail::TAnchorSpan TakeSpan(int Start, int Extent, int ParentExtent, bool Far) {
  const std::int64_t Point = std::int64_t{Start} + (Far ? Extent : Extent / 2);
  return {Start, Extent, ParentExtent, ParentExtent > 0 || Point <= 0, ParentExtent};
}

// The parent's extent a control's bounds are for when they are set: the parent's client extent,
// except while the parent places its children (Aligning). A control not placed yet then still
// stands where the parent's previous size put it, so that a change of its bounds meanwhile (its
// auto-size, when a sibling's OnResize changes its caption) is taken at that size, and the
// parent goes on to place it by its new one.
int ReferenceExtent(const platform_detail::TAnchorSpan& Span, int ParentExtent, bool Aligning) {
  return Aligning && Span.PlacedFor >= 0 ? Span.PlacedFor : ParentExtent;
}

// The start and extent along one axis in a parent of client extent Parent; Near and Far tell
// whether the control is anchored to the near (left, top) and the far (right, bottom) edge.
void PlaceSpan(platform_detail::TAnchorSpan& Span, bool Near, bool Far, int Parent, int& Start,
               int& Extent) {
  Span.PlacedFor = Parent;
  if (Near && !Far) return;
  if (!Span.Taken) {
    if (Parent <= 0) return;
    Span.ParentExtent = Parent;
    Span.Taken = true;
  }
  // Edges carried beyond the 32-bit range stop at its end.
  const int Grown = Parent - Span.ParentExtent;
  Start = Span.Start;
  Extent = Span.Extent;
  if (Near) {
    Extent = SaturatedInt(std::int64_t{Extent} + Grown);
  } else if (Far) {
    Start = SaturatedInt(std::int64_t{Start} + Grown);
  } else {
    // The centre stays at the same proportion of the extent; taken in a parent that had none,
    // at the same distance from the middle.
    const double Centre = Span.Start + Span.Extent / 2.0;
    const double NewCentre =
        Span.ParentExtent > 0 ? Centre * Parent / Span.ParentExtent : Centre + Parent / 2.0;
    Start = SaturatedInt(std::llround(
        std::clamp(NewCentre - Span.Extent / 2.0, double{INT32_MIN}, double{INT32_MAX})));
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TControl

// ---------------------------------------------------------------------------------------------
// TSizeConstraints

void TSizeConstraints::SetMinWidth(int Value) {
  if (Value == FMinWidth) return;
  FMinWidth = Value;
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
  if (!Other) {
    TPersistent::Assign(Source);
    return;
  }
  FMinWidth = Other->FMinWidth;
  FMinHeight = Other->FMinHeight;
  FMaxWidth = Other->FMaxWidth;
  FMaxHeight = Other->FMaxHeight;
  Changed();
}

void TSizeConstraints::Constrain(int& Width, int& Height) const {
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

TControl::TControl(TComponent* AOwner) : TComponent(AOwner), FFont(new TFont) {
  FControlStyle = {csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
  FFont->OnChange = TNotifyEvent([this](TObject* Sender) { FontObjectChanged(Sender); });
}

TControl::~TControl() {
  BeforeDestruction();
  platform_detail::ForgetControl(this);
  platform_detail::ForgetAccessible(this);
  if (FParent) FParent->RemoveControl(this);
  delete FFont;
}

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
  const bool FollowName = FControlStyle.Contains(csSetCaption) &&
                          !ComponentState().Contains(csLoading) && Name() == FText &&
                          !(Owner() && Owner()->ComponentState().Contains(csLoading));
  TComponent::SetName(NewName);
  if (FollowName) SetText(NewName);
}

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
  const bool Changed = ALeft != FLeft || ATop != FTop || AWidth != FWidth || AHeight != FHeight;
  const bool Sized = AWidth != FWidth || AHeight != FHeight;
  FLeft = ALeft;
  FTop = ATop;
  FWidth = AWidth;
  FHeight = AHeight;
  // The reference is in place before the parent hears of the change and aligns by it.
  UpdateAnchorRules();
  if (!Changed) return;
  BoundsChanged();
  if (FAlign != alNone) RequestAlign();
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
  SetBounds(FLeft, FTop, SaturatedInt(std::int64_t{FWidth} - ClientWidth() + Value), FHeight);
}

void TControl::SetClientHeight(int Value) {
  SetBounds(FLeft, FTop, FWidth, SaturatedInt(std::int64_t{FHeight} - ClientHeight() + Value));
}

TRect TControl::ClientRect() const { return Rect(0, 0, FWidth, FHeight); }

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
  RequestAlign();
}

void TControl::SetAnchors(TAnchors Value) {
  if (Value == FAnchors) return;
  FAnchors = Value;
  UpdateAnchorRules();
}

void TControl::UpdateAnchorRules() {
  if (FAnchorMoving) return;
  // An aligned control takes its reference when it stops being aligned; one being read, once
  // the whole layout is read. Until then its parent does not place it by its anchors.
  if (!FParent || FAlign != alNone || HasDefaultAnchors() || ComponentState().Contains(csLoading)) {
    FAnchorAcross.PlacedFor = FAnchorDown.PlacedFor = -1;
    return;
  }
  const TRect Client = FParent->ClientRect();
  const bool Aligning = FParent->FAligning;
  FAnchorAcross = TakeSpan(FLeft, AskedExtent(FAskedWidth, FWidth),
                           ReferenceExtent(FAnchorAcross, Client.Width(), Aligning),
                           FAnchors.Contains(akRight));
  FAnchorDown = TakeSpan(FTop, AskedExtent(FAskedHeight, FHeight),
                         ReferenceExtent(FAnchorDown, Client.Height(), Aligning),
                         FAnchors.Contains(akBottom));
}

void TControl::AnchorToParent(int ParentWidth, int ParentHeight) {
  int NewLeft = FLeft;
  int NewTop = FTop;
  int NewWidth = AskedExtent(FAskedWidth, FWidth);
  int NewHeight = AskedExtent(FAskedHeight, FHeight);
  PlaceSpan(FAnchorAcross, FAnchors.Contains(akLeft), FAnchors.Contains(akRight), ParentWidth,
            NewLeft, NewWidth);
  PlaceSpan(FAnchorDown, FAnchors.Contains(akTop), FAnchors.Contains(akBottom), ParentHeight,
            NewTop, NewHeight);
  const TRestore Moving(FAnchorMoving, true);
  SetBounds(NewLeft, NewTop, NewWidth, NewHeight);
}

bool TControl::FollowsParentWidth() const {
  if (FAlign == alNone) return (FAnchors & TAnchors{akLeft, akRight}) != TAnchors{akLeft};
  return FAlign == alTop || FAlign == alBottom || FAlign == alClient;
}

bool TControl::FollowsParentHeight() const {
  if (FAlign == alNone) return (FAnchors & TAnchors{akTop, akBottom}) != TAnchors{akTop};
  return FAlign == alLeft || FAlign == alRight || FAlign == alClient;
}

void TControl::SetAutoSize(bool Value) {
  if (Value == FAutoSize) return;
  FAutoSize = Value;
  if (Value) AdjustSize();
}

void TControl::AdjustSize() {
  if (!FAutoSize || FAutoSizing || ComponentState().Contains(csLoading)) return;
  int NewWidth = FWidth;
  int NewHeight = FHeight;
  if (!CanAutoSize(NewWidth, NewHeight)) return;
  FAutoSizing = true;
  SetBounds(FLeft, FTop, NewWidth, NewHeight);
  FAutoSizing = false;
}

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

bool TControl::Showing() const { return FVisible && FParent && FParent->Showing(); }

void TControl::Show() { SetVisible(true); }
void TControl::Hide() { SetVisible(false); }

void TControl::SetEnabled(bool Value) {
  if (Value == FEnabled) return;
  FEnabled = Value;
  EnabledChanged();
  NotifyAccessibleChange(this, acState);
}

bool TControl::IsEnabled() const {
  for (const TControl* C = this; C; C = C->FParent)
    if (!C->FEnabled) return false;
  return true;
}

void TControl::SetColor(TColor Value) {
  FParentColor = false;
  if (Value == FColor) return;
  FColor = Value;
  ColorChanged();
}

void TControl::SetParentColor(bool Value) {
  if (Value == FParentColor) return;
  FParentColor = Value;
  if (Value) ParentColorChanged();
}

void TControl::ParentColorChanged() {
  if (!FParentColor || !FParent) return;
  if (FParent->Color() != FColor) {
    FColor = FParent->Color();
    ColorChanged();
  }
}

void TControl::SetFont(TFont* Value) {
  if (Value && Value != FFont) FFont->Assign(Value);
}

void TControl::FontObjectChanged(TObject*) {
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
  if (*FParent->Font() == *FFont) return;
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
  FParentShowHint = false;
  if (Value == FShowHint) return;
  FShowHint = Value;
  HintChanged();
}

void TControl::SetParentShowHint(bool Value) {
  if (Value == FParentShowHint) return;
  FParentShowHint = Value;
  HintChanged();
}

bool TControl::EffectiveShowHint() const {
  if (FParentShowHint && FParent) return FParent->EffectiveShowHint();
  return FShowHint;
}

void TControl::SetText(const AnsiString& Value) {
  if (Value == GetText()) return;
  FText = Value;
  TextChanged();
  NotifyAccessibleChange(this, acName);
}

void TControl::SetParent(TWinControl* AParent) {
  if (AParent == FParent) return;
  if (AParent == this) throw EInvalidOperation("A control cannot have itself as its parent");
  if (FParent) FParent->RemoveControl(this);
  if (AParent) AParent->InsertControl(this);
}

TComponent* TControl::GetParentComponent() const { return FParent; }

void TControl::SetParentComponent(TComponent* Value) {
  if (auto* Win = dynamic_cast<TWinControl*>(Value)) SetParent(Win);
}

bool TControl::HasParent() const { return true; }

TCustomForm* TControl::ParentForm() const { return GetParentForm(this); }

void TControl::Invalidate() {
  if (FParent && FVisible) FParent->InvalidateRect(BoundsRect(), !FControlStyle.Contains(csOpaque));
}

void TControl::InvalidateRect(const TRect& R, bool Erase) {
  if (!FParent || !FVisible) return;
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
  List.erase(std::find(List.begin(), List.end(), this));
  List.insert(TopMost ? List.end() : List.begin(), this);
  Invalidate();
}

intptr_t TControl::Perform(unsigned Msg, intptr_t WParam, intptr_t LParam) {
  TMessage Message{Msg, WParam, LParam, 0};
  Dispatch(Message);
  return Message.Result;
}

void TControl::WMMouse(TMessage& Message) {
  const TWMMouse Mouse{Message};
  const int X = Mouse.XPos();
  const int Y = Mouse.YPos();
  TShiftState Shift = Mouse.Shift();
  auto ButtonOf = [](unsigned Msg) {
    switch (Msg) {
      case WM_RBUTTONDOWN:
      case WM_RBUTTONUP:
      case WM_RBUTTONDBLCLK:
        return mbRight;
      case WM_MBUTTONDOWN:
      case WM_MBUTTONUP:
      case WM_MBUTTONDBLCLK:
        return mbMiddle;
      default:
        return mbLeft;
    }
  };
  const TMouseButton Button = ButtonOf(Message.Msg);
  switch (Message.Msg) {
    case WM_MOUSEMOVE:
      MouseMove(Shift, X, Y);
      break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      if (Button == mbLeft && FControlStyle.Contains(csClickEvents)) FPressed = true;
      MouseDown(Button, Shift, X, Y);
      break;
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
      if (FControlStyle.Contains(csDoubleClicks)) {
        if (Button == mbLeft && FControlStyle.Contains(csClickEvents)) DblClick();
        Shift << ssDouble;
      } else if (Button == mbLeft && FControlStyle.Contains(csClickEvents)) {
        FPressed = true;
      }
      MouseDown(Button, Shift, X, Y);
      break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: {
      const bool Clicked = Button == mbLeft && FPressed;
      if (Button == mbLeft) FPressed = false;
      MouseUp(Button, Shift, X, Y);
      if (Clicked && PtInRect(ClientRect(), Point(X, Y))) Click();
      break;
    }
    default:
      break;
  }
}

void TControl::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
      WMMouse(Message);
      break;
    case WM_MOUSEWHEEL: {
      const TPoint Pos = Point(MouseLParamX(Message.LParam), MouseLParamY(Message.LParam));
      const int Delta =
          static_cast<int16_t>((static_cast<uintptr_t>(Message.WParam) >> 16) & 0xFFFF);
      Message.Result = DoMouseWheel(TWMMouse{Message}.Shift(), Delta, Pos) ? 1 : 0;
      break;
    }
    case WM_CANCELMODE:
      // The press lost the pointer: no click follows it.
      FPressed = false;
      break;
    case CM_MOUSEENTER:
      OnMouseEnter(this);
      break;
    case CM_MOUSELEAVE:
      OnMouseLeave(this);
      break;
    case CM_ENABLEDCHANGED:
    case CM_COLORCHANGED:
    case CM_FONTCHANGED:
    case CM_TEXTCHANGED:
      Invalidate();
      break;
    case CM_VISIBLECHANGED:
      if (FParent && !IsWindowed()) FParent->InvalidateRect(BoundsRect(), true);
      break;
    case WM_SIZE:
      if (!ComponentState().Contains(csLoading)) Resize();
      break;
    case CM_PARENTFONTCHANGED:
      ParentFontChanged();
      break;
    case CM_PARENTCOLORCHANGED:
      ParentColorChanged();
      break;
    case CM_PARENTSHOWHINTCHANGED:
      break;
    default:
      DefaultHandler(Message);
      break;
  }
}

void TControl::DefaultHandler(TMessage&) {}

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
  if (FParentFont) ParentFontChanged();
  if (FParentColor) ParentColorChanged();
  AdjustSize();
  // Read at the parent's size as laid out: the anchors keep the distances the layout gives.
  UpdateAnchorRules();
}

void TControl::SetConstraints(TSizeConstraints* Value) { FConstraints->Assign(Value); }

void TControl::ConstraintsChanged() { SetBounds(FLeft, FTop, FWidth, FHeight); }

void TControl::TextChanged() { Perform(CM_TEXTCHANGED, 0, 0); }
void TControl::BoundsChanged() {}
// A control that is hidden or disabled loses the mouse capture, for itself and its children.
void TControl::VisibleChanged() {
  if (!FVisible) platform_detail::CancelMouseCapture(this);
  Perform(CM_VISIBLECHANGED, FVisible ? 1 : 0, 0);
}
void TControl::EnabledChanged() {
  if (!FEnabled) platform_detail::CancelMouseCapture(this);
  Perform(CM_ENABLEDCHANGED, 0, 0);
}
void TControl::FontChanged() { Perform(CM_FONTCHANGED, 0, 0); }
void TControl::ColorChanged() { Perform(CM_COLORCHANGED, 0, 0); }
void TControl::CursorChanged() { Perform(CM_CURSORCHANGED, 0, 0); }
void TControl::HintChanged() { Perform(CM_SHOWHINTCHANGED, 0, 0); }

// ---------------------------------------------------------------------------------------------
// TWinControl

const TClassInfo& TWinControl::StaticClass() {
  static const TClassInfo Info =
      TClassBuilder<TWinControl>("TWinControl", &TControl::StaticClass())
          .Property("Ctl3D", &TWinControl::Ctl3D, &TWinControl::SetCtl3D, Default(true),
                    Stored(&TWinControl::IsCtl3DStored), Unpublished)
          .Property("ImeMode", &TWinControl::ImeMode, &TWinControl::SetImeMode, Default(imDontCare),
                    Unpublished)
          .Property("ImeName", &TWinControl::ImeName, &TWinControl::SetImeName, Default(""),
                    Unpublished)
          .Property("ParentCtl3D", &TWinControl::ParentCtl3D, &TWinControl::SetParentCtl3D,
                    Default(true), Unpublished)
          .Property("TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder, Default(-1),
                    Unpublished)
          .Property("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop, Default(false),
                    Unpublished)
          .Property("OnEnter", &TWinControl::OnEnter, Unpublished)
          .Property("OnExit", &TWinControl::OnExit, Unpublished)
          .Property("OnKeyDown", &TWinControl::OnKeyDown, Unpublished)
          .Property("OnKeyPress", &TWinControl::OnKeyPress, Unpublished)
          .Property("OnKeyUp", &TWinControl::OnKeyUp, Unpublished)
          .Property("OnUnDock", &TWinControl::OnUnDock, Unpublished)
          .Build();
  return Info;
}

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

TWinControl::~TWinControl() {
  BeforeDestruction();
  platform_detail::ForgetControl(this);
  if (FParent) FParent->RemoveControl(this);
  // A windowed control destroys no other control: its children stay, without a parent.
  while (!FControls.empty()) {
    TControl* Child = FControls.back();
    FControls.pop_back();
    if (auto* Win = dynamic_cast<TWinControl*>(Child)) Win->DestroyWnd();
    Child->FParent = nullptr;
  }
  FTabList.clear();
  DestroyWnd();
}

TControl* TWinControl::Controls(int Index) const {
  if (Index < 0 || Index >= ControlCount())
    throw EListError(Format("List index out of bounds (%d)", Index));
  return FControls[static_cast<size_t>(Index)];
}

void TWinControl::InsertControl(TControl* AControl) {
  if (!AControl || AControl->FParent == this) return;
  if (AControl->FParent) AControl->FParent->RemoveControl(AControl);
  for (TWinControl* P = this; P; P = P->FParent)
    if (P == AControl) throw EInvalidOperation("A control cannot be a child of its own child");
  FControls.push_back(AControl);
  AControl->FParent = this;
  // Anchored, it stands where the program put it in this parent, not where another placed it.
  AControl->FAnchorAcross.PlacedFor = AControl->FAnchorDown.PlacedFor = -1;
  AControl->UpdateAnchorRules();
  auto* Win = dynamic_cast<TWinControl*>(AControl);
  if (Win) FTabList.push_back(Win);
  AControl->ParentFontChanged();
  AControl->ParentColorChanged();
  if (Win) Win->ParentCtl3DChanged();
  if (Win) {
    if (HandleAllocated()) {
      if (Win->HandleAllocated()) {
        QWidget* W = WindowWidget(Win);
        W->setParent(WindowWidget(this));
        W->setGeometry(Win->FLeft, Win->FTop, Win->FWidth, Win->FHeight);
        W->setVisible(Win->FVisible);
      } else {
        Win->HandleNeeded();
      }
    }
  } else {
    AControl->Invalidate();
  }
  if (AControl->FAlign != alNone && AControl->FVisible) Realign();
  ControlChanged();
}

void TWinControl::RemoveControl(TControl* AControl) {
  auto It = std::find(FControls.begin(), FControls.end(), AControl);
  if (It == FControls.end()) return;
  if (!AControl->IsWindowed()) AControl->Invalidate();
  FControls.erase(It);
  if (auto* Win = dynamic_cast<TWinControl*>(AControl)) {
    FTabList.erase(std::remove(FTabList.begin(), FTabList.end(), Win), FTabList.end());
    for (TWinControl* P = this; P; P = P->FParent)
      if (auto* Form = dynamic_cast<TCustomForm*>(P))
        TControlWidgetAccess::ControlRemoving(Form, Win);
    if (Win->HandleAllocated()) Win->DestroyWnd();
  }
  AControl->FParent = nullptr;
  if (AControl->FAlign != alNone) Realign();
  ControlChanged();
}

bool TWinControl::ContainsControl(const TControl* AControl) const {
  for (const TControl* C = AControl; C; C = C->Parent())
    if (C == this) return true;
  return false;
}

TControl* TWinControl::ControlAtPos(const TPoint& Pos, bool AllowDisabled,
                                    bool AllowWinControls) const {
  for (auto It = FControls.rbegin(); It != FControls.rend(); ++It) {
    TControl* C = *It;
    if (!AllowWinControls && C->IsWindowed()) continue;
    if (!C->Visible() || (!AllowDisabled && !C->Enabled())) continue;
    if (PtInRect(C->BoundsRect(), Pos)) return C;
  }
  return nullptr;
}

void TWinControl::HandleNeeded() {
  if (FHandle) return;
  if (FParent) FParent->HandleNeeded();
  if (!FHandle) CreateWnd();
}

HWND TWinControl::Handle() {
  HandleNeeded();
  return FHandle;
}

void TWinControl::CreateParams(TCreateParams& Params) {
  Params.Style = WS_CHILD | WS_CLIPSIBLINGS;
  if (Visible()) Params.Style |= WS_VISIBLE;
  if (FTabStop) Params.Style |= WS_TABSTOP;
  Params.ExStyle = 0;
}

void TWinControl::CreateWindowHandle(const TCreateParams&) {
  auto* Widget = new platform_detail::TControlWidget(this, platform_detail::ParentWidgetOf(this));
  platform_detail::AttachWidget(this, Widget);
}

void TWinControl::CreateWnd() {
  TCreateParams Params;
  CreateParams(Params);
  CreateWindowHandle(Params);
  if (!FHandle) throw EOutOfResources("Error creating window");
  FWindowStyle = Params.Style;
  FWindowExStyle = Params.ExStyle;
  InitializeWindow();
  platform_detail::AccessibleWindowMade(this);
  for (TControl* Child : FControls)
    if (auto* Win = dynamic_cast<TWinControl*>(Child)) Win->HandleNeeded();
}

void TWinControl::InitializeWindow() {
  QWidget* W = WindowWidget(this);
  W->setMouseTracking(true);
  W->setFocusPolicy(FNativeWindow ? Qt::StrongFocus : Qt::NoFocus);
  W->setFont(platform_detail::ToQFont(*Font()));
  W->setEnabled(Enabled());
  if (Cursor() != crDefault) W->setCursor(platform_detail::CursorShape(Cursor()));
  if (!W->isWindow()) {
    UpdateOpacity();
    W->setGeometry(Left(), Top(), Width(), Height());
    W->setVisible(Visible());
  }
}

void TWinControl::UpdateOpacity() {
  QWidget* W = WindowWidget(this);
  if (!W || FNativeWindow || W->isWindow()) return;
  // A window covers what lies behind it unless it is made transparent or has no colour; then
  // Qt paints the parent and the siblings beneath first.
  const bool Opaque = !(FWindowExStyle & WS_EX_TRANSPARENT) && Color() != clNone;
  W->setAttribute(Qt::WA_OpaquePaintEvent, Opaque);
}

void TWinControl::DestroyWnd() {
  if (!FHandle) return;
  for (TControl* Child : FControls)
    if (auto* Win = dynamic_cast<TWinControl*>(Child)) Win->DestroyWnd();
  QWidget* W = WindowWidget(this);
  platform_detail::StopTimers(FHandle);
  if (auto* Base = dynamic_cast<platform_detail::TControlWidgetBase*>(W)) Base->Detach();
  FHandle = nullptr;
  platform_detail::ForgetWidget(W);
  if (platform_detail::WidgetRouting(W)) {
    // The widget is handling one of its own events: let it finish first.
    W->hide();
    W->setParent(nullptr);
    W->deleteLater();
  } else {
    delete W;
  }
}

void TWinControl::RecreateWnd() {
  if (!FHandle) return;
  // The focus goes back to where it was, in this control or one of its children.
  TWinControl* Focused = platform_detail::ControlOfWidget(QApplication::focusWidget());
  if (!ContainsControl(Focused)) Focused = nullptr;
  DestroyWnd();
  HandleNeeded();
  if (Focused && Focused->CanFocus()) Focused->SetFocus();
}

int TWinControl::TabOrder() const {
  if (!FParent) return -1;
  const auto& List = FParent->FTabList;
  auto It = std::find(List.begin(), List.end(), this);
  return It == List.end() ? -1 : static_cast<int>(It - List.begin());
}

void TWinControl::SetTabOrder(int Value) {
  if (ComponentState().Contains(csLoading)) {
    FTabOrder = Value;
    return;
  }
  if (!FParent) return;
  auto& List = FParent->FTabList;
  auto It = std::find(List.begin(), List.end(), this);
  if (It == List.end()) return;
  List.erase(It);
  const int Count = static_cast<int>(List.size());
  if (Value < 0 || Value > Count) Value = Count;
  List.insert(List.begin() + Value, this);
}

void TWinControl::FixupTabList() {
  std::vector<std::pair<int, TWinControl*>> Order;
  for (size_t I = 0; I < FTabList.size(); ++I) {
    TWinControl* C = FTabList[I];
    Order.emplace_back(C->FTabOrder >= 0 ? C->FTabOrder : static_cast<int>(I), C);
    C->FTabOrder = -1;
  }
  std::stable_sort(Order.begin(), Order.end(),
                   [](const auto& A, const auto& B) { return A.first < B.first; });
  for (size_t I = 0; I < Order.size(); ++I) FTabList[I] = Order[I].second;
}

void TWinControl::SetTabStop(bool Value) {
  if (Value == FTabStop) return;
  FTabStop = Value;
  if (Value)
    FWindowStyle |= WS_TABSTOP;
  else
    FWindowStyle &= ~WS_TABSTOP;
  Perform(CM_TABSTOPCHANGED, 0, 0);
}

std::vector<TWinControl*> TWinControl::TabList() const { return FTabList; }

void TWinControl::SetCtl3D(bool Value) {
  FParentCtl3D = false;
  if (Value == FCtl3D) return;
  FCtl3D = Value;
  Perform(CM_CTL3DCHANGED, 0, 0);
}

void TWinControl::SetParentCtl3D(bool Value) {
  if (Value == FParentCtl3D) return;
  FParentCtl3D = Value;
  if (Value) ParentCtl3DChanged();
}

void TWinControl::ParentCtl3DChanged() {
  if (!FParentCtl3D || !FParent || FParent->FCtl3D == FCtl3D) return;
  FCtl3D = FParent->FCtl3D;
  Perform(CM_CTL3DCHANGED, 0, 0);
}

void TWinControl::GetTabOrderList(std::vector<TWinControl*>& List) const {
  for (TWinControl* C : FTabList) {
    List.push_back(C);
    C->GetTabOrderList(List);
  }
}

bool TWinControl::CanFocus() const {
  TCustomForm* Form = GetParentForm(this);
  if (Form && (!Form->Visible() || !Form->Enabled())) return false;
  for (const TControl* C = this; C && C != Form; C = C->Parent())
    if (!C->Visible() || !C->Enabled()) return false;
  return Form != nullptr || FParent == nullptr;
}

void TWinControl::SetFocus() {
  TCustomForm* Form = GetParentForm(this);
  if (Form && Form != this) {
    Form->FocusControl(this);
    return;
  }
  if (!CanFocus()) throw EInvalidOperation("Cannot focus a disabled or invisible window");
  HandleNeeded();
  QWidget* W = WindowWidget(this);
  W->activateWindow();
  W->setFocus(Qt::OtherFocusReason);
}

bool TWinControl::Focused() const {
  QWidget* W = WindowWidget(this);
  return W && W->hasFocus();
}

bool TWinControl::Showing() const {
  if (!Visible()) return false;
  if (!FParent) return false;
  return FParent->Showing();
}

void TWinControl::DisableAlign() { ++FAlignLevel; }

void TWinControl::EnableAlign() {
  if (FAlignLevel > 0) --FAlignLevel;
  if (FAlignLevel == 0 && FAlignPending) Realign();
}

void TWinControl::Realign() {
  if (FAlignLevel > 0 || FAligning || ComponentState().Contains(csLoading) ||
      ComponentState().Contains(csDestroying)) {
    FAlignPending = true;
    return;
  }
  AlignChildren();
}

void TWinControl::AlignChildren() {
  FAlignPending = false;
  {
    const TRestore Aligning(FAligning, true);
    TRect R = ClientRect();
    AdjustClientRect(R);
    AlignControls(nullptr, R);
  }
  AdjustSize();
}

void TWinControl::ControlChanged() {
  // Alignment moves children by the batch and sizes the control once it is done.
  if (!FAligning && !ComponentState().Contains(csDestroying)) AdjustSize();
}

bool TWinControl::CanAutoSize(int& NewWidth, int& NewHeight) {
  TRect Area = ClientRect();
  AdjustClientRect(Area);
  int Right = -1;
  int Bottom = -1;
  for (const TControl* C : FControls) {
    if (!C->Visible()) continue;
    if (!C->FollowsParentWidth()) Right = std::max(Right, C->Left() + C->Width());
    if (!C->FollowsParentHeight()) Bottom = std::max(Bottom, C->Top() + C->Height());
  }
  if (Right < 0 && Bottom < 0) return false;
  const TRect Client = ClientRect();
  // The borders outside the children: the bevels within the client area and the frame beyond.
  if (Right >= 0) NewWidth = Right + (Client.Right - Area.Right) + (Width() - Client.Width());
  if (Bottom >= 0)
    NewHeight = Bottom + (Client.Bottom - Area.Bottom) + (Height() - Client.Height());
  return true;
}

void TWinControl::AdjustClientRect(TRect&) const {}

void TWinControl::AlignControls(TControl*, TRect& R) {
  static const TAlign Order[] = {alTop, alBottom, alLeft, alRight, alClient};
  for (TAlign A : Order) {
    std::vector<TControl*> List;
    for (TControl* C : FControls)
      if (C->FAlign == A && C->FVisible) List.push_back(C);
    // Among controls of one alignment, the one nearer the edge it aligns to comes first.
    auto Key = [A](const TControl* C) {
      switch (A) {
        case alTop:
          return C->FTop;
        case alBottom:
          return -(C->FTop + C->FHeight);
        case alLeft:
          return C->FLeft;
        case alRight:
          return -(C->FLeft + C->FWidth);
        default:
          return 0;
      }
    };
    std::stable_sort(List.begin(), List.end(),
                     [&Key](const TControl* X, const TControl* Y) { return Key(X) < Key(Y); });
    for (TControl* C : List) {
      const int W = std::max(R.Width(), 0);
      const int H = std::max(R.Height(), 0);
      switch (A) {
        case alTop:
          C->SetBounds(R.Left, R.Top, W, C->FHeight);
          R.Top += C->FHeight;
          break;
        case alBottom:
          C->SetBounds(R.Left, R.Bottom - C->FHeight, W, C->FHeight);
          R.Bottom -= C->FHeight;
          break;
        case alLeft:
          C->SetBounds(R.Left, R.Top, C->FWidth, H);
          R.Left += C->FWidth;
          break;
        case alRight:
          C->SetBounds(R.Right - C->FWidth, R.Top, C->FWidth, H);
          R.Right -= C->FWidth;
          break;
        case alClient:
          C->SetBounds(R.Left, R.Top, W, H);
          break;
        default:
          break;
      }
    }
  }
  // The controls that are not aligned keep their distances to the edges of the client area
  // they are anchored to. The distances are to the parent's edges, as they were measured, not
  // to what the aligned controls left: showing, hiding or sizing an aligned sibling does not
  // move them. Hidden ones follow too, so that they are in place when shown.
  const TRect Client = ClientRect();
  for (TControl* C : std::vector<TControl*>(FControls))
    if (C->FAlign == alNone && !C->HasDefaultAnchors() && !C->ComponentState().Contains(csLoading))
      C->AnchorToParent(Client.Width(), Client.Height());
}

void TWinControl::GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) {
  for (TControl* C : FControls)
    if (C->Owner() == Root) Proc(C);
  TControl::GetChildren(Proc, Root);
}

void TWinControl::Loaded() {
  TControl::Loaded();
  ParentCtl3DChanged();
  FixupTabList();
  if (FAlignPending || !FControls.empty()) Realign();
}

namespace {

// Sends Message to each child (windowed ones only unless AllWindows is false) until one
// answers it.
bool BroadcastToChildren(const std::vector<TControl*>& Children, TMessage& Message,
                         bool WindowedOnly) {
  const std::vector<TControl*> Copy = Children;
  for (TControl* C : Copy) {
    if (WindowedOnly && !C->IsWindowed()) continue;
    C->Dispatch(Message);
    if (Message.Result != 0) return true;
  }
  return false;
}

}  // namespace

void TWinControl::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_ERASEBKGND:
      EraseBackground(Message);
      break;
    case WM_PAINT:
      PaintHandler(Message);
      break;
    case CM_ENTER:
      DoEnter();
      break;
    case CM_EXIT:
      DoExit();
      break;
    case WM_GETDLGCODE:
      Message.Result = 0;
      break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
      unsigned short Key = static_cast<unsigned short>(Message.WParam);
      const TShiftState Shift = KeyDataToShiftState(Message.LParam);
      KeyDown(Key, Shift);
      Message.WParam = Key;
      Message.Result = Key == 0 ? 1 : 0;
      break;
    }
    case WM_KEYUP:
    case WM_SYSKEYUP: {
      unsigned short Key = static_cast<unsigned short>(Message.WParam);
      const TShiftState Shift = KeyDataToShiftState(Message.LParam);
      KeyUp(Key, Shift);
      Message.WParam = Key;
      Message.Result = Key == 0 ? 1 : 0;
      break;
    }
    case WM_CHAR:
    case WM_SYSCHAR: {
      char Key = static_cast<char>(Message.WParam);
      KeyPress(Key);
      Message.WParam = static_cast<unsigned char>(Key);
      Message.Result = Key == 0 ? 1 : 0;
      break;
    }
    case CM_DIALOGKEY:
      BroadcastToChildren(FControls, Message, true);
      break;
    case CM_DIALOGCHAR:
      BroadcastToChildren(FControls, Message, false);
      break;
    case CM_ENABLEDCHANGED:
      if (QWidget* W = WindowWidget(this)) {
        // The focus does not wander to another control when the focused one is disabled: the
        // form keeps the keyboard (its dialog and access keys go on working) and its active
        // control, from which Tab moves on.
        const bool HadFocus = !Enabled() && W->hasFocus() && !W->isWindow();
        if (HadFocus) W->window()->setFocus(Qt::OtherFocusReason);
        W->setEnabled(Enabled());
      }
      Invalidate();
      break;
    case CM_FONTCHANGED: {
      if (QWidget* W = WindowWidget(this)) W->setFont(platform_detail::ToQFont(*Font()));
      Invalidate();
      TMessage Notify{CM_PARENTFONTCHANGED, 0, 0, 0};
      for (TControl* C : std::vector<TControl*>(FControls)) C->Dispatch(Notify);
      break;
    }
    case CM_COLORCHANGED: {
      UpdateOpacity();
      Invalidate();
      TMessage Notify{CM_PARENTCOLORCHANGED, 0, 0, 0};
      for (TControl* C : std::vector<TControl*>(FControls)) C->Dispatch(Notify);
      break;
    }
    case CM_CTL3DCHANGED: {
      Invalidate();
      TMessage Notify{CM_PARENTCTL3DCHANGED, 0, 0, 0};
      for (TControl* C : std::vector<TControl*>(FControls)) C->Dispatch(Notify);
      break;
    }
    case CM_PARENTCTL3DCHANGED:
      ParentCtl3DChanged();
      break;
    case WM_SIZE:
      // The children are in place before the control hears of its new size.
      Realign();
      TControl::Dispatch(Message);
      break;
    case CM_VISIBLECHANGED:
      if (QWidget* W = WindowWidget(this); W && !W->isWindow()) W->setVisible(Visible());
      break;
    case CM_CURSORCHANGED:
      if (QWidget* W = WindowWidget(this)) {
        if (Cursor() == crDefault)
          W->unsetCursor();
        else
          W->setCursor(platform_detail::CursorShape(Cursor()));
      }
      break;
    default:
      TControl::Dispatch(Message);
      break;
  }
}

void TWinControl::EraseBackground(TMessage& Message) {
  Message.Result = 1;
  if (Color() == clNone) return;
  QPainter* Painter = platform_detail::PainterOf(TWMPaint{Message}.DC());
  if (!Painter) return;
  const TRect R = ClientRect();
  Painter->fillRect(QRect(R.Left, R.Top, R.Width(), R.Height()),
                    platform_detail::ToQColor(Color()));
}

void TWinControl::PaintHandler(TMessage& Message) {
  const HDC DC = TWMPaint{Message}.DC();
  PaintWindow(DC);
  PaintControls(DC);
}

void TWinControl::PaintWindow(HDC) {}

void TWinControl::PaintControls(HDC DC) {
  QPainter* Painter = platform_detail::PainterOf(DC);
  TCanvas* Canvas = platform_detail::CanvasOf(DC);
  if (!Painter || !Canvas) return;
  const TRect Clip = Canvas->ClipRect();
  for (TControl* C : std::vector<TControl*>(FControls)) {
    auto* Graphic = dynamic_cast<TGraphicControl*>(C);
    if (!Graphic || !Graphic->Visible()) continue;
    const TRect B = Graphic->BoundsRect();
    TRect Area;
    if (!IntersectRect(Area, B, Clip)) continue;
    OffsetRect(Area, -B.Left, -B.Top);
    TCanvas* GraphicCanvas = Graphic->FCanvas.get();
    Painter->save();
    Painter->translate(B.Left, B.Top);
    Painter->setClipRect(QRect(0, 0, B.Width(), B.Height()), Qt::IntersectClip);
    platform_detail::BeginPaintCanvas(GraphicCanvas, Painter,
                                      QRect(Area.Left, Area.Top, Area.Width(), Area.Height()));
    GraphicCanvas->SetFont(Graphic->Font());
    GraphicCanvas->Brush()->SetColor(Graphic->Color());
    GraphicCanvas->Brush()->SetStyle(bsSolid);
    const TScopeExit End([GraphicCanvas, Painter] {
      platform_detail::EndPaintCanvas(GraphicCanvas);
      Painter->restore();
    });
    TMessage Paint{WM_PAINT, reinterpret_cast<intptr_t>(GraphicCanvas->Handle()), 0, 0};
    Graphic->Dispatch(Paint);
  }
}

void TWinControl::DoEnter() { OnEnter(this); }
void TWinControl::DoExit() { OnExit(this); }

void TWinControl::KeyDown(unsigned short& Key, TShiftState Shift) { OnKeyDown(this, Key, Shift); }
void TWinControl::KeyUp(unsigned short& Key, TShiftState Shift) { OnKeyUp(this, Key, Shift); }
void TWinControl::KeyPress(char& Key) { OnKeyPress(this, Key); }

void TWinControl::Invalidate() {
  if (FHandle) ::InvalidateRect(FHandle, nullptr, !ControlStyle().Contains(csOpaque));
}

void TWinControl::InvalidateRect(const TRect& Rect, bool Erase) {
  if (FHandle) ::InvalidateRect(FHandle, &Rect, Erase);
}

TPoint TWinControl::ClientOrigin() const {
  QWidget* W = WindowWidget(this);
  if (!W) return TControl::ClientOrigin();
  const QPoint Origin = W->mapToGlobal(QPoint(0, 0));
  return Point(Origin.x(), Origin.y());
}

void TWinControl::SetZOrder(bool TopMost) {
  TControl::SetZOrder(TopMost);
  if (QWidget* W = WindowWidget(this)) {
    if (TopMost)
      W->raise();
    else
      W->lower();
  }
}

void TWinControl::Update() {
  if (FHandle) ::UpdateWindow(FHandle);
}

TWinControl* TWinControl::FindNextControl(TWinControl* CurControl, bool GoForward,
                                          bool CheckTabStop, bool CheckParent) const {
  std::vector<TWinControl*> List;
  GetTabOrderList(List);
  if (List.empty()) return nullptr;
  const int Count = static_cast<int>(List.size());
  int Start = -1;
  for (int I = 0; I < Count; ++I)
    if (List[static_cast<size_t>(I)] == CurControl) Start = I;
  if (Start < 0) Start = GoForward ? Count - 1 : 0;
  int I = Start;
  for (int Step = 0; Step < Count; ++Step) {
    I = GoForward ? (I + 1) % Count : (I + Count - 1) % Count;
    TWinControl* C = List[static_cast<size_t>(I)];
    if ((!CheckTabStop || C->TabStop()) && (!CheckParent || C->Parent() == this) && C->CanFocus())
      return C;
  }
  return nullptr;
}

void TWinControl::SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop) {
  if (TWinControl* Next = FindNextControl(CurControl, GoForward, CheckTabStop, false))
    Next->SetFocus();
}

void TWinControl::BoundsChanged() {
  QWidget* W = WindowWidget(this);
  if (W && !W->isWindow()) W->setGeometry(Left(), Top(), Width(), Height());
}

// ---------------------------------------------------------------------------------------------
// TGraphicControl

const TClassInfo& TGraphicControl::StaticClass() {
  static const TClassInfo Info =
      TClassBuilder<TGraphicControl>("TGraphicControl", &TControl::StaticClass()).Build();
  return Info;
}

TGraphicControl::TGraphicControl(TComponent* AOwner)
    : TControl(AOwner), FCanvas(std::make_unique<TCanvas>()) {}

TGraphicControl::~TGraphicControl() = default;

void TGraphicControl::Dispatch(TMessage& Message) {
  if (Message.Msg == WM_PAINT) {
    Paint();
    return;
  }
  TControl::Dispatch(Message);
}

void TGraphicControl::Paint() {}

void TGraphicControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  const TRect Old = BoundsRect();
  TControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  // It is painted by its parent: both the place it left and the place it took.
  if (BoundsRect() == Old || !Parent() || !Visible()) return;
  Parent()->InvalidateRect(Old, true);
  Parent()->InvalidateRect(BoundsRect(), true);
}

// ---------------------------------------------------------------------------------------------
// TCustomControl

const TClassInfo& TCustomControl::StaticClass() {
  static const TClassInfo Info =
      TClassBuilder<TCustomControl>("TCustomControl", &TWinControl::StaticClass()).Build();
  return Info;
}

TCustomControl::TCustomControl(TComponent* AOwner)
    : TWinControl(AOwner), FCanvas(std::make_unique<TCanvas>()) {}

TCustomControl::~TCustomControl() = default;

void TCustomControl::Paint() {}

void TCustomControl::PaintWindow(HDC) { Paint(); }

TCanvas* platform_detail::TControlWidgetAccess::OwnCanvas(TWinControl* Control) {
  auto* Custom = dynamic_cast<TCustomControl*>(Control);
  return Custom ? Custom->FCanvas.get() : nullptr;
}

// ---------------------------------------------------------------------------------------------
// TCustomPanel / TPanel

const TClassInfo& TCustomPanel::StaticClass() {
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
  FControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption,
                   csOpaque,          csDoubleClicks, csReplicatable};
  SetBounds(0, 0, 185, 41);
  SetColor(clBtnFace);
}

TCustomPanel::~TCustomPanel() = default;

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
  if (Value == FBorderStyle) return;
  FBorderStyle = Value;
  // The window is made anew with the border's styles.
  RecreateWnd();
  Realign();
  Invalidate();
}

void TCustomPanel::Dispatch(TMessage& Message) {
  TCustomControl::Dispatch(Message);
  if (Message.Msg == CM_CTL3DCHANGED && FBorderStyle == bsSingle) {
    RecreateWnd();
    Realign();
  }
}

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
  return Ctl3D() ? 2 : 1;
}

void TCustomPanel::SetAlignment(TAlignment Value) {
  if (Value == FAlignment) return;
  FAlignment = Value;
  Invalidate();
}

void TCustomPanel::AdjustClientRect(TRect& R) const {
  int Inset = BorderInset() + FBorderWidth;
  if (FBevelOuter != bvNone) Inset += FBevelWidth;
  if (FBevelInner != bvNone) Inset += FBevelWidth;
  InflateRect(R, -Inset, -Inset);
}

void TCustomPanel::Paint() {
  TCanvas* C = Canvas();
  TRect R = ClientRect();
  // The window border, which the platform draws, lies outside the face.
  InflateRect(R, -BorderInset(), -BorderInset());
  auto Bevel = [&](TBevelCut Cut) {
    if (Cut == bvNone) return;
    const TColor TopColor = Cut == bvLowered ? clBtnShadow : clBtnHighlight;
    const TColor BottomColor = Cut == bvLowered ? clBtnHighlight : clBtnShadow;
    if (Cut == bvSpace)
      Frame3D(C, R, Color(), Color(), FBevelWidth);
    else
      Frame3D(C, R, TopColor, BottomColor, FBevelWidth);
  };
  Bevel(FBevelOuter);
  if (FBorderWidth > 0) Frame3D(C, R, Color(), Color(), FBorderWidth);
  Bevel(FBevelInner);
  C->Brush()->SetColor(Color());
  C->Brush()->SetStyle(bsSolid);
  C->FillRect(R);
  const AnsiString Text = Caption();
  if (Text.empty()) return;
  C->Brush()->SetStyle(bsClear);
  C->SetFont(Font());
  const TSize Extent = C->TextExtent(Text);
  int X = R.Left;
  if (FAlignment == taCenter) X = R.Left + (R.Width() - Extent.cx) / 2;
  if (FAlignment == taRightJustify) X = R.Right - Extent.cx;
  const int Y = R.Top + (R.Height() - Extent.cy) / 2;
  C->TextRect(R, X, Y, Text);
}

const TClassInfo& TPanel::StaticClass() {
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

void RegisterControlsClasses() { RegisterClasses({&TPanel::StaticClass()}); }
