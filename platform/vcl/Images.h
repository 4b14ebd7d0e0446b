#pragma once
// The image: a control without a window that shows a picture (a bitmap or an icon).
//
// The picture is drawn at the top-left corner, or centred (Center), or scaled to fill the
// control (Stretch). Proportional keeps the picture's shape: it is scaled down to fit, and
// with Stretch also up. With AutoSize the control takes
// the picture's size whenever the picture changes.

#include <memory>

#include "platform/classes/Classes.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Graphics.h"

class TImage : public TGraphicControl {
 public:
  explicit TImage(TComponent* AOwner);
  ~TImage() override;

  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override { return StaticClass(); }

  // The picture; stored (as Picture.Data) when it holds a graphic.
  TPicture* Picture() const { return FPicture.get(); }
  void SetPicture(TPicture* Value);  // copies
  // Defaults: false, false, false.
  bool Center() const { return FCenter; }
  void SetCenter(bool Value);
  bool Stretch() const { return FStretch; }
  void SetStretch(bool Value);
  bool Proportional() const { return FProportional; }
  void SetProportional(bool Value);
  // Whether the graphic's transparent colour shows what lies behind. Default: false.
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value);

  // Where the picture is drawn, in the control's coordinates.
  TRect DestRect() const;

 protected:
  void Paint() override;
  bool CanAutoSize(int& NewWidth, int& NewHeight) override;

 private:
  void PictureChanged(TObject* Sender);

  std::unique_ptr<TPicture> FPicture;
  bool FCenter = false;
  bool FStretch = false;
  bool FProportional = false;
  bool FTransparent = false;
};

// Registers TImage for the layout reader; RegisterPlatformClasses calls it.
void RegisterImagesClasses();
