// The windowed control: its children, its window made on demand and made again, its place in the
// tab order, the focus, and its painting of itself and of its graphic children. Its alignment is
// in Alignment.cpp, its messages in MessageDispatch.cpp.

#include <QApplication>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/rtl/Guards.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/AccessibleQt.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/GraphicsQt.h"
#include "platform/vcl/Timers.h"
#include "platform/vcl/WinApi.h"

using platform_detail::TControlWidgetAccess;
using platform_detail::WindowWidget;

// ---------------------------------------------------------------------------------------------
// TWinControl

const TClassInfo& TWinControl::StaticClass() {
  // The table is built on the first call and shared from then on. Building it asks for TControl's
  // table first, so the base is always there before this class adds to it. Ctl3D is stored only
  // while IsCtl3DStored holds, that is once the control has stopped following its parent.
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
  // RemoveControl also destroys this control's window and clears FParent, so the DestroyWnd at the
  // end has work left only for a control without a parent.
  if (FParent) FParent->RemoveControl(this);
  // A windowed control destroys no other control: its children stay, without a parent.
  while (!FControls.empty()) {
    // Each child is unlinked by hand rather than through RemoveControl, which would realign and
    // notify a control that is half destroyed. The child's window goes while its FParent is still
    // set.
    TControl* Child = FControls.back();
    FControls.pop_back();
    if (auto* Win = dynamic_cast<TWinControl*>(Child)) Win->DestroyWnd();
    Child->FParent = nullptr;
  }
  // The list holds plain pointers to children that may outlive this control.
  FTabList.clear();
  DestroyWnd();
}

TControl* TWinControl::Controls(int Index) const {
  if (Index < 0 || Index >= ControlCount())
    throw EListError(Format("List index out of bounds (%d)", Index));
  return FControls[static_cast<size_t>(Index)];
}

void TWinControl::InsertControl(TControl* AControl) {
  // A control that is already a child here keeps its z-order and its tab place.
  if (!AControl || AControl->FParent == this) return;
  if (AControl->FParent) AControl->FParent->RemoveControl(AControl);
  // The walk starts at this control, so inserting a control into itself is refused too. If A holds
  // B, B.InsertControl(A) meets B, then A, and throws; a ring of parents would make walks such as
  // ContainsControl's endless.
  for (TWinControl* P = this; P; P = P->FParent)
    if (P == AControl) throw EInvalidOperation("A control cannot be a child of its own child");
  // The end of the list is the top of the z-order; a windowed control also becomes the last in the
  // tab order below.
  FControls.push_back(AControl);
  AControl->FParent = this;
  // Anchored, it stands where the program put it in this parent, not where another placed it.
  AControl->FAnchorAcross.PlacedFor = AControl->FAnchorDown.PlacedFor = -1;
  AControl->UpdateAnchorRules();
  auto* Win = dynamic_cast<TWinControl*>(AControl);
  if (Win) FTabList.push_back(Win);
  // The inherited look is taken over only now, because ParentCtl3DChanged reads it through
  // FParent.
  AControl->ParentFontChanged();
  AControl->ParentColorChanged();
  if (Win) Win->ParentCtl3DChanged();
  if (Win) {
    // Without a window here the child gets none yet; CreateWnd makes it together with this one's.
    if (HandleAllocated()) {
      if (Win->HandleAllocated()) {
        QWidget* W = WindowWidget(Win);
        // A child that still has a window was a top-level one, since RemoveControl destroys the
        // window of a control that leaves a parent. Qt hides a widget when its parent changes, so
        // the place and the visibility are set again afterwards.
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
  // This comes before FParent is cleared, while the control still has the parent in whose window
  // it is painted.
  if (!AControl->IsWindowed()) AControl->Invalidate();
  FControls.erase(It);
  if (auto* Win = dynamic_cast<TWinControl*>(AControl)) {
    FTabList.erase(std::remove(FTabList.begin(), FTabList.end(), Win), FTabList.end());
    // Each form on the way up is told, not just the nearest, and while the control is still linked
    // and its window still exists.
    for (TWinControl* P = this; P; P = P->FParent)
      if (auto* Form = dynamic_cast<TCustomForm*>(P))
        TControlWidgetAccess::ControlRemoving(Form, Win);
    if (Win->HandleAllocated()) Win->DestroyWnd();
  }
  AControl->FParent = nullptr;
  if (AControl->FAlign != alNone) Realign();
  ControlChanged();
}

// The control counts as containing itself, and nullptr is contained nowhere; RecreateWnd relies on
// both.
bool TWinControl::ContainsControl(const TControl* AControl) const {
  for (const TControl* C = AControl; C; C = C->Parent())
    if (C == this) return true;
  return false;
}

TControl* TWinControl::ControlAtPos(const TPoint& Pos, bool AllowDisabled,
                                    bool AllowWinControls) const {
  // The search runs from the end of the list, where the top-most child is. A child that is passed
  // over hides nothing: a sibling beneath it can still be found.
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
  // Making the parent's window makes those of its windowed children as well, this one included, so
  // FHandle is tested again below; otherwise a second window would be made.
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
  // A control without a parent gets no parent widget and so becomes a top-level window. The styles
  // are not used here; CreateWnd keeps them.
  auto* Widget = new platform_detail::TControlWidget(this, platform_detail::ParentWidgetOf(this));
  platform_detail::AttachWidget(this, Widget);
}

void TWinControl::CreateWnd() {
  TCreateParams Params;
  CreateParams(Params);
  CreateWindowHandle(Params);
  // An override of CreateWindowHandle must have attached its widget by now, as everything below
  // works on it.
  if (!FHandle) throw EOutOfResources("Error creating window");
  // The styles are kept before InitializeWindow runs, because UpdateOpacity reads FWindowExStyle.
  FWindowStyle = Params.Style;
  FWindowExStyle = Params.ExStyle;
  InitializeWindow();
  platform_detail::AccessibleWindowMade(this);
  // The children come last, since their widgets go into this one. FHandle is already set, so the
  // HandleNeeded that each child calls on its parent returns at once.
  for (TControl* Child : FControls)
    if (auto* Win = dynamic_cast<TWinControl*>(Child)) Win->HandleNeeded();
}

void TWinControl::InitializeWindow() {
  QWidget* W = WindowWidget(this);
  // Without tracking, Qt reports mouse moves only while a button is down.
  W->setMouseTracking(true);
  // Qt gives the focus by click or Tab to native windows only; other controls receive it through
  // SetFocus, which works whatever the policy is.
  W->setFocusPolicy(FNativeWindow ? Qt::StrongFocus : Qt::NoFocus);
  W->setFont(platform_detail::ToQFont(*Font()));
  W->setEnabled(Enabled());
  if (Cursor() != crDefault) W->setCursor(platform_detail::CursorShape(Cursor()));
  if (!W->isWindow()) {
    UpdateOpacity();
    W->setGeometry(Left(), Top(), Width(), Height());
    // Showing comes after the geometry, so the window appears in its place.
    W->setVisible(Visible());
  }
}

void TWinControl::UpdateOpacity() {
  QWidget* W = WindowWidget(this);
  if (!W || FNativeWindow || W->isWindow()) return;
  // A window covers what lies behind it unless it is made transparent or has no colour; then
  // Qt paints the parent and the siblings beneath first.
  const bool Opaque = !(FWindowExStyle & WS_EX_TRANSPARENT) && Color() != clNone;
  // With this attribute Qt draws no background of its own, so the control must cover its whole
  // area. With clNone EraseBackground fills nothing, and the attribute has to be off.
  W->setAttribute(Qt::WA_OpaquePaintEvent, Opaque);
}

void TWinControl::DestroyWnd() {
  if (!FHandle) return;
  // Deleting a widget deletes the widgets inside it, so the children let go of theirs first;
  // otherwise their FHandle would point to deleted windows.
  for (TControl* Child : FControls)
    if (auto* Win = dynamic_cast<TWinControl*>(Child)) Win->DestroyWnd();
  QWidget* W = WindowWidget(this);
  // Timers are found by the handle, so they are stopped before it is cleared.
  platform_detail::StopTimers(FHandle);
  // From here on events go to the widget's own class and no longer reach the control, including
  // those that hiding or deleting the widget sends.
  if (auto* Base = dynamic_cast<platform_detail::TControlWidgetBase*>(W)) Base->Detach();
  FHandle = nullptr;
  platform_detail::ForgetWidget(W);
  if (platform_detail::WidgetRouting(W)) {
    // The widget is handling one of its own events: let it finish first.
    W->hide();
    // Outside its parent the widget survives if the parent widget is deleted before this event has
    // returned.
    W->setParent(nullptr);
    W->deleteLater();
  } else {
    delete W;
  }
}

void TWinControl::RecreateWnd() {
  // Without a window there is nothing to renew: changed styles take effect when the window is
  // first made.
  if (!FHandle) return;
  // The focus goes back to where it was, in this control or one of its children.
  TWinControl* Focused = platform_detail::ControlOfWidget(QApplication::focusWidget());
  if (!ContainsControl(Focused)) Focused = nullptr;
  // This takes the windows of all windowed children along, and HandleNeeded makes them again. The
  // focus had to be read before it, as it is lost with the widget.
  DestroyWnd();
  HandleNeeded();
  if (Focused && Focused->CanFocus()) Focused->SetFocus();
}

int TWinControl::TabOrder() const {
  if (!FParent) return -1;
  // The place is worked out from the parent's list; FTabOrder only holds a value read from a
  // layout.
  const auto& List = FParent->FTabList;
  auto It = std::find(List.begin(), List.end(), this);
  return It == List.end() ? -1 : static_cast<int>(It - List.begin());
}

void TWinControl::SetTabOrder(int Value) {
  if (ComponentState().Contains(csLoading)) {
    // While loading, the siblings may not all be there yet, so the value waits for the parent's
    // FixupTabList.
    FTabOrder = Value;
    return;
  }
  if (!FParent) return;
  auto& List = FParent->FTabList;
  auto It = std::find(List.begin(), List.end(), this);
  if (It == List.end()) return;
  List.erase(It);
  // The count is taken without this control. In the list A, B, C, moving A to 2 leaves B, C with a
  // count of 2 and gives B, C, A; -1 or 5 also puts it at the end.
  const int Count = static_cast<int>(List.size());
  if (Value < 0 || Value > Count) Value = Count;
  List.insert(List.begin() + Value, this);
}

void TWinControl::FixupTabList() {
  std::vector<std::pair<int, TWinControl*>> Order;
  for (size_t I = 0; I < FTabList.size(); ++I) {
    TWinControl* C = FTabList[I];
    // A child without a stored place competes with its present index. Stored places 2, 0, 1 for A,
    // B, C give B, C, A; equal keys keep their present order because the sort is stable.
    Order.emplace_back(C->FTabOrder >= 0 ? C->FTabOrder : static_cast<int>(I), C);
    // The stored place is used up, so running this again leaves the order as it is.
    C->FTabOrder = -1;
  }
  std::stable_sort(Order.begin(), Order.end(),
                   [](const auto& A, const auto& B) { return A.first < B.first; });
  for (size_t I = 0; I < Order.size(); ++I) FTabList[I] = Order[I].second;
}

void TWinControl::SetTabStop(bool Value) {
  if (Value == FTabStop) return;
  FTabStop = Value;
  // The kept style follows without a new window. If there is no window yet, CreateWnd sets the
  // style afresh from FTabStop.
  if (Value)
    FWindowStyle |= WS_TABSTOP;
  else
    FWindowStyle &= ~WS_TABSTOP;
  Perform(CM_TABSTOPCHANGED, 0, 0);
}

std::vector<TWinControl*> TWinControl::TabList() const { return FTabList; }

void TWinControl::SetCtl3D(bool Value) {
  // This comes before the comparison: setting even the present value stops the control from
  // following its parent and makes the value stored.
  FParentCtl3D = false;
  if (Value == FCtl3D) return;
  FCtl3D = Value;
  Perform(CM_CTL3DCHANGED, 0, 0);
}

void TWinControl::SetParentCtl3D(bool Value) {
  if (Value == FParentCtl3D) return;
  FParentCtl3D = Value;
  // Following again takes the parent's value at once; ceasing to follow keeps the present one.
  if (Value) ParentCtl3DChanged();
}

void TWinControl::ParentCtl3DChanged() {
  if (!FParentCtl3D || !FParent || FParent->FCtl3D == FCtl3D) return;
  FCtl3D = FParent->FCtl3D;
  Perform(CM_CTL3DCHANGED, 0, 0);
}

void TWinControl::GetTabOrderList(std::vector<TWinControl*>& List) const {
  // Each control comes before its own children: with A holding A1 and A2, and B beside A, the list
  // is A, A1, A2, B.
  for (TWinControl* C : FTabList) {
    List.push_back(C);
    C->GetTabOrderList(List);
  }
}

bool TWinControl::CanFocus() const {
  TCustomForm* Form = GetParentForm(this);
  if (Form && (!Form->Visible() || !Form->Enabled())) return false;
  // The walk stops short of the form, which is tested above. One hidden or disabled ancestor is
  // enough to refuse.
  for (const TControl* C = this; C && C != Form; C = C->Parent())
    if (!C->Visible() || !C->Enabled()) return false;
  // Without a form, only a control that has no parent either can take the focus.
  return Form != nullptr || FParent == nullptr;
}

void TWinControl::SetFocus() {
  TCustomForm* Form = GetParentForm(this);
  if (Form && Form != this) {
    // Inside a form the request goes through the form, which keeps track of its focused control.
    Form->FocusControl(this);
    return;
  }
  if (!CanFocus()) throw EInvalidOperation("Cannot focus a disabled or invisible window");
  HandleNeeded();
  QWidget* W = WindowWidget(this);
  // Qt gives a widget the keyboard focus only once its window is active.
  W->activateWindow();
  W->setFocus(Qt::OtherFocusReason);
}

bool TWinControl::Focused() const {
  QWidget* W = WindowWidget(this);
  return W && W->hasFocus();
}

bool TWinControl::Showing() const {
  if (!Visible()) return false;
  // The base answer at the top of the chain is false, so a true result has to come from an
  // ancestor that overrides this.
  if (!FParent) return false;
  return FParent->Showing();
}

void TWinControl::GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) {
  for (TControl* C : FControls)
    if (C->Owner() == Root) Proc(C);
  TControl::GetChildren(Proc, Root);
}

void TWinControl::Loaded() {
  TControl::Loaded();
  ParentCtl3DChanged();
  // The children's stored places are put in effect here, by the parent.
  FixupTabList();
  if (FAlignPending || !FControls.empty()) Realign();
}

void TWinControl::EraseBackground(TMessage& Message) {
  // The message counts as answered even when nothing is filled, as with clNone.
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
  // The control's own picture comes first, so the graphic children lie over it. Windowed children
  // paint in their own windows.
  PaintWindow(DC);
  PaintControls(DC);
}

void TWinControl::PaintWindow(HDC) {}

void TWinControl::PaintControls(HDC DC) {
  QPainter* Painter = platform_detail::PainterOf(DC);
  TCanvas* Canvas = platform_detail::CanvasOf(DC);
  if (!Painter || !Canvas) return;
  const TRect Clip = Canvas->ClipRect();
  // The loop runs over a copy, because a paint handler may add or remove children.
  for (TControl* C : std::vector<TControl*>(FControls)) {
    auto* Graphic = dynamic_cast<TGraphicControl*>(C);
    if (!Graphic || !Graphic->Visible()) continue;
    const TRect B = Graphic->BoundsRect();
    TRect Area;
    if (!IntersectRect(Area, B, Clip)) continue;
    // The area to paint is moved into the child's own coordinates. Bounds (10, 20, 60, 50) with
    // the clip (0, 0, 30, 30) meet in (10, 20, 30, 30), which becomes (0, 0, 20, 10).
    OffsetRect(Area, -B.Left, -B.Top);
    TCanvas* GraphicCanvas = Graphic->FCanvas.get();
    Painter->save();
    // The origin moves before the clip is set, so the clip is given in the child's coordinates;
    // intersecting keeps the clip already in force.
    Painter->translate(B.Left, B.Top);
    Painter->setClipRect(QRect(0, 0, B.Width(), B.Height()), Qt::IntersectClip);
    platform_detail::BeginPaintCanvas(GraphicCanvas, Painter,
                                      QRect(Area.Left, Area.Top, Area.Width(), Area.Height()));
    // Font and brush are set for every paint, so changes a handler made to them last time do not
    // carry over.
    GraphicCanvas->SetFont(Graphic->Font());
    GraphicCanvas->Brush()->SetColor(Graphic->Color());
    GraphicCanvas->Brush()->SetStyle(bsSolid);
    // The guard ends with each turn of the loop, also when the handler throws: the canvas lets go
    // of the painter before the painter's state is restored for the next child.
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

// Key is passed by reference through these methods, so a 0 set by the handler is seen by the
// override and the caller after it.
void TWinControl::KeyDown(unsigned short& Key, TShiftState Shift) { OnKeyDown(this, Key, Shift); }
void TWinControl::KeyUp(unsigned short& Key, TShiftState Shift) { OnKeyUp(this, Key, Shift); }
void TWinControl::KeyPress(char& Key) { OnKeyPress(this, Key); }

void TWinControl::Invalidate() {
  // A control with csOpaque asks for no erase. Without a window there is nothing to repaint.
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
  // The widgets have a stacking of their own, which has to follow the control's z-order.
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
  // A control that is not in the list starts the search at an end. With four entries, forward
  // starts at 3 and first tries (3 + 1) % 4 = 0; backward starts at 0 and first tries (0 + 4 - 1)
  // % 4 = 3.
  if (Start < 0) Start = GoForward ? Count - 1 : 0;
  int I = Start;
  // After Count steps the search is back at its start, so CurControl itself is tried last and is
  // returned if it alone qualifies.
  for (int Step = 0; Step < Count; ++Step) {
    I = GoForward ? (I + 1) % Count : (I + Count - 1) % Count;
    TWinControl* C = List[static_cast<size_t>(I)];
    if ((!CheckTabStop || C->TabStop()) && (!CheckParent || C->Parent() == this) && C->CanFocus())
      return C;
  }
  return nullptr;
}

void TWinControl::SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop) {
  // Controls nested at any depth are candidates, since CheckParent is false; with no candidate the
  // focus stays where it is.
  if (TWinControl* Next = FindNextControl(CurControl, GoForward, CheckTabStop, false))
    Next->SetFocus();
}

void TWinControl::BoundsChanged() {
  QWidget* W = WindowWidget(this);
  // Only a child window takes these bounds; a top-level one is left alone, as in InitializeWindow.
  if (W && !W->isWindow()) W->setGeometry(Left(), Top(), Width(), Height());
}
