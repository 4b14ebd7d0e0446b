#pragma once
// The two controls that paint themselves on a canvas of their own (Controls.h): the graphic
// control, which has no window, and the custom control, which has one.

#include <memory>

#include "platform/classes/Classes.h"
#include "platform/vcl/Controls/Control.h"
#include "platform/vcl/Controls/WinControl.h"
#include "platform/vcl/Graphics.h"

// ---------------------------------------------------------------------------------------------
// TGraphicControl: a control without a window of its own.

class TGraphicControl : public TControl {
 public:
  explicit TGraphicControl(TComponent* AOwner);
  ~TGraphicControl() override;

  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override { return StaticClass(); }

  // During a paint, it draws on the parent's window with the origin at this control's corner,
  // clipped to it; at other times it draws nothing but measures text with the control's font.
  TCanvas* Canvas() const { return FCanvas.get(); }

  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  void Dispatch(TMessage& Message) override;

 protected:
  // Draws the control on Canvas; the platform calls it for every paint.
  virtual void Paint();

 private:
  friend class TWinControl;
  friend class platform_detail::TControlWidgetAccess;
  std::unique_ptr<TCanvas> FCanvas;
};

// ---------------------------------------------------------------------------------------------
// TCustomControl: a windowed control that paints itself in Paint.

class TCustomControl : public TWinControl {
 public:
  explicit TCustomControl(TComponent* AOwner);
  ~TCustomControl() override;

  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override { return StaticClass(); }

  // During a paint, it draws on the window; at other times it draws nothing but measures text
  // with the control's font.
  TCanvas* Canvas() const { return FCanvas.get(); }

 protected:
  // Draws the control on Canvas; the platform calls it for every paint, after the erase
  // message (WM_ERASEBKGND).
  virtual void Paint();
  void PaintWindow(HDC DC) override;

 private:
  friend class platform_detail::TControlWidgetAccess;
  std::unique_ptr<TCanvas> FCanvas;
};
