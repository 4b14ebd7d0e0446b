#pragma once
// The up-down of the common controls (ComCtrls.h): a pair of arrows that step a number, often
// shown in an edit beside them.

#include <cstdint>
#include <memory>

#include "platform/classes/Classes.h"
#include "platform/vcl/ButtonPress.h"
#include "platform/vcl/Controls.h"

// ---------------------------------------------------------------------------------------------
// TCustomUpDown / TUpDown: a pair of arrows that step a number between Min and Max, usually
// shown in an edit beside them (Associate).
//
//   auto* Size = new TEdit(Form);
//   Size->SetParent(Form);
//   auto* Arrows = new TUpDown(Form);
//   Arrows->SetParent(Form);
//   Arrows->SetAssociate(Size);   // placed at the edit's right side; the edit shows "0"
//   Arrows->SetPosition(8);       // the edit shows "8"
//
// Position is a 16-bit value, as are Min and Max: a value given to them is cut to 16 bits, and
// Position is then kept between Min and Max. The associate's text is the position: the up-down
// writes it on every change, and reads back what the user typed there when it is a number in
// the range. With Wrap a step past one end goes round to the other; without it the position
// stops at the end. A press on an arrow steps at once and then repeats while it is held; with
// ArrowKeys the up and down keys step too while the associate has the focus. Before a step
// changes the position OnChanging may refuse it; after it OnClick tells which arrow it was.
// A step that cannot move the position (at an end, without Wrap) raises neither.
//
// While the associate's text is no number in the range, the position is the last one it was.
//
// A new up-down is 15 x 22 pixels and no tab stop; associated, it takes the associate's height.

enum TUDAlignButton { udLeft, udRight };
enum TUDOrientation { udHorizontal, udVertical };
enum TUDBtnType { btNext, btPrev };

using TUDClickEvent = TEvent<TObject*, TUDBtnType>;
using TUDChangingEvent = TEvent<TObject*, bool&>;

namespace platform_detail {
class TUpDownKeys;
}

class TCustomUpDown : public TWinControl {
 public:
  explicit TCustomUpDown(TComponent* AOwner);
  ~TCustomUpDown() override;

  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override { return StaticClass(); }

  // The control whose text shows the position. Default: none.
  TWinControl* Associate() const { return FAssociate; }
  void SetAssociate(TWinControl* Value);
  // The side of the associate that the up-down is placed at. Default: udRight.
  TUDAlignButton AlignButton() const { return FAlignButton; }
  void SetAlignButton(TUDAlignButton Value);
  // Default: 0.
  int Min() const { return FMin; }
  void SetMin(int Value);
  // Default: 100.
  int Max() const { return FMax; }
  void SetMax(int Value);
  // Default: 0.
  int Position() const;
  void SetPosition(int Value);
  // How far one step moves. Default: 1.
  int Increment() const { return FIncrement; }
  void SetIncrement(int Value) { FIncrement = Value; }
  // Whether a step past one end goes round to the other. Default: false.
  bool Wrap() const { return FWrap; }
  void SetWrap(bool Value) { FWrap = Value; }
  // Default: udVertical (the next arrow on top; with udHorizontal it is on the right).
  TUDOrientation Orientation() const { return FOrientation; }
  void SetOrientation(TUDOrientation Value);
  // Whether the up and down keys step while the associate has the focus. Default: true.
  bool ArrowKeys() const { return FArrowKeys; }
  void SetArrowKeys(bool Value);
  // Whether the associate's text groups thousands. Default: true.
  bool Thousands() const { return FThousands; }
  void SetThousands(bool Value);

  // The arrow held down by the mouse and shown pressed, if any.
  bool ArrowPressed(TUDBtnType Button) const;

  void Dispatch(TMessage& Message) override;

  TUDClickEvent OnClick;
  TUDChangingEvent OnChanging;

 protected:
  using TWinControl::Click;
  // Asks OnChanging whether the position may change.
  virtual bool CanChange();
  // Raises OnClick.
  virtual void Click(TUDBtnType Button);
  // One step as a press on Button makes it.
  void Step(TUDBtnType Button);

  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void KeyDown(unsigned short& Key, TShiftState Shift) override;
  void PaintWindow(HDC DC) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void Loaded() override;
  void DestroyWnd() override;

 private:
  friend class platform_detail::TUpDownKeys;

  int Low() const { return FMin < FMax ? FMin : FMax; }
  int High() const { return FMin < FMax ? FMax : FMin; }
  int Clamped(int Value) const;
  // The arrow under a point of the client area.
  TUDBtnType ArrowAt(int X, int Y) const;
  // The associate's text as a position in the range, if it is one.
  bool TypedPosition(int& Value) const;
  void ShowPosition();
  // Starts or stops taking the position from the associate's text as it changes.
  void FollowAssociate(bool Follow);
  void PlaceAtAssociate();
  void UpdateKeys();
  void StopRepeat();

  TWinControl* FAssociate = nullptr;
  TUDAlignButton FAlignButton = udRight;
  int FMin = 0;
  int FMax = 100;
  int FPosition = 0;
  int FIncrement = 1;
  bool FWrap = false;
  TUDOrientation FOrientation = udVertical;
  bool FArrowKeys = true;
  bool FThousands = true;
  TButtonPress FPress;  // of an arrow, by the mouse
  TUDBtnType FHeldButton = btNext;
  std::unique_ptr<platform_detail::TUpDownKeys> FKeys;
};

class TUpDown : public TCustomUpDown {
 public:
  explicit TUpDown(TComponent* AOwner);

  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override { return StaticClass(); }
};
