#pragma once
// The panel (Controls.h): a container with bevels and a caption.

#include "platform/classes/Classes.h"
#include "platform/vcl/Controls/ControlTypes.h"
#include "platform/vcl/Controls/GraphicControl.h"

// ---------------------------------------------------------------------------------------------
// TCustomPanel / TPanel: a container with bevels and a centred caption.

class TCustomPanel : public TCustomControl {
 public:
  explicit TCustomPanel(TComponent* AOwner);
  ~TCustomPanel() override;

  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override { return StaticClass(); }

  // The bevels inside the border, the outer one first, each BevelWidth pixels wide, with
  // BorderWidth pixels of face between them. Defaults: bvNone, bvRaised, 1, 0.
  TBevelCut BevelInner() const { return FBevelInner; }
  void SetBevelInner(TBevelCut Value);
  TBevelCut BevelOuter() const { return FBevelOuter; }
  void SetBevelOuter(TBevelCut Value);
  int BevelWidth() const { return FBevelWidth; }
  void SetBevelWidth(int Value);
  int BorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(int Value);
  // bsSingle gives the window a border (see CreateParams). Default: bsNone.
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle Value);
  // Whether a resize repaints the whole face. Default: true.
  bool FullRepaint() const { return FFullRepaint; }
  void SetFullRepaint(bool Value) { FFullRepaint = Value; }
  // A flag for designers that host other windows in the panel; the panel itself does not read
  // it. Default: false.
  bool Locked() const { return FLocked; }
  void SetLocked(bool Value) { FLocked = Value; }
  // Where the caption lies across the face. Default: taCenter.
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);

  void Dispatch(TMessage& Message) override;

 protected:
  // A single border is a window border: a sunken edge with Ctl3D, else a flat frame.
  void CreateParams(TCreateParams& Params) override;
  void Paint() override;
  void AdjustClientRect(TRect& Rect) const override;

 private:
  // The width of the window border that BorderStyle and Ctl3D give.
  int BorderInset() const;

  TBevelCut FBevelInner = bvNone;
  TBevelCut FBevelOuter = bvRaised;
  int FBevelWidth = 1;
  int FBorderWidth = 0;
  TBorderStyle FBorderStyle = bsNone;
  bool FFullRepaint = true;
  bool FLocked = false;
  TAlignment FAlignment = taCenter;
};

// The panel of layouts: TCustomPanel's properties published, with Color's default clBtnFace.
class TPanel : public TCustomPanel {
 public:
  explicit TPanel(TComponent* AOwner);

  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override { return StaticClass(); }
};
