#pragma once
// The speed button: a button without a window of its own, usually showing a small picture
// (Glyph), that a tool bar or a window's corner places.
//
// With GroupIndex 0 it is a plain push button. With a GroupIndex of its own it stays down
// when clicked; the buttons of one parent that share a group index are exclusive (pressing
// one pops the others up), and with AllowAllUp a click on a down button pops it up again.
// The click has toggled Down by the time OnClick runs. A Flat button shows its edge only
// while the pointer is over it or while it is down.

#include <memory>

#include "platform/classes/Classes.h"
#include "platform/rtl/System.h"
#include "platform/vcl/ButtonPress.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Graphics.h"

enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
using TNumGlyphs = int;

// Where a button's glyph and caption go: the top-left corner of each on the face.
struct TGlyphPlacement {
  TPoint Glyph;
  TPoint Text;
  bool operator==(const TGlyphPlacement&) const = default;
};

// Lays a glyph of GlyphSize and a caption of TextSize out on a face of FaceSize; an absent glyph
// or caption has the size {0, 0}. Along the layout's direction (across for blGlyphLeft and
// blGlyphRight, down for the others) the glyph lies Margin pixels from the edge it faces and
// the caption Spacing pixels beyond it. A Margin of -1 centres the two together; a Spacing of
// -1 puts the caption in the middle of the room beyond the glyph, and with a Margin of -1 as
// well the room is shared equally by the two edges and the gap. Spacing counts only when there
// are both a glyph and a caption. The other way, each is centred on the face.
TGlyphPlacement PlaceGlyphAndText(TSize FaceSize, TSize GlyphSize, TSize TextSize,
                                  TButtonLayout Layout, int Margin, int Spacing);

class TSpeedButton : public TGraphicControl {
 public:
  explicit TSpeedButton(TComponent* AOwner);
  ~TSpeedButton() override;

  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override { return StaticClass(); }

  // Whether a click on the down button of its group pops it up (shared by the group).
  // Default: false.
  bool AllowAllUp() const { return FAllowAllUp; }
  void SetAllowAllUp(bool Value);
  // Default: 0 (a plain push button).
  int GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(int Value);
  // A button of group 0 is never down; a down button of a group without AllowAllUp only
  // goes up when another button of its group goes down. Default: false.
  bool Down() const { return FDown; }
  void SetDown(bool Value);
  // Default: false.
  bool Flat() const { return FFlat; }
  void SetFlat(bool Value);
  // The picture; the bottom-left pixel's colour is drawn as transparent. With NumGlyphs
  // above 1 the picture holds that many images side by side: up, disabled, pressed, down.
  // Default: empty (not stored).
  TBitmap* Glyph() const { return FGlyph.get(); }
  void SetGlyph(TBitmap* Value);  // copies
  // 1 to 4. Default: 1.
  TNumGlyphs NumGlyphs() const { return FNumGlyphs; }
  void SetNumGlyphs(TNumGlyphs Value);
  // Which side of the caption the glyph takes. Default: blGlyphLeft.
  TButtonLayout Layout() const { return FLayout; }
  void SetLayout(TButtonLayout Value);
  // Pixels between the edge and the glyph; -1 centres glyph and caption together (see
  // PlaceGlyphAndText). Default: -1.
  int Margin() const { return FMargin; }
  void SetMargin(int Value);
  // Pixels between the glyph and the caption; -1 centres the caption beyond the glyph.
  // Default: 4.
  int Spacing() const { return FSpacing; }
  void SetSpacing(int Value);
  // Whether a flat button leaves its face unpainted. Default: true.
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value);

  // Whether the face is drawn pressed in: held down by the mouse, or Down.
  bool Pressed() const { return FPress.HeldInside() || FDown; }
  // Whether the pointer is over the button.
  bool MouseInControl() const { return FMouseInControl; }

  void Dispatch(TMessage& Message) override;

 protected:
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

 private:
  void PaintFace(const TRect& Face);
  void PaintGlyph(int X, int Y, int GlyphWidth, int GlyphHeight);
  void GlyphChanged(TObject* Sender);
  void PopUpGroup();
  template <class F>
  void ForEachInGroup(F Fn);

  std::unique_ptr<TBitmap> FGlyph;
  bool FAllowAllUp = false;
  int FGroupIndex = 0;
  bool FDown = false;
  bool FFlat = false;
  TNumGlyphs FNumGlyphs = 1;
  TButtonLayout FLayout = blGlyphLeft;
  int FMargin = -1;
  int FSpacing = 4;
  bool FTransparent = true;
  TButtonPress FPress;
  bool FMouseInControl = false;
};

// Registers TSpeedButton for the layout reader; RegisterPlatformClasses calls it.
void RegisterButtonsClasses();
