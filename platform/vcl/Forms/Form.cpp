// The form: its class information, its frame and window, showing and hiding it, closing it, its
// modal loop, the focus among its controls, its dialog keys, its stored layout and what the
// window system tells of its window; and TForm, the form of layouts.

#include "platform/vcl/Forms.h"

#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <vector>

#include "platform/classes/Streaming.h"
#include "platform/rtl/Guards.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/Forms/FormsQt.h"
#include "platform/vcl/GraphicsQt.h"
#include "platform/vcl/WinApi.h"

using platform_detail::GModalForms;
using platform_detail::WindowWidget;

namespace platform_detail {

// The forms that run a modal loop, innermost last.
std::vector<TCustomForm*> GModalForms;

}  // namespace platform_detail

namespace {

// Brings a window to the front; the offscreen platform of the tests has no stacking.
void RaiseWindow(QWidget* Widget) {
  if (QGuiApplication::platformName() != QLatin1String("offscreen")) Widget->raise();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TCustomForm

const TClassInfo& TCustomForm::StaticClass() {
  // The lambda runs once, on the first call, and later calls return the same object. The enum
  // names are registered ahead of the builder, so they exist before the properties of those types
  // are described.
  static const TClassInfo Info = [] {
    RegisterEnum<TPosition>({"poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly",
                             "poScreenCenter", "poDesktopCenter", "poMainFormCenter",
                             "poOwnerFormCenter"});
    RegisterEnum<TBorderIcon>({"biSystemMenu", "biMinimize", "biMaximize", "biHelp"});
    RegisterEnum<TWindowState>({"wsNormal", "wsMinimized", "wsMaximized"});
    // Everything declared here is Unpublished. TForm::StaticClass publishes these properties by
    // name, so a property added here stays out of TForm's published set until its name is added
    // there too.
    return TClassBuilder<TCustomForm>("TCustomForm", &TWinControl::StaticClass())
        .Property("ActiveControl", &TCustomForm::ActiveControl, &TCustomForm::SetActiveControl,
                  Unpublished)
        .Property("BorderIcons", &TCustomForm::BorderIcons, &TCustomForm::SetBorderIcons,
                  Default(TBorderIcons{biSystemMenu, biMinimize, biMaximize}), Unpublished)
        .Property("BorderStyle", &TCustomForm::BorderStyle, &TCustomForm::SetBorderStyle,
                  Default(bsSizeable), Unpublished)
        .Property("KeyPreview", &TCustomForm::KeyPreview, &TCustomForm::SetKeyPreview,
                  Default(false), Unpublished)
        .Property("OldCreateOrder", &TCustomForm::OldCreateOrder, &TCustomForm::SetOldCreateOrder,
                  Default(false), Unpublished)
        .Property("PixelsPerInch", &TCustomForm::PixelsPerInch, &TCustomForm::SetPixelsPerInch,
                  Unpublished)
        .Property("Position", &TCustomForm::Position, &TCustomForm::SetPosition,
                  Default(poDesigned), Unpublished)
        .Property("Scaled", &TCustomForm::Scaled, &TCustomForm::SetScaled, Default(true),
                  Unpublished)
        .Property("TextHeight", &TCustomForm::TextHeight, &TCustomForm::SetTextHeight, Unpublished)
        .Property("WindowState", &TCustomForm::WindowState, &TCustomForm::SetWindowState,
                  Default(wsNormal), Unpublished)
        .Property("OnActivate", &TCustomForm::OnActivate, Unpublished)
        .Property("OnClose", &TCustomForm::OnClose, Unpublished)
        .Property("OnCloseQuery", &TCustomForm::OnCloseQuery, Unpublished)
        .Property("OnCreate", &TCustomForm::OnCreate, Unpublished)
        .Property("OnDeactivate", &TCustomForm::OnDeactivate, Unpublished)
        .Property("OnDestroy", &TCustomForm::OnDestroy, Unpublished)
        .Property("OnHide", &TCustomForm::OnHide, Unpublished)
        .Property("OnShow", &TCustomForm::OnShow, Unpublished)
        .Build();
  }();
  return Info;
}

// A new form is hidden and has no window yet; HandleNeeded makes one later. The 320 by 240 is the
// size of the whole frame, not of the client area. The form enters Screen->FForms here and leaves
// it in the destructor, and Close relies on that list to tell whether a form still exists.
TCustomForm::TCustomForm(TComponent* AOwner) : TWinControl(AOwner) {
  FVisible = false;
  FParentFont = false;
  FControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
  SetColor(clBtnFace);
  SetBounds(0, 0, 320, 240);
  if (Screen) Screen->FForms.push_back(this);
}

TCustomForm::~TCustomForm() {
  // OnDestroy runs first, while the form's components and window are still there for the handler
  // to use.
  OnDestroy(this);
  BeforeDestruction();
  if (FModalLoop) static_cast<QEventLoop*>(FModalLoop)->quit();
  // Harmless for a form that is not modal: std::remove finds nothing and the erased range is
  // empty.
  GModalForms.erase(std::remove(GModalForms.begin(), GModalForms.end(), this), GModalForms.end());
  // The owned components go before the window that holds their controls.
  DestroyComponents();
  DestroyWnd();
  if (Application && Application->FMainForm == this) Application->FMainForm = nullptr;
  if (Screen) {
    auto& Forms = Screen->FForms;
    Forms.erase(std::remove(Forms.begin(), Forms.end(), this), Forms.end());
  }
}

namespace {

// The frame of a window before the window system has told its real size: the classic border
// and caption of each border style, as the offset of the client area and as the frame's width
// and height.
void ClassicFrameOffset(TFormBorderStyle Style, int& DX, int& DY) {
  // DX is the border alone and DY the border plus the caption, so bsSizeable gives 4 and 23 and
  // bsToolWindow gives 3 and 19. ClassicFrameSize depends on DX being just the border.
  switch (Style) {
    case bsNone:
      DX = DY = 0;
      break;
    case bsSingle:
    case bsDialog:
      DX = 3;
      DY = 3 + 19;
      break;
    case bsToolWindow:
      DX = 3;
      DY = 3 + 16;
      break;
    case bsSizeToolWin:
      DX = 4;
      DY = 4 + 16;
      break;
    case bsSizeable:
    default:
      DX = 4;
      DY = 4 + 19;
      break;
  }
}

void ClassicFrameSize(TFormBorderStyle Style, int& DX, int& DY) {
  int Border = 0;
  int Top = 0;
  ClassicFrameOffset(Style, Border, Top);
  // The border stands on both sides, and below the client area as well as above it, while the
  // caption is only at the top. For bsSizeable that makes 2 * 4 = 8 wide and 23 + 4 = 27 high; for
  // bsDialog, 6 and 25; for bsNone, nothing.
  DX = 2 * Border;
  DY = Top + Border;
}

}  // namespace

void TCustomForm::FrameOffset(int& DX, int& DY) const {
  // Measured values win over the classic ones. FormFrameKnown sets them and DestroyWnd drops them,
  // so the answer can change when the window is first shown.
  if (FFrameKnown) {
    DX = FFrameLeft;
    DY = FFrameTop;
    return;
  }
  ClassicFrameOffset(FBorderStyle, DX, DY);
}

bool TCustomForm::FramePresent() const {
  // The OR is zero only when all four sides are zero. A frame can thus be known and yet not
  // present, as with a borderless window or one that the window manager has not framed yet.
  return FFrameKnown && (FFrameLeft | FFrameTop | FFrameRight | FFrameBottom) != 0;
}

void TCustomForm::FrameSize(int& DX, int& DY) const {
  if (FFrameKnown) {
    DX = FFrameLeft + FFrameRight;
    DY = FFrameTop + FFrameBottom;
    return;
  }
  ClassicFrameSize(FBorderStyle, DX, DY);
}

TRect TCustomForm::ClientRect() const {
  int DX = 0;
  int DY = 0;
  FrameSize(DX, DY);
  // Width and Height include the frame. With the classic bsSizeable frame a form of 320 by 240 has
  // a client area of 312 by 213; a form smaller than its frame gets 0, not a negative size.
  return Rect(0, 0, std::max(Width() - DX, 0), std::max(Height() - DY, 0));
}

void TCustomForm::SetClientSize(int AWidth, int AHeight) {
  int DX = 0;
  int DY = 0;
  FrameSize(DX, DY);
  // The reverse of ClientRect: with the classic bsSizeable frame, a client area of 400 by 300
  // gives a form of 408 by 327.
  SetBounds(Left(), Top(), AWidth + DX, AHeight + DY);
}

void TCustomForm::BoundsChanged() {
  QWidget* W = WindowWidget(this);
  if (!W) return;
  const TRect Client = ClientRect();
  // Qt places a top-level window by the corner of its frame but sizes it without the frame, hence
  // Left and Top here and the client size below.
  W->move(Left(), Top());
  if (FBorderStyle == bsSizeable || FBorderStyle == bsSizeToolWin) {
    // The limits come before the resize, because Qt holds a new size within the minimum and
    // maximum that are set at that moment.
    ApplyWindowLimits();
    W->resize(Client.Width(), Client.Height());
  } else {
    // The other styles cannot be resized by the user: the minimum and the maximum are both pinned
    // to the client size.
    W->setFixedSize(Client.Width(), Client.Height());
  }
}

void TCustomForm::ConstraintsChanged() {
  TWinControl::ConstraintsChanged();
  ApplyWindowLimits();
}

void TCustomForm::ApplyWindowLimits() {
  QWidget* W = WindowWidget(this);
  // Styles of fixed size are left out, since their minimum and maximum are what BoundsChanged uses
  // to hold the size.
  if (!W || (FBorderStyle != bsSizeable && FBorderStyle != bsSizeToolWin)) return;
  // Until the window system has put its frame around the window, the limits of the whole
  // window are taken with the classic frame that the form's size was reckoned with.
  int DX = 0;
  int DY = 0;
  // The test is FramePresent rather than FFrameKnown, so a frame measured as all zeros still
  // counts as not there yet.
  if (FramePresent())
    FrameSize(DX, DY);
  else
    ClassicFrameSize(FBorderStyle, DX, DY);
  const TSizeConstraints* C = Constraints();
  const auto Limit = [](int Size, int Frame, int None) {
    // A constraint of 0 means no limit. With a frame 8 wide, a MinWidth of 200 becomes 192 for the
    // client area, and a MinWidth of 5 becomes 0.
    return Size > 0 ? std::max(Size - Frame, 0) : None;
  };
  W->setMinimumSize(Limit(C->MinWidth(), DX, 0), Limit(C->MinHeight(), DY, 0));
  W->setMaximumSize(Limit(C->MaxWidth(), DX, QWIDGETSIZE_MAX),
                    Limit(C->MaxHeight(), DY, QWIDGETSIZE_MAX));
}

void TCustomForm::SetBorderStyle(TFormBorderStyle Value) {
  if (Value == FBorderStyle) return;
  // Taken before the style changes, because ClientRect reckons with the frame of the current
  // style.
  const TRect Client = ClientRect();
  FBorderStyle = Value;
  if (!FFrameKnown) {
    // Keep the client size: the frame of the new style goes around it.
    int DX = 0;
    int DY = 0;
    FrameSize(DX, DY);
    // For example, going from bsSizeable to bsDialog before the frame is known turns 320 by 240
    // into 318 by 238 around the same client area of 312 by 213. The fields are set directly, as
    // BoundsChanged below passes them to the window.
    FWidth = Client.Width() + DX;
    FHeight = Client.Height() + DY;
  }
  // The flags go first: for a sizeable style they lift the fixed size of the old style, and
  // BoundsChanged then sets the constraints and the size.
  ApplyWindowFlags();
  BoundsChanged();
}

void TCustomForm::SetBorderIcons(TBorderIcons Value) {
  if (Value == FBorderIcons) return;
  FBorderIcons = Value;
  ApplyWindowFlags();
}

void TCustomForm::SetWindowState(TWindowState Value) {
  // The state is kept even when there is no visible window; ShowWindow applies it at the next
  // show.
  FWindowState = Value;
  QWidget* W = WindowWidget(this);
  if (!W || !W->isVisible()) return;
  switch (Value) {
    case wsMinimized:
      W->showMinimized();
      break;
    case wsMaximized:
      W->showMaximized();
      break;
    default:
      W->showNormal();
      break;
  }
}

void TCustomForm::ApplyWindowFlags() {
  QWidget* W = WindowWidget(this);
  if (!W) return;
  Qt::WindowFlags Flags;
  // The system menu governs the other buttons: without biSystemMenu a window gets no close button,
  // and biMinimize and biMaximize have no effect.
  const bool SystemMenu = FBorderIcons.Contains(biSystemMenu);
  switch (FBorderStyle) {
    case bsNone:
      Flags = Qt::Window | Qt::FramelessWindowHint;
      break;
    case bsDialog:
      Flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
      if (SystemMenu) Flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
      break;
    case bsToolWindow:
    case bsSizeToolWin:
      Flags = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
      if (SystemMenu) Flags |= Qt::WindowCloseButtonHint;
      break;
    default:
      // CustomizeWindowHint turns off Qt's default buttons, so the window has just those whose
      // flags are added here.
      Flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
      if (SystemMenu) Flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
      if (SystemMenu && FBorderIcons.Contains(biMinimize)) Flags |= Qt::WindowMinimizeButtonHint;
      if (SystemMenu && FBorderIcons.Contains(biMaximize)) Flags |= Qt::WindowMaximizeButtonHint;
      break;
  }
  if (W->windowFlags() != Flags) {
    // Qt hides a window when its flags are set, so a visible one must be shown again. Comparing
    // the flags first spares an unchanged window the flicker.
    const bool WasVisible = W->isVisible();
    W->setWindowFlags(Flags);
    if (WasVisible) W->show();
  }
  if (FBorderStyle == bsSizeable || FBorderStyle == bsSizeToolWin) {
    // A style of fixed size may have pinned the window through setFixedSize; without this the user
    // could not resize it after a change of style.
    W->setMinimumSize(0, 0);
    W->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  }
}

void TCustomForm::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  // A form is a window of its own, so the child style that a control would carry is taken out.
  Params.Style &= ~WS_CHILD;
}

void TCustomForm::CreateWindowHandle(const TCreateParams&) {
  auto* Widget = new platform_detail::TControlWidget(this, nullptr);
  // Qt must not end the program by itself when the last window closes. The program's end goes
  // through Close, which calls Application->Terminate for the main form.
  Widget->setAttribute(Qt::WA_QuitOnClose, false);
  platform_detail::AttachWidget(this, Widget);
}

void TCustomForm::InitializeWindow() {
  TWinControl::InitializeWindow();
  QWidget* W = WindowWidget(this);
  W->setWindowTitle(platform_detail::ToQString(Caption()));
  // As in SetBorderStyle, the flags precede the bounds, because for the sizeable styles they reset
  // the limits that BoundsChanged sets.
  ApplyWindowFlags();
  BoundsChanged();
}

void TCustomForm::DestroyWnd() {
  TWinControl::DestroyWnd();
  // The measurements belonged to the window that is gone. Until a new one is shown and measured,
  // the classic frame of the border style stands in.
  FFrameKnown = false;
}

void TCustomForm::TextChanged() {
  if (QWidget* W = WindowWidget(this)) W->setWindowTitle(platform_detail::ToQString(Caption()));
  TWinControl::TextChanged();
}

void TCustomForm::SetVisible(bool Value) {
  // While the layout is being read the wish is only noted. Loaded sees FShowPending and arranges
  // the show once the form is complete.
  if (ComponentState().Contains(csLoading)) {
    FVisible = Value;
    FShowPending = Value;
    return;
  }
  // An explicit call overrides a show still waiting from the layout; ShowFromLayout then finds
  // nothing to do.
  FShowPending = false;
  // An equal value is ignored only if the window agrees with it. A form marked visible whose
  // window is not on the screen is still shown.
  if (Value == FVisible) {
    QWidget* W = WindowWidget(this);
    const bool Shown = W && W->isVisible();
    if (Value == Shown) return;
  }
  FVisible = Value;
  VisibleChanged();
}

void TCustomForm::VisibleChanged() {
  if (FVisible)
    ShowWindow(true);
  else
    HideWindow();
}

bool TCustomForm::Showing() const { return Visible(); }

void TCustomForm::PlaceOnFirstShow() {
  if (FPlaced) return;
  // The form is placed once, so one that the user has moved keeps its place when hidden and shown
  // again. Code that needs a second placing clears FPlaced first.
  FPlaced = true;
  TCustomForm* Center = nullptr;
  if (FPosition == poMainFormCenter && Application) Center = Application->MainForm();
  // The owner may be something other than a form, such as the application; the cast then gives
  // null and the form is centred on the screen.
  if (FPosition == poOwnerFormCenter) Center = dynamic_cast<TCustomForm*>(Owner());
  // A form cannot be centred on itself: a main form with poMainFormCenter goes to the middle of
  // the screen.
  if (Center == this) Center = nullptr;
  int X = Left();
  int Y = Top();
  if (Center && Center->Visible()) {
    // For example, a form 320 wide over one at Left 100 that is 800 wide goes to 100 + 480 / 2 =
    // 340. A form larger than the one below it gets a negative difference and juts out on both
    // sides.
    X = Center->Left() + (Center->Width() - Width()) / 2;
    Y = Center->Top() + (Center->Height() - Height()) / 2;
  } else if (FPosition == poScreenCenter || FPosition == poDesktopCenter ||
             FPosition == poMainFormCenter || FPosition == poOwnerFormCenter) {
    X = (Screen->Width() - Width()) / 2;
    Y = (Screen->Height() - Height()) / 2;
  } else {
    // The remaining positions keep the Left and Top that the form already has.
    return;
  }
  // Only the fields change here; the caller must move the window afterwards.
  FLeft = X;
  FTop = Y;
}

void TCustomForm::ShowWindow(bool Activate) {
  HandleNeeded();
  QWidget* W = WindowWidget(this);
  // Read before PlaceOnFirstShow, which sets FPlaced.
  const bool JustPlaced = !FPlaced && FPosition != poDesigned;
  PlaceOnFirstShow();
  ApplyWindowFlags();
  BoundsChanged();
  // OnShow runs before the window appears, so what the handler sets up is there from the start.
  // The handler may also hide the form or destroy its window, hence the test that follows.
  DoShow();
  if (!FVisible || !WindowWidget(this)) return;
  // Set for this show alone and cleared afterwards, so that a show from the layout does not affect
  // later ones.
  W->setAttribute(Qt::WA_ShowWithoutActivating, !Activate);
  switch (FWindowState) {
    case wsMinimized:
      W->showMinimized();
      break;
    case wsMaximized:
      W->showMaximized();
      break;
    default:
      W->show();
      break;
  }
  W->setAttribute(Qt::WA_ShowWithoutActivating, false);
  if (Activate) {
    RaiseWindow(W);
    W->activateWindow();
  }
  platform_detail::TControlWidgetAccess::FormFrameKnown(this);
  if (JustPlaced) {
    // Centred again now that the window's real frame is known; a window manager may report
    // the frame only later, and then it is centred once more (FormFrameKnown).
    FPlaced = false;
    PlaceOnFirstShow();
    W->move(Left(), Top());
    platform_detail::TControlWidgetAccess::FormFrameKnown(this);
    // With no frame around the window yet, the centring was done without it. The flag asks
    // FormFrameKnown to repeat it when the frame arrives.
    FCentreWhenFramed = !FramePresent();
  }
  TWinControl* Focus = FActiveControl;
  // FocusControl throws for a control that cannot take the focus, so a disabled or hidden active
  // control is passed over for the next one that can.
  if (!Focus || !Focus->CanFocus()) Focus = FindNextControl(nullptr, true, true, false);
  if (Focus) FocusControl(Focus);
}

void TCustomForm::HideWindow() {
  // A hidden form gives up the centring that was still waiting for its frame.
  FCentreWhenFramed = false;
  QWidget* W = WindowWidget(this);
  // OnHide is raised only if the window was on the screen.
  if (!W || !W->isVisible()) return;
  W->hide();
  DoHide();
}

void TCustomForm::Show() {
  SetVisible(true);
  // SetVisible does nothing for a form already shown, yet Show must still bring it to the front.
  if (QWidget* W = WindowWidget(this); W && W->isVisible()) {
    RaiseWindow(W);
    W->activateWindow();
  }
}

void TCustomForm::Hide() { SetVisible(false); }

void TCustomForm::DoShow() { OnShow(this); }
void TCustomForm::DoHide() { OnHide(this); }
void TCustomForm::DoClose(TCloseAction& Action) { OnClose(this, Action); }
void TCustomForm::DoCreate() { OnCreate(this); }

bool TCustomForm::CloseQuery() {
  bool CanClose = true;
  OnCloseQuery(this, CanClose);
  return CanClose;
}

void TCustomForm::Close() {
  if (Modal()) {
    // A modal form is not closed here. The result ends the wait in ShowModal, which asks
    // CloseQuery and OnClose itself, so the handlers are not run twice.
    SetModalResult(mrCancel);
    return;
  }
  if (!CloseQuery()) return;
  // The action is caHide unless the OnClose handler changes it.
  TCloseAction Action = caHide;
  DoClose(Action);
  if (Action == caNone) return;
  // For the main form any action but caNone ends the program, caMinimize and caFree included.
  if (Application && Application->MainForm() == this) {
    Application->Terminate();
    return;
  }
  switch (Action) {
    case caMinimize:
      SetWindowState(wsMinimized);
      break;
    case caFree: {
      Hide();
      // Freed once the handler that closed it has returned.
      QWidget* W = WindowWidget(this);
      TCustomForm* Self = this;
      // The window is the timer's context, so Qt drops the call if the window is deleted first.
      // Self may have been freed by then, so its address is looked up in Screen->FForms before it
      // is used.
      QTimer::singleShot(0, W ? static_cast<QObject*>(W) : qApp, [Self] {
        if (Screen &&
            std::find(Screen->FForms.begin(), Screen->FForms.end(), Self) != Screen->FForms.end())
          delete Self;
      });
      break;
    }
    default:
      Hide();
      break;
  }
}

void TCustomForm::CloseFromWindow() { Close(); }

int TCustomForm::ShowModal() {
  // Only a form that is hidden, enabled and not already modal may start. The check comes before
  // any state is changed.
  if (FVisible || !Enabled() || Modal())
    throw EInvalidOperation("Cannot make a visible window modal");
  HandleNeeded();
  // Qt heeds a change of modality only when the window is next shown, so it is set before Show.
  WindowWidget(this)->setWindowModality(Qt::ApplicationModal);
  FModalResult = mrNone;
  QEventLoop Loop;
  FModalLoop = &Loop;
  GModalForms.push_back(this);
  // Runs also when a handler throws, so no pointer to the local Loop stays behind in the form and
  // GModalForms keeps no stale entry.
  const TScopeExit End([this] {
    FModalLoop = nullptr;
    GModalForms.erase(std::remove(GModalForms.begin(), GModalForms.end(), this), GModalForms.end());
  });
  Show();
  for (;;) {
    // An OnShow handler may have set the result already, during Show. Quitting a loop that does
    // not run yet has no effect, so exec would then wait for a second answer.
    if (FModalResult == mrNone) Loop.exec();
    // When the application terminates, an unanswered form counts as cancelled.
    if (Application && Application->Terminated() && FModalResult == mrNone) FModalResult = mrCancel;
    if (FModalResult == mrNone) continue;
    // The result ends the loop unless the form refuses to close.
    TCloseAction Action = caHide;
    if (!CloseQuery())
      Action = caNone;
    else
      DoClose(Action);
    // A refusal clears the result and the form waits on, except when the application is
    // terminating: then the form closes despite it.
    if (Action == caNone && !(Application && Application->Terminated())) {
      FModalResult = mrNone;
      continue;
    }
    break;
  }
  Hide();
  if (QWidget* W = WindowWidget(this)) W->setWindowModality(Qt::NonModal);
  return FModalResult;
}

void TCustomForm::SetModalResult(TModalResult Value) {
  FModalResult = Value;
  // Quitting only makes exec return; ShowModal still decides whether the form closes. Setting
  // mrNone leaves the loop running.
  if (Value != mrNone && FModalLoop) static_cast<QEventLoop*>(FModalLoop)->quit();
}

TWinControl* TCustomForm::ActiveControl() const { return FActiveControl; }

void TCustomForm::SetActiveControl(TWinControl* Control) {
  if (Control != FActiveControl) {
    // The free notification follows FActiveControl, so that Notification can clear the pointer
    // when the control is freed.
    if (FActiveControl) FActiveControl->RemoveFreeNotification(this);
    FActiveControl = Control;
    if (Control) Control->FreeNotification(this);
  }
  // On a hidden or loading form the control is only remembered; ShowWindow gives it the focus
  // later.
  if (Control && !ComponentState().Contains(csLoading) && FVisible && HandleAllocated() &&
      Control->CanFocus()) {
    Control->HandleNeeded();
    WindowWidget(Control)->setFocus(Qt::OtherFocusReason);
  }
}

void TCustomForm::FocusMoved(TWinControl* Control) {
  if (Control != this && Control != FActiveControl) {
    if (FActiveControl) FActiveControl->RemoveFreeNotification(this);
    FActiveControl = Control;
    Control->FreeNotification(this);
  }
  // Focus on the form itself means no control has it: every container is left, but FActiveControl
  // is kept for the next show.
  TWinControl* Target = Control == this ? nullptr : Control;
  // A handler of CM_EXIT or CM_ENTER may move the focus again, which runs this method anew and
  // raises the counter. The outer call then sees a different number and stops, leaving the newer
  // move in force.
  const unsigned Move = ++FFocusMoves;
  // The exits, innermost first, up to the container that holds the new control too.
  while (FFocusedControl && !(Target && FFocusedControl->ContainsControl(Target))) {
    // From an edit in panel A to one in panel B, the exits go to the first edit and to A, then the
    // enters to B and to the second edit. Between two edits in one panel, the panel gets neither.
    TWinControl* Leaving = FFocusedControl;
    // The state steps back before the notice is sent, so a move started by the handler begins from
    // the right place.
    FFocusedControl = Leaving->Parent() == this ? nullptr : Leaving->Parent();
    Leaving->Perform(CM_EXIT, 0, 0);
    if (Move != FFocusMoves) return;
  }
  // The enters, outermost first, down to the control.
  while (Target && FFocusedControl != Target) {
    TWinControl* Base = FFocusedControl ? FFocusedControl : this;
    TWinControl* Entering = Target;
    while (Entering->Parent() && Entering->Parent() != Base) Entering = Entering->Parent();
    if (Entering->Parent() != Base) return;  // not a control of this form
    FFocusedControl = Entering;
    Entering->Perform(CM_ENTER, 0, 0);
    if (Move != FFocusMoves) return;
  }
}

void TCustomForm::ControlRemoving(TWinControl* Control) {
  if (FActiveControl && (FActiveControl == Control || Control->ContainsControl(FActiveControl)))
    SetActiveControl(nullptr);
  // The focus state steps back to the container that the control leaves, without notices.
  if (FFocusedControl && Control->ContainsControl(FFocusedControl)) {
    // Parent is read here, so this must be called while the control is still attached to it.
    TWinControl* Container = Control->Parent();
    FFocusedControl = Container == this ? nullptr : Container;
  }
}

void TCustomForm::FocusControl(TWinControl* Control) {
  if (!Control) return;
  // Unlike SetActiveControl, which quietly skips the focusing, this throws for a control that
  // cannot take the focus.
  if (!Control->CanFocus()) throw EInvalidOperation("Cannot focus a disabled or invisible window");
  SetActiveControl(Control);
}

bool TCustomForm::Active() const {
  QWidget* W = WindowWidget(this);
  return W && W->isActiveWindow();
}

bool TCustomForm::DialogKey(unsigned short Key, TShiftState Shift) {
  switch (Key) {
    case VK_TAB:
      // False means the form did not use the key.
      if (Shift.Contains(ssAlt)) return false;
      // Ctrl+Tab is offered to the controls (a page control turns its pages with it).
      if (Shift.Contains(ssCtrl)) break;
      SelectNext(FActiveControl, !Shift.Contains(ssShift), true);
      return true;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
      // Arrow keys with any modifier are left to others. A plain arrow counts as used even if no
      // other control is found.
      if (!(Shift == TShiftState{})) return false;
      if (TWinControl* Next =
              FindNextControl(FActiveControl, Key == VK_RIGHT || Key == VK_DOWN, true, false))
        Next->SetFocus();
      return true;
    default:
      break;
  }
  TMessage Message{CM_DIALOGKEY, Key, ShiftStateToKeyData(Shift), 0};
  Dispatch(Message);
  return Message.Result != 0;
}

bool TCustomForm::DialogChar(char Key, bool AltDown) {
  // The cast keeps characters above 127 positive: 0xE9 is sent as 233, not as -23 where char is
  // signed.
  TMessage Message{CM_DIALOGCHAR, static_cast<unsigned char>(Key), AltDown ? KeyDataAltFlag : 0, 0};
  Dispatch(Message);
  return Message.Result != 0;
}

void TCustomForm::Dispatch(TMessage& Message) {
  // A posted or sent WM_CLOSE takes the same path as Close, with its questions and handlers.
  if (Message.Msg == WM_CLOSE) {
    Close();
    return;
  }
  TWinControl::Dispatch(Message);
}

void TCustomForm::Notification(TComponent* AComponent, TOperation Operation) {
  TWinControl::Notification(AComponent, Operation);
  // Without this the form would keep a pointer to a freed control and use it at the next show.
  if (Operation == opRemove && AComponent == FActiveControl) FActiveControl = nullptr;
}

void TCustomForm::InitLayout() {
  // ClassType is virtual, so the layout is looked up under the name of the form's own class.
  const AnsiString& ClassName = ClassType().Name();
  const char* Layout = FindLayout(ClassName);
  if (!Layout) throw EReadError(Format("No stored layout for %s", ClassName.c_str()));
  ReadComponentRes(Layout, this, TFieldCheck::Strict);
  // OnCreate comes after the layout is read, so its handler finds the components and their
  // properties in place.
  DoCreate();
}

void TCustomForm::Loaded() {
  TWinControl::Loaded();
  if (!FShowPending) return;
  // Shown once the constructor that read the layout has finished.
  HandleNeeded();
  QWidget* W = WindowWidget(this);
  TCustomForm* Self = this;
  // A delay of zero means the next pass of the event loop. With W as the context, Qt drops the
  // call if the window is deleted before that.
  QTimer::singleShot(0, W, [Self, W] {
    if (WindowWidget(Self) == W) Self->ShowFromLayout();
  });
}

// A form that its layout shows does not take the activation from the window the user works in;
// the main form alone does, when the application shows it.
void TCustomForm::ShowFromLayout() {
  // A SetVisible call made in the meantime has cleared the flag, and its choice stands.
  if (!FShowPending) return;
  FShowPending = false;
  FVisible = true;
  ShowWindow(Application && Application->MainForm() == this);
}

void TCustomForm::WindowMoved(int ALeft, int ATop) {
  FLeft = ALeft;
  FTop = ATop;
}

void TCustomForm::WindowResized(int AClientWidth, int AClientHeight) {
  int DX = 0;
  int DY = 0;
  FrameSize(DX, DY);
  const int NewWidth = AClientWidth + DX;
  const int NewHeight = AClientHeight + DY;
  // Nothing changed on the outside, so the controls need no new alignment. This is also the case
  // when FormFrameKnown has taken the new size already.
  if (NewWidth == FWidth && NewHeight == FHeight) return;
  FWidth = NewWidth;
  FHeight = NewHeight;
  Realign();
}

void TCustomForm::WindowActivated(bool IsActive) {
  if (IsActive)
    OnActivate(this);
  else
    OnDeactivate(this);
}

namespace platform_detail {

void TControlWidgetAccess::FormMoved(TCustomForm* Form, int ALeft, int ATop) {
  // For a visible window the position is measured again along with the frame; the values passed in
  // are used only while it is hidden.
  if (QWidget* W = WindowWidget(Form); W && W->isVisible())
    FormFrameKnown(Form);
  else
    Form->WindowMoved(ALeft, ATop);
}

void TControlWidgetAccess::FormResized(TCustomForm* Form, int AClientWidth, int AClientHeight) {
  QWidget* W = WindowWidget(Form);
  if (!W || !W->isVisible()) return;
  // Kept from before the measuring, since afterwards WindowResized may see no difference and the
  // resize would go unnoticed.
  const int OldWidth = Form->FWidth;
  const int OldHeight = Form->FHeight;
  // Learning the frame may already take the new size; either way the form hears of the resize.
  FormFrameKnown(Form);
  Form->WindowResized(AClientWidth, AClientHeight);
  const bool Changed = Form->FWidth != OldWidth || Form->FHeight != OldHeight;
  if (Changed && !Form->ComponentState().Contains(csLoading)) Form->Resize();
}

void TControlWidgetAccess::FormActivated(TCustomForm* Form, bool Active) {
  Form->WindowActivated(Active);
}

void TControlWidgetAccess::FormCloseRequested(TCustomForm* Form) { Form->CloseFromWindow(); }

// The window system knows the frame of a shown window: Left, Top, Width and Height become the
// frame's, the client size stays.
void TControlWidgetAccess::FormFrameKnown(TCustomForm* Form) {
  QWidget* W = WindowWidget(Form);
  if (!W || !W->isVisible()) return;
  const QRect Frame = W->frameGeometry();
  const QRect Client = W->geometry();
  // While the window manager puts its frame around the window, the frame may be told as a
  // point: it is no frame yet.
  if (!Frame.contains(Client)) return;
  Form->FFrameKnown = true;
  // For example, a client area at (104, 123) of 312 by 213 in a frame at (100, 100) of 320 by 240
  // gives left 4 and top 23. The right edges are 415 and 419 and the bottom edges 335 and 339, so
  // 4 remains on each of those sides.
  Form->FFrameLeft = Client.x() - Frame.x();
  Form->FFrameTop = Client.y() - Frame.y();
  Form->FFrameRight = Frame.right() - Client.right();
  Form->FFrameBottom = Frame.bottom() - Client.bottom();
  // The limits of the whole window leave the client area what the real frame does not take.
  Form->ApplyWindowLimits();
  // The fields are written directly: SetBounds would send the window system's own values back to
  // the window.
  Form->FLeft = Frame.x();
  Form->FTop = Frame.y();
  const int NewWidth = Client.width() + Form->FFrameLeft + Form->FFrameRight;
  const int NewHeight = Client.height() + Form->FFrameTop + Form->FFrameBottom;
  if (NewWidth != Form->FWidth || NewHeight != Form->FHeight) {
    Form->FWidth = NewWidth;
    Form->FHeight = NewHeight;
    Form->Realign();
  }
  if (Form->FCentreWhenFramed && Form->FramePresent()) {
    // The window manager has put its frame around the window, which the centring before did
    // not know of: the outer frame is what stands in the middle of the screen.
    Form->FCentreWhenFramed = false;
    // Allows one more placing. FCentreWhenFramed is already cleared, so the call of FormFrameKnown
    // below, which reads the new position, does not centre again.
    Form->FPlaced = false;
    Form->PlaceOnFirstShow();
    W->move(Form->Left(), Form->Top());
    FormFrameKnown(Form);
  }
}

void TControlWidgetAccess::NoteFocus(TCustomForm* Form, TWinControl* Control) {
  Form->FocusMoved(Control);
}

void TControlWidgetAccess::ControlRemoving(TCustomForm* Form, TWinControl* Control) {
  Form->ControlRemoving(Control);
}

}  // namespace platform_detail

// ---------------------------------------------------------------------------------------------
// TForm

const TClassInfo& TForm::StaticClass() {
  // Publishes by name what the base classes declare. The defaults given for Color, ParentFont and
  // Visible match what the TCustomForm constructor sets, and the two must be changed together.
  static const TClassInfo Info =
      TClassBuilder<TForm>("TForm", &TCustomForm::StaticClass())
          .Creatable()
          .Publish({"Left",           "Top",          "Width",        "Height",
                    "ActiveControl",  "BorderIcons",  "BorderStyle",  "Caption",
                    "ClientHeight",   "ClientWidth",  "Color",        "Cursor",
                    "Enabled",        "Font",         "Hint",         "KeyPreview",
                    "OldCreateOrder", "ParentFont",   "Position",     "Scaled",
                    "ShowHint",       "Visible",      "WindowState",  "OnActivate",
                    "OnClick",        "OnClose",      "OnCloseQuery", "OnCreate",
                    "OnDblClick",     "OnDeactivate", "OnDestroy",    "OnHide",
                    "OnKeyDown",      "OnKeyPress",   "OnKeyUp",      "OnMouseDown",
                    "OnMouseMove",    "OnMouseUp",    "OnMouseWheel", "OnMouseWheelDown",
                    "OnMouseWheelUp", "OnResize",     "OnShow",       "PixelsPerInch",
                    "TextHeight"})
          .Publish("Color", Default(clBtnFace))
          .Publish("ParentFont", Default(false))
          .Publish("Visible", Default(false))
          .Build();
  return Info;
}

TForm::TForm(TComponent* AOwner) : TCustomForm(AOwner) {}
