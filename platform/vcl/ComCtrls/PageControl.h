#pragma once
// The page control of the common controls (ComCtrls.h) and its sheets.

#include <vector>

#include "platform/classes/Classes.h"
#include "platform/vcl/Controls.h"

// ---------------------------------------------------------------------------------------------
// TPageControl / TTabSheet: pages of controls, one shown at a time, chosen by their tabs.
//
// A sheet is put on a page control by making the page control its parent (or PageControl);
// its Caption is its tab's text. The first page becomes the active one. The user changes the
// page with a click on a tab, the arrow keys while the page control has the focus, and
// Ctrl+Tab (Ctrl+Shift+Tab backwards) from anywhere within it; OnChanging may refuse, and
// OnChange follows the change. SelectNextPage changes it as the user does; setting ActivePage
// raises neither event. With MultiLine the tabs that do not fit go to more rows, the row of
// the active tab next to the page; without it the tabs scroll with the arrows at their end.
//
// A new page control is 289 x 193 pixels and a tab stop (TabStop, default true); a sheet fills
// its display area and is shown only while it is the active page.

using TTabChangingEvent = TEvent<TObject*, bool&>;

class TTabSheet;

class TPageControl : public TWinControl {
 public:
  explicit TPageControl(TComponent* AOwner);
  ~TPageControl() override;

  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override { return StaticClass(); }

  int PageCount() const { return static_cast<int>(FPages.size()); }
  TTabSheet* Pages(int Index) const;
  // The page shown. Default: none (the first page once there is one).
  TTabSheet* ActivePage() const { return FActivePage; }
  void SetActivePage(TTabSheet* Page);
  int ActivePageIndex() const;
  void SetActivePageIndex(int Index);
  // Whether tabs that do not fit go to more rows. Default: false.
  bool MultiLine() const { return FMultiLine; }
  void SetMultiLine(bool Value);

  // The page after (or before) Current whose tab is shown (with CheckTabVisible), going round;
  // the first (or last) such page for nullptr.
  TTabSheet* FindNextPage(TTabSheet* Current, bool GoForward, bool CheckTabVisible) const;
  // Changes to that page as the user does: OnChanging may refuse, OnChange follows.
  void SelectNextPage(bool GoForward, bool CheckTabVisible = true);

  // The part of the client area that the pages fill.
  TRect DisplayRect() const;
  // The page whose tab is at a point of the client area, or nullptr.
  TTabSheet* PageAt(int X, int Y) const;
  // The rectangle of a page's tab; empty when the tab is not shown.
  TRect TabRect(TTabSheet* Page) const;

  void Dispatch(TMessage& Message) override;
  void GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) override;

  TNotifyEvent OnChange;
  TTabChangingEvent OnChanging;

 protected:
  virtual bool CanChange();
  virtual void Change();
  // Changes to Page as the user does; false when OnChanging refused.
  bool ChangeByUser(TTabSheet* Page);

  void AdjustClientRect(TRect& Rect) const override;
  void PaintWindow(HDC DC) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void KeyDown(unsigned short& Key, TShiftState Shift) override;
  void Loaded() override;

 private:
  friend class TTabSheet;
  struct TTabPlace {
    TTabSheet* Page;
    TRect Rect;
  };
  struct TTabLayout {
    std::vector<TTabPlace> Tabs;  // the tabs shown, with their rectangles
    int Rows = 1;
    int RowHeight = 0;
    bool Scrolls = false;  // single-line tabs that do not fit: the arrows are shown
    TRect LeftArrow;
    TRect RightArrow;
  };
  TTabLayout Layout() const;
  int TabsBottom() const;
  std::vector<TTabSheet*> VisibleTabs() const;
  void InsertPage(TTabSheet* Page);
  void RemovePage(TTabSheet* Page);
  void TabsChanged();
  void ShowPage(TTabSheet* Page);
  void ScrollToActive();

  std::vector<TTabSheet*> FPages;
  TTabSheet* FActivePage = nullptr;
  bool FMultiLine = false;
  int FFirstTab = 0;  // the first tab shown while the tabs scroll
};

class TTabSheet : public TWinControl {
 public:
  explicit TTabSheet(TComponent* AOwner);
  ~TTabSheet() override;

  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override { return StaticClass(); }

  TPageControl* PageControl() const { return FPageControl; }
  void SetPageControl(TPageControl* Value) { SetParent(Value); }
  // The sheet's place among the pages.
  int PageIndex() const;
  void SetPageIndex(int Value);
  // Whether the sheet's tab is shown. Default: true.
  bool TabVisible() const { return FTabVisible; }
  void SetTabVisible(bool Value);
  // The tab's place among the tabs shown, -1 when hidden.
  int TabIndex() const;

  void SetParent(TWinControl* AParent) override;

  // Raised when the sheet becomes the active page, and when it stops being it.
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;

 protected:
  void TextChanged() override;

 private:
  friend class TPageControl;
  TPageControl* FPageControl = nullptr;
  bool FTabVisible = true;
};
