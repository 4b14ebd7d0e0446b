#pragma once
// The progress bar of the common controls (ComCtrls.h).

#include "platform/classes/Classes.h"
#include "platform/vcl/Controls.h"

// ---------------------------------------------------------------------------------------------
// TProgressBar: a bar that fills from Min to Position out of Min to Max, in blocks (or smooth).
// Position is kept between Min and Max. StepIt moves it by Step and, past Max, starts again at
// Min, as a task that goes round does; StepBy moves it by any amount and stops at the ends.
// A new bar is 150 x 16 pixels.

enum TProgressBarOrientation { pbHorizontal, pbVertical };

class TProgressBar : public TWinControl {
 public:
  explicit TProgressBar(TComponent* AOwner);
  ~TProgressBar() override;

  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override { return StaticClass(); }

  // Default: 0.
  int Min() const { return FMin; }
  void SetMin(int Value);
  // Default: 100.
  int Max() const { return FMax; }
  void SetMax(int Value);
  // Default: 0.
  int Position() const { return FPosition; }
  void SetPosition(int Value);
  // How far StepIt moves. Default: 10.
  int Step() const { return FStep; }
  void SetStep(int Value) { FStep = Value; }
  // Whether the bar fills smoothly rather than in blocks. Default: false.
  bool Smooth() const { return FSmooth; }
  void SetSmooth(bool Value);
  // Default: pbHorizontal (fills from the left; pbVertical fills from the bottom).
  TProgressBarOrientation Orientation() const { return FOrientation; }
  void SetOrientation(TProgressBarOrientation Value);

  void StepIt();
  void StepBy(int Delta);

  // The filled part of the client area.
  TRect FilledRect() const;

 protected:
  void PaintWindow(HDC DC) override;
  void Loaded() override;

 private:
  int Clamped(int Value) const;

  int FMin = 0;
  int FMax = 100;
  int FPosition = 0;
  int FStep = 10;
  bool FSmooth = false;
  TProgressBarOrientation FOrientation = pbHorizontal;
};
