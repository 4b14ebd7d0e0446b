#pragma once
// The tool bar of the common controls (ComCtrls.h): the bar, its edges and its buttons.

#include <vector>

#include "platform/classes/Classes.h"
#include "platform/vcl/ButtonPress.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Graphics.h"

// ---------------------------------------------------------------------------------------------
// TToolWindow / TToolBar / TToolButton: a row of buttons, usually small pictures from an image
// list (Images).
//
// The bar lays its buttons out from left to right in their order (Buttons), ButtonWidth by
// ButtonHeight each, separators and dividers as wide as they are; with Wrapable a button that
// does not fit goes to a new row. A button given to a bar goes to its end; setting its Left
// moves it among the others (past the last one it goes to the end). With AutoSize the bar
// takes the size of its rows (its width too when it is not aligned to the top or bottom).
//
// A tbsCheck button stays down when clicked and comes up at the next click. Check buttons
// with Grouped next to one another are a group in which one at most is down: a click on one
// puts the others up, and a click on the down one puts it up only when it has AllowAllUp.
// Down has followed the click by the time OnClick runs. The bar does not own Images; it lets
// go of an image list that is destroyed.
//
// A new bar is aligned to the top of its parent (Align, default alTop), 29 pixels high, with
// an edge along its top; a new button is 23 x 22 pixels.

enum TEdgeBorder { ebLeft, ebTop, ebRight, ebBottom };
using TEdgeBorders = TSet<TEdgeBorder>;
enum TEdgeStyle { esNone, esRaised, esLowered };

enum TToolButtonStyle { tbsButton, tbsCheck, tbsDropDown, tbsSeparator, tbsDivider };

class TToolBar;

class TToolWindow : public TWinControl {
 public:
  explicit TToolWindow(TComponent* AOwner);

  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override { return StaticClass(); }

  // The sides that have an edge. Default: [ebTop].
  TEdgeBorders EdgeBorders() const { return FEdgeBorders; }
  void SetEdgeBorders(TEdgeBorders Value);
  // The inner line of the edge. Default: esRaised.
  TEdgeStyle EdgeInner() const { return FEdgeInner; }
  void SetEdgeInner(TEdgeStyle Value);
  // The outer line of the edge. Default: esLowered.
  TEdgeStyle EdgeOuter() const { return FEdgeOuter; }
  void SetEdgeOuter(TEdgeStyle Value);

 protected:
  // The room the edges take on each side.
  int EdgeWidth() const;
  void AdjustClientRect(TRect& Rect) const override;
  void PaintWindow(HDC DC) override;

 private:
  TEdgeBorders FEdgeBorders{ebTop};
  TEdgeStyle FEdgeInner = esRaised;
  TEdgeStyle FEdgeOuter = esLowered;
};

class TToolButton : public TGraphicControl {
 public:
  explicit TToolButton(TComponent* AOwner);
  ~TToolButton() override;

  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override { return StaticClass(); }

  // Default: tbsButton. A button made a separator or a divider becomes 8 pixels wide.
  TToolButtonStyle Style() const { return FStyle; }
  void SetStyle(TToolButtonStyle Value);
  // Default: false.
  bool Down() const { return FDown; }
  void SetDown(bool Value);
  // Whether a check button belongs to the group of its grouped neighbours. Default: false.
  bool Grouped() const { return FGrouped; }
  void SetGrouped(bool Value);
  // Whether a click puts up the down button of a group. Default: false.
  bool AllowAllUp() const { return FAllowAllUp; }
  void SetAllowAllUp(bool Value) { FAllowAllUp = Value; }
  // The picture of the bar's Images that the button shows; -1 for none. Default: -1.
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int Value);
  // Whether the next button starts a new row. Default: false.
  bool Wrap() const { return FWrap; }
  void SetWrap(bool Value);

  // The bar the button is on, and its place there (-1 when on none).
  TToolBar* ToolBar() const;
  int Index() const;
  // Whether the face is drawn pressed in: held down by the mouse, or Down.
  bool Pressed() const { return FPress.HeldInside() || FDown; }
  bool IsSeparator() const { return FStyle == tbsSeparator || FStyle == tbsDivider; }

  void SetParent(TWinControl* AParent) override;
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  void Dispatch(TMessage& Message) override;

 protected:
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void TextChanged() override;

 private:
  friend class TToolBar;
  // The check buttons of this one's group, itself included, in bar order.
  std::vector<TToolButton*> Group();

  TToolButtonStyle FStyle = tbsButton;
  bool FDown = false;
  bool FGrouped = false;
  bool FAllowAllUp = false;
  int FImageIndex = -1;
  bool FWrap = false;
  TButtonPress FPress;
  bool FMouseInControl = false;
};

class TToolBar : public TToolWindow {
 public:
  explicit TToolBar(TComponent* AOwner);
  ~TToolBar() override;

  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override { return StaticClass(); }

  // The buttons, separators included, from left to right.
  int ButtonCount() const { return static_cast<int>(FButtons.size()); }
  TToolButton* Buttons(int Index) const;

  // Default: 23.
  int ButtonWidth() const { return FButtonWidth; }
  void SetButtonWidth(int Value);
  // Default: 22.
  int ButtonHeight() const { return FButtonHeight; }
  void SetButtonHeight(int Value);
  // The pictures of the buttons; not owned. Default: none.
  TImageList* Images() const { return FImages; }
  void SetImages(TImageList* Value);
  // Whether buttons show their edge only while the pointer is over them. Default: false.
  bool Flat() const { return FFlat; }
  void SetFlat(bool Value);
  // Whether buttons show their captions under their pictures. Default: false.
  bool ShowCaptions() const { return FShowCaptions; }
  void SetShowCaptions(bool Value);
  // Whether buttons that do not fit go to a new row. Default: true.
  bool Wrapable() const { return FWrapable; }
  void SetWrapable(bool Value);
  // The room before the first button of each row. Default: 0.
  int Indent() const { return FIndent; }
  void SetIndent(int Value);

  // The size of a button that is not a separator.
  TSize ButtonSize() const;

  void GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) override;

 protected:
  void AlignControls(TControl* AControl, TRect& Rect) override;
  bool CanAutoSize(int& NewWidth, int& NewHeight) override;
  void Resize() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void Loaded() override;

 private:
  friend class TToolButton;
  void InsertButton(TToolButton* Button);
  void RemoveButton(TToolButton* Button);
  // Moves Button to where its new left edge puts it among the others.
  void MoveButton(TToolButton* Button, int ALeft);
  void LayoutButtons();
  void ButtonsChanged();
  // Where the buttons end (the right of the widest row and the bottom of the last).
  TPoint ContentExtent() const;

  std::vector<TToolButton*> FButtons;
  int FButtonWidth = 23;
  int FButtonHeight = 22;
  TImageList* FImages = nullptr;
  bool FFlat = false;
  bool FShowCaptions = false;
  bool FWrapable = true;
  int FIndent = 0;
  bool FLayingOut = false;
};
