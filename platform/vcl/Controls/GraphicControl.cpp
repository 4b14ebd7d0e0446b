// The graphic control, painted by its parent on the parent's window, and the custom control,
// which paints its own window; each with a canvas of its own.

#include <memory>

#include "platform/vcl/Controls.h"
#include "platform/vcl/ControlsQt.h"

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
