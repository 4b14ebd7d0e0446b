// The image: its picture and how it is placed, scaled and sized.
#include "platform/vcl/Images.h"

#include <algorithm>

// Keeps a picture and draws it into a rectangle worked out anew at each paint from the control's
// size and the placement flags. The setters only record a changed flag and ask for a repaint,
// while a change of the picture itself arrives through its OnChange and may also resize the
// control. DestRect alone decides the placement, and Paint draws to just that.
const TClassInfo& TImage::StaticClass() {
  static const TClassInfo Info =
      TClassBuilder<TImage>("TImage", &TGraphicControl::StaticClass())
          .Creatable()
          .Publish({"Left", "Top", "Width", "Height", "Align", "Anchors", "AutoSize"})
          .Property("Center", &TImage::Center, &TImage::SetCenter, Default(false))
          .Publish({"DragKind", "DragMode", "Enabled", "Hint", "ParentShowHint"})
          .Property("Picture", &TImage::Picture, &TImage::SetPicture)
          .Property("Proportional", &TImage::Proportional, &TImage::SetProportional, Default(false))
          .Publish({"ShowHint"})
          .Property("Stretch", &TImage::Stretch, &TImage::SetStretch, Default(false))
          .Property("Transparent", &TImage::Transparent, &TImage::SetTransparent, Default(false))
          .Publish({"Visible", "OnClick", "OnDblClick", "OnMouseDown", "OnMouseMove", "OnMouseUp"})
          .Build();
  return Info;
}

TImage::TImage(TComponent* AOwner)
    : TGraphicControl(AOwner), FPicture(std::make_unique<TPicture>()) {
  FPicture->OnChange = TNotifyEvent([this](TObject* Sender) { PictureChanged(Sender); });
  SetBounds(0, 0, 105, 105);
}

TImage::~TImage() = default;

// Null is ignored and leaves the present picture in place.
void TImage::SetPicture(TPicture* Value) {
  if (Value) FPicture->Assign(Value);
}

void TImage::SetCenter(bool Value) {
  if (Value == FCenter) return;
  FCenter = Value;
  Invalidate();
}

void TImage::SetStretch(bool Value) {
  if (Value == FStretch) return;
  FStretch = Value;
  Invalidate();
}

void TImage::SetProportional(bool Value) {
  if (Value == FProportional) return;
  FProportional = Value;
  Invalidate();
}

void TImage::SetTransparent(bool Value) {
  if (Value == FTransparent) return;
  FTransparent = Value;
  if (TGraphic* G = FPicture->Graphic()) G->SetTransparent(Value);
  Invalidate();
}

void TImage::PictureChanged(TObject*) {
  // A newly loaded graphic does not know the control's flag, so it is passed on here. Only true
  // is: a graphic that is transparent by itself stays so.
  if (TGraphic* G = FPicture->Graphic(); G && FTransparent && !G->Transparent())
    G->SetTransparent(true);
  AdjustSize();
  Invalidate();
}

bool TImage::CanAutoSize(int& NewWidth, int& NewHeight) {
  const TGraphic* G = FPicture->Graphic();
  // Without a graphic the control keeps its size instead of shrinking to nothing.
  if (!G || G->Empty()) return false;
  NewWidth = G->Width();
  NewHeight = G->Height();
  return true;
}

TRect TImage::DestRect() const {
  const TGraphic* G = FPicture->Graphic();
  const int PW = G ? G->Width() : 0;
  const int PH = G ? G->Height() : 0;
  const int W = Width();
  const int H = Height();
  if (PW <= 0 || PH <= 0) return Rect(0, 0, 0, 0);
  int DW = PW;
  int DH = PH;
  // Without Stretch a picture that already fits keeps its own size.
  if (FProportional && (FStretch || PW > W || PH > H)) {
    // The largest size of the picture's shape that fits.
    if (static_cast<long long>(W) * PH < static_cast<long long>(H) * PW) {
      // A 200 by 100 picture in a 100 by 100 control: 100 * 100 is less than 100 * 200, so the
      // width limits, giving 100 by 50.
      DW = W;
      DH = static_cast<int>(static_cast<long long>(PH) * W / PW);
    } else {
      DH = H;
      DW = static_cast<int>(static_cast<long long>(PW) * H / PH);
    }
  } else if (FStretch) {
    DW = W;
    DH = H;
  }
  TRect R = Rect(0, 0, DW, DH);
  // The offset is negative for a picture larger than the control: 200 wide in 100 starts at -50,
  // so its middle shows.
  if (FCenter) OffsetRect(R, (W - DW) / 2, (H - DH) / 2);
  return R;
}

void TImage::Paint() {
  TGraphic* G = FPicture->Graphic();
  if (!G || G->Empty()) return;
  Canvas()->StretchDraw(DestRect(), G);
}

void RegisterImagesClasses() { RegisterClasses({&TImage::StaticClass()}); }
