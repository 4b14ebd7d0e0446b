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
#include "platform/vcl/Controls.h"
#include "platform/vcl/Graphics.h"

enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
using TNumGlyphs = int;

class TSpeedButton : public TGraphicControl {
 public:
  explicit TSpeedButton(TComponent* AOwner);
  ~TSpeedButton() override;

  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override { return StaticClass(); }

  bool AllowAllUp() const { return FAllowAllUp; }
  void SetAllowAllUp(bool Value);
  int GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(int Value);
  // A button of group 0 is never down; a down button of a group without AllowAllUp only
  // goes up when another button of its group goes down.
  bool Down() const { return FDown; }
  void SetDown(bool Value);
  bool Flat() const { return FFlat; }
  void SetFlat(bool Value);
  // The picture; the bottom-left pixel's colour is drawn as transparent. With NumGlyphs
  // above 1 the picture holds that many images side by side: up, disabled, pressed, down.
  TBitmap* Glyph() const { return FGlyph.get(); }
  void SetGlyph(TBitmap* Value);  // copies
  TNumGlyphs NumGlyphs() const { return FNumGlyphs; }
  void SetNumGlyphs(TNumGlyphs Value);
  TButtonLayout Layout() const { return FLayout; }
  void SetLayout(TButtonLayout Value);
  // Pixels between the edge and the glyph; -1 centres glyph and caption together.
  int Margin() const { return FMargin; }
  void SetMargin(int Value);
  // Pixels between the glyph and the caption.
  int Spacing() const { return FSpacing; }
  void SetSpacing(int Value);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value);

  // Whether the face is drawn pressed in: held down by the mouse, or Down.
  bool Pressed() const { return (FHeld && FHeldInside) || FDown; }
  // Whether the pointer is over the button.
  bool MouseInControl() const { return FMouseInControl; }

  void Dispatch(TMessage& Message) override;

 protected:
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

 private:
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
  bool FHeld = false;
  bool FHeldInside = false;
  bool FMouseInControl = false;
};

// Registers TSpeedButton for the layout reader; RegisterPlatformClasses calls it.
void RegisterButtonsClasses();
