// The page control and its sheets: the pages, the active one, the tabs in one row or many, and
// the keys and clicks that change the page.

#include "platform/vcl/ComCtrls/PageControl.h"

#include <QFontMetrics>
#include <QWidget>

#include <algorithm>

#include "platform/rtl/SysUtils.h"
#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/GraphicsQt.h"
#include "platform/vcl/WinApi.h"

// =============================================================================================
// TPageControl

namespace {

// The classic tab: text padded by 6 pixels on each side, rows 7 pixels taller than the text,
// 2 pixels of room above them for the active tab, which stands out by 2 pixels on each side.
constexpr int TabPadding = 6;
constexpr int TabsTop = 2;
constexpr int ActiveRise = 2;
// The pages keep this distance from the frame on the left, right and bottom, and from the foot of
// the tabs above.
constexpr int PageInset = 4;

}  // namespace

const TClassInfo& TPageControl::StaticClass() {
  // The class information is built once, on the first call, and the same object is given out
  // afterwards.
  static const TClassInfo Info = [] {
    using C = TPageControl;
    return TClassBuilder<C>("TPageControl", &TWinControl::StaticClass())
        .Creatable()
        .Publish({"Left", "Top", "Width", "Height"})
        .Property("ActivePage", &C::ActivePage, &C::SetActivePage)
        .Publish({"Align", "Anchors", "DragKind", "DragMode", "Enabled", "Font", "Hint"})
        .Property("MultiLine", &C::MultiLine, &C::SetMultiLine, Default(false))
        .Publish({"ParentFont", "ParentShowHint", "PopupMenu", "ShowHint", "TabOrder"})
        .Publish("TabStop", Default(true))
        .Publish({"Visible"})
        .Property("OnChange", &C::OnChange)
        .Property("OnChanging", &C::OnChanging)
        .Publish({"OnEnter", "OnExit", "OnMouseDown", "OnMouseMove", "OnMouseUp", "OnResize"})
        .Build();
  }();
  return Info;
}

TPageControl::TPageControl(TComponent* AOwner) : TWinControl(AOwner) {
  FControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csDoubleClicks, csSetCaption};
  SetBounds(0, 0, 289, 193);
  SetTabStop(true);
  SetColor(clBtnFace);
}

TPageControl::~TPageControl() {
  // The sheets may outlive the page control (their owner destroys them): they forget it.
  for (TTabSheet* Page : FPages) Page->FPageControl = nullptr;
  // Sheets destroyed from here on have a null FPageControl, so their destructors no longer call
  // RemovePage on this object.
  FPages.clear();
  FActivePage = nullptr;
}

TTabSheet* TPageControl::Pages(int Index) const {
  if (Index < 0 || Index >= PageCount())
    throw EListError(Format("List index out of bounds (%d)", Index));
  return FPages[static_cast<size_t>(Index)];
}

// A page of another page control is ignored, while nullptr is accepted and leaves no page shown.
// The tab's visibility isn't checked, so a page whose tab is hidden can be made active from code.
void TPageControl::SetActivePage(TTabSheet* Page) {
  if (Page && Page->FPageControl != this) return;
  ShowPage(Page);
}

int TPageControl::ActivePageIndex() const {
  const auto It = std::find(FPages.begin(), FPages.end(), FActivePage);
  return It == FPages.end() ? -1 : static_cast<int>(It - FPages.begin());
}

// An index out of range doesn't throw, as Pages does, but puts the active page away and leaves
// none.
void TPageControl::SetActivePageIndex(int Index) {
  SetActivePage(Index >= 0 && Index < PageCount() ? FPages[static_cast<size_t>(Index)] : nullptr);
}

void TPageControl::SetMultiLine(bool Value) {
  if (Value == FMultiLine) return;
  FMultiLine = Value;
  // The scroll position only has a meaning for a single row of tabs, so it starts afresh.
  // ScrollToActive then moves it on if the active tab would be out of sight, and does nothing with
  // MultiLine.
  FFirstTab = 0;
  ScrollToActive();
  TabsChanged();
}

std::vector<TTabSheet*> TPageControl::VisibleTabs() const {
  std::vector<TTabSheet*> Tabs;
  for (TTabSheet* Page : FPages)
    if (Page->TabVisible()) Tabs.push_back(Page);
  return Tabs;
}

TTabSheet* TPageControl::FindNextPage(TTabSheet* Current, bool GoForward,
                                      bool CheckTabVisible) const {
  const int Count = PageCount();
  if (Count == 0) return nullptr;
  int Start = -1;
  for (int I = 0; I < Count; ++I)
    if (FPages[static_cast<size_t>(I)] == Current) Start = I;
  // An unknown or null Current starts one step before the first candidate: with 3 pages, forwards
  // starts at 2 so that the first step gives 0, and backwards starts at 0 so that it gives 2.
  if (Start < 0) Start = GoForward ? Count - 1 : 0;
  int I = Start;
  // Count steps end on the starting page itself, so Current comes back when no other page
  // qualifies. Callers that need a different page have to compare the result with the one they
  // passed.
  for (int Step = 0; Step < Count; ++Step) {
    I = GoForward ? (I + 1) % Count : (I + Count - 1) % Count;
    TTabSheet* Page = FPages[static_cast<size_t>(I)];
    if (!CheckTabVisible || Page->TabVisible()) return Page;
  }
  return nullptr;
}

void TPageControl::SelectNextPage(bool GoForward, bool CheckTabVisible) {
  TTabSheet* Page = FindNextPage(FActivePage, GoForward, CheckTabVisible);
  // Going round to the active page again is no change, so neither event is raised for it.
  if (Page && Page != FActivePage) ChangeByUser(Page);
}

bool TPageControl::CanChange() {
  // Allow starts as true, so a handler that leaves it alone lets the change go ahead.
  bool Allow = true;
  OnChanging(this, Allow);
  return Allow;
}

void TPageControl::Change() { OnChange(this); }

// OnChanging is asked before anything moves, and OnChange comes after ShowPage has finished, so
// after the sheets' OnHide and OnShow too.
bool TPageControl::ChangeByUser(TTabSheet* Page) {
  if (!CanChange()) return false;
  SetActivePage(Page);
  Change();
  return true;
}

void TPageControl::ShowPage(TTabSheet* Page) {
  if (Page == FActivePage) return;
  TTabSheet* Old = FActivePage;
  TCustomForm* Form = GetParentForm(this);
  TWinControl* Focus = Form ? Form->ActiveControl() : nullptr;
  // Worked out before any page is hidden, while the form's active control still tells where the
  // focus was.
  const bool FocusInOld = Old && Focus && Old->ContainsControl(Focus);
  FActivePage = Page;
  if (Page) {
    // The new page is raised and shown before the old one is hidden, so there is no moment without
    // a page.
    Page->BringToFront();
    Page->SetVisible(true);
  }
  // The focus leaves a page that is put away for the tabs, not for some other control.
  if (FocusInOld && CanFocus()) SetFocus();
  if (Old) Old->SetVisible(false);
  ScrollToActive();
  TabsChanged();
  // A page whose tab is hidden has TabIndex -1, and there is no selected tab to report for it.
  if (Page && Page->TabIndex() >= 0) NotifyAccessibleChange(this, acSelection, Page->TabIndex());
  // The sheets' events come last, so their handlers find the new active page, the visibility and
  // the tabs already settled.
  if (Old) Old->OnHide(Old);
  if (Page) Page->OnShow(Page);
}

void TPageControl::InsertPage(TTabSheet* Page) {
  FPages.push_back(Page);
  // The link has to be set before ShowPage, which asks the page for its TabIndex; without it that
  // would be -1 and the selection would go unreported.
  Page->FPageControl = this;
  // A sheet becomes active on arrival only when no page is active and its tab is shown; otherwise
  // it is hidden until it is chosen.
  if (!FActivePage && Page->TabVisible())
    ShowPage(Page);
  else
    Page->SetVisible(false);
  TabsChanged();
  NotifyAccessibleChange(this, acStructure);
}

void TPageControl::RemovePage(TTabSheet* Page) {
  const auto It = std::find(FPages.begin(), FPages.end(), Page);
  if (It == FPages.end()) return;
  TTabSheet* Next = nullptr;
  if (Page == FActivePage && !ComponentState().Contains(csDestroying)) {
    // The successor is looked up while Page is still in the list, because the search starts from
    // its place. Getting Page itself back means that no other tab is shown. While the page control
    // is being destroyed no successor is sought.
    Next = FindNextPage(Page, true, true);
    if (Next == Page) Next = nullptr;
  }
  FPages.erase(It);
  Page->FPageControl = nullptr;
  if (Page == FActivePage) {
    // ShowPage still sees Page as the active one here, so it hides it and raises its OnHide before
    // the successor's OnShow.
    if (Next)
      ShowPage(Next);
    else
      FActivePage = nullptr;
  }
  // Fewer tabs may leave the scroll position past the end: with 3 tabs left, a first tab of 3
  // becomes 2, and with none left it becomes 0.
  FFirstTab = std::clamp(FFirstTab, 0, std::max(0, static_cast<int>(VisibleTabs().size()) - 1));
  TabsChanged();
  NotifyAccessibleChange(this, acStructure);
}

void TPageControl::TabsChanged() {
  if (ComponentState().Contains(csDestroying)) return;
  Invalidate();
  // The tabs may now take more or fewer rows, which moves DisplayRect, so the sheets that fill it
  // have to be placed again.
  Realign();
}

// Computes the tabs' places afresh from the font, captions, width and scroll position. Painting,
// hit testing and the display area all go through here, so they agree with each other and nothing
// cached can go stale.
TPageControl::TTabLayout TPageControl::Layout() const {
  TTabLayout L;
  const QFontMetrics Metrics(platform_detail::ToQFont(*Font()));
  L.RowHeight = Metrics.height() + 7;
  const std::vector<TTabSheet*> Tabs = VisibleTabs();
  std::vector<int> Widths;
  for (const TTabSheet* Page : Tabs)
    Widths.push_back(
        Metrics.horizontalAdvance(platform_detail::ToQString(StripHotkey(Page->Caption()))) +
        2 * TabPadding);
  // Room is kept at both ends for the active tab, which is drawn wider than its rectangle.
  const int Left = ActiveRise;
  const int Right = Width() - ActiveRise;

  if (FMultiLine) {
    // Rows filled from the left; then each row but a lone one stretched to the full width.
    std::vector<std::vector<size_t>> Rows(1);
    int X = Left;
    for (size_t I = 0; I < Tabs.size(); ++I) {
      // A row is closed only when it holds a tab, so a tab wider than the whole control gets a row
      // to itself and no row stays empty.
      if (!Rows.back().empty() && X + Widths[I] > Right) {
        Rows.emplace_back();
        X = Left;
      }
      Rows.back().push_back(I);
      X += Widths[I];
    }
    L.Rows = static_cast<int>(Rows.size());
    // The row of the active tab lies next to the page; the rows after it come first.
    size_t ActiveRow = Rows.size() - 1;
    for (size_t R = 0; R < Rows.size(); ++R)
      for (size_t I : Rows[R])
        if (Tabs[I] == FActivePage) ActiveRow = R;
    for (size_t V = 0; V < Rows.size(); ++V) {
      // The rows are rotated, not sorted: with 3 rows and the active tab in row 0, the order from
      // the top is 1, 2, 0.
      const std::vector<size_t>& Row = Rows[(ActiveRow + 1 + V) % Rows.size()];
      int Used = 0;
      for (size_t I : Row) Used += Widths[I];
      const int Extra = Rows.size() > 1 ? std::max(0, Right - Left - Used) : 0;
      const int Y = TabsTop + static_cast<int>(V) * L.RowHeight;
      X = Left;
      for (size_t K = 0; K < Row.size(); ++K) {
        // Taking differences of running totals hands out every pixel despite the rounding: 10
        // extra pixels over 3 tabs give 3, 3 and 4.
        const int Share = Extra * static_cast<int>(K + 1) / static_cast<int>(Row.size()) -
                          Extra * static_cast<int>(K) / static_cast<int>(Row.size());
        const int W = Widths[Row[K]] + Share;
        L.Tabs.push_back({Tabs[Row[K]], Rect(X, Y, X + W, Y + L.RowHeight)});
        X += W;
      }
    }
    return L;
  }

  int Total = 0;
  for (int W : Widths) Total += W;
  // A lone tab gets no arrows however wide it is, as there is nothing to scroll to.
  L.Scrolls = Total > Right - Left && Tabs.size() > 1;
  int End = Right;
  if (L.Scrolls) {
    const int Size = L.RowHeight - 2;
    // The arrows are squares at the right end: with a width of 289 and rows of 20 they are 18
    // pixels wide, the right one starts at 269 and the left one at 251, and the tabs end there.
    L.RightArrow = Bounds(Width() - ActiveRise - Size, TabsTop, Size, Size);
    L.LeftArrow = Bounds(L.RightArrow.Left - Size, TabsTop, Size, Size);
    End = L.LeftArrow.Left;
  }
  int X = Left;
  // A tab that starts before End is included even if it runs on beneath the arrows. PaintWindow
  // clips it there, and users of the rectangle have to compare its right edge with LeftArrow.Left.
  for (size_t I = L.Scrolls ? static_cast<size_t>(FFirstTab) : 0; I < Tabs.size() && X < End; ++I) {
    L.Tabs.push_back({Tabs[I], Rect(X, TabsTop, X + Widths[I], TabsTop + L.RowHeight)});
    X += Widths[I];
  }
  return L;
}

int TPageControl::TabsBottom() const {
  const TTabLayout L = Layout();
  return TabsTop + L.Rows * L.RowHeight;
}

TRect TPageControl::DisplayRect() const {
  const int Top = TabsBottom() + PageInset;
  // The lower bounds keep the rectangle from turning inside out when the control is smaller than
  // its tabs and insets. At 289 x 193 with one row of 20 the result is (4, 26, 285, 189).
  return Rect(PageInset, Top, std::max(PageInset, Width() - PageInset),
              std::max(Top, Height() - PageInset));
}

void TPageControl::AdjustClientRect(TRect& R) const {
  const TRect Display = DisplayRect();
  IntersectRect(R, R, Display);
}

TTabSheet* TPageControl::PageAt(int X, int Y) const {
  const TTabLayout L = Layout();
  const TPoint P = Point(X, Y);
  // Everything from the left arrow onwards belongs to the arrows, including the hidden end of a
  // tab that runs beneath them.
  if (L.Scrolls && X >= L.LeftArrow.Left) return nullptr;
  // The active tab stands out over its neighbours.
  for (const TTabPlace& T : L.Tabs) {
    if (T.Page != FActivePage) continue;
    // The active tab is tested first and with the same enlarged edges it is painted with, so a
    // click on its overlap doesn't choose the neighbour.
    TRect R = T.Rect;
    R.Left -= ActiveRise;
    R.Right += ActiveRise;
    R.Top -= ActiveRise;
    if (PtInRect(R, P)) return T.Page;
  }
  for (const TTabPlace& T : L.Tabs)
    if (PtInRect(T.Rect, P)) return T.Page;
  return nullptr;
}

// Gives the plain rectangle, without the active tab's rise. While the tabs scroll, it may reach
// beneath the arrows.
TRect TPageControl::TabRect(TTabSheet* Page) const {
  for (const TTabPlace& T : Layout().Tabs)
    if (T.Page == Page) return T.Rect;
  return Rect(0, 0, 0, 0);
}

void TPageControl::ScrollToActive() {
  if (FMultiLine || !FActivePage) return;
  const std::vector<TTabSheet*> Tabs = VisibleTabs();
  const auto It = std::find(Tabs.begin(), Tabs.end(), FActivePage);
  if (It == Tabs.end()) return;
  const int Active = static_cast<int>(It - Tabs.begin());
  // Scrolling back needs one jump, as the first tab is shown from its left edge. Scrolling forward
  // has to be tried tab by tab, because the widths differ.
  if (Active < FFirstTab) FFirstTab = Active;
  for (;;) {
    const TTabLayout L = Layout();
    // Stopping at the active tab ends the loop even when that tab is wider than the room before
    // the arrows.
    if (!L.Scrolls || FFirstTab >= Active) break;
    const TRect R = TabRect(FActivePage);
    // An empty rectangle means that the tab isn't laid out at all yet, so the scrolling goes on.
    if (R.Right > R.Left && R.Right <= L.LeftArrow.Left) break;
    ++FFirstTab;
  }
}

void TPageControl::PaintWindow(HDC DC) {
  TCanvas* C = platform_detail::CanvasOf(DC);
  QPainter* Painter = platform_detail::PainterOf(DC);
  if (!C || !Painter) return;
  const TTabLayout L = Layout();
  const int Bottom = TabsTop + L.Rows * L.RowHeight;
  // The page's frame is drawn first, so that the active tab can cover its top edge.
  TRect Frame = Rect(0, Bottom, Width(), Height());
  DrawEdge(DC, Frame, EDGE_RAISED, BF_RECT);

  Painter->save();
  // Keeps a tab that is only partly shown from being painted beneath the arrows.
  if (L.Scrolls) Painter->setClipRect(QRect(0, 0, L.LeftArrow.Left, Height()));
  C->SetFont(Font());
  const bool Enabled = IsEnabled();
  auto DrawTab = [&](const TTabPlace& T, bool Active) {
    TRect R = T.Rect;
    if (Active) {
      R.Left -= ActiveRise;
      R.Right += ActiveRise;
      R.Top -= ActiveRise;
      R.Bottom += 2;  // over the page's top edge, so that the tab opens into the page
    }
    FillRect(DC, R, Color());
    TRect Edge = R;
    DrawEdge(DC, Edge, EDGE_RAISED, BF_LEFT | BF_TOP | BF_RIGHT);
    // Cut corners.
    C->SetPixel(R.Left, R.Top, Color());
    C->SetPixel(R.Right - 1, R.Top, Color());
    const AnsiString Text = StripHotkey(T.Page->Caption());
    const TSize Size = C->TextExtent(Text);
    const int X = R.Left + (R.Width() - Size.cx) / 2;
    // Measured from the plain rectangle, so the text of the active tab rises by 1 pixel and not by
    // the 2 of its edge.
    const int Y = T.Rect.Top + (L.RowHeight - Size.cy) / 2 - (Active ? 1 : 0);
    C->Brush()->SetStyle(bsClear);
    if (Enabled && T.Page->Enabled()) {
      C->Font()->SetColor(Font()->Color());
      C->TextOut(X, Y, Text);
    } else {
      // Disabled text is drawn twice, a light copy one pixel down and to the right and then the
      // dark one over it, for an engraved look.
      C->Font()->SetColor(clBtnHighlight);
      C->TextOut(X + 1, Y + 1, Text);
      C->Font()->SetColor(clBtnShadow);
      C->TextOut(X, Y, Text);
    }
    if (Active && Focused()) {
      TRect Mark = Rect(X - 3, Y - 1, X + Size.cx + 3, Y + Size.cy + 1);
      // With a long caption the mark would run over the tab's border, so it is cut to the inside.
      IntersectRect(Mark, Mark, Rect(R.Left + 2, R.Top + 2, R.Right - 2, R.Bottom - 2));
      DrawFocusRect(DC, Mark);
    }
  };
  // The active tab is painted in a second pass, else the tab after it would cover the part that
  // stands out.
  for (const TTabPlace& T : L.Tabs)
    if (T.Page != FActivePage) DrawTab(T, false);
  for (const TTabPlace& T : L.Tabs)
    if (T.Page == FActivePage) DrawTab(T, true);
  // Lifts the clipping, which would otherwise cut off the arrows drawn next.
  Painter->restore();

  if (L.Scrolls) {
    const std::vector<TTabSheet*> Tabs = VisibleTabs();
    // The last tab counts as shown only when its right edge clears the arrows. MouseDown makes the
    // same test, so a greyed arrow is also one that does nothing.
    const bool LastShown = !L.Tabs.empty() && L.Tabs.back().Page == Tabs.back() &&
                           L.Tabs.back().Rect.Right <= L.LeftArrow.Left;
    TRect Left = L.LeftArrow;
    TRect Right = L.RightArrow;
    DrawFrameControl(DC, Left, DFC_SCROLL, DFCS_SCROLLLEFT | (FFirstTab == 0 ? DFCS_INACTIVE : 0u));
    DrawFrameControl(DC, Right, DFC_SCROLL, DFCS_SCROLLRIGHT | (LastShown ? DFCS_INACTIVE : 0u));
  }
}

void TPageControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TWinControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft || !IsEnabled()) return;
  const TTabLayout L = Layout();
  const TPoint P = Point(X, Y);
  if (L.Scrolls && PtInRect(L.LeftArrow, P)) {
    // The arrows move the row by one tab and leave the active page and the focus alone, so the
    // active tab may scroll out of sight.
    if (FFirstTab > 0) --FFirstTab;
    Invalidate();
    return;
  }
  if (L.Scrolls && PtInRect(L.RightArrow, P)) {
    const std::vector<TTabSheet*> Tabs = VisibleTabs();
    const bool LastShown = !L.Tabs.empty() && L.Tabs.back().Page == Tabs.back() &&
                           L.Tabs.back().Rect.Right <= L.LeftArrow.Left;
    if (!LastShown) ++FFirstTab;
    Invalidate();
    return;
  }
  TTabSheet* Page = PageAt(X, Y);
  if (!Page) return;
  // A click on the tab that is already active still takes the focus, though it raises no change
  // events.
  if (CanFocus()) SetFocus();
  if (Page != FActivePage) ChangeByUser(Page);
}

void TPageControl::KeyDown(unsigned short& Key, TShiftState Shift) {
  TWinControl::KeyDown(Key, Shift);
  // Arrows together with Shift, Ctrl or Alt are left alone.
  if (!Shift.Empty()) return;
  if (Key != VK_LEFT && Key != VK_UP && Key != VK_RIGHT && Key != VK_DOWN) return;
  // The arrows go to the neighbouring tab, without going round.
  const std::vector<TTabSheet*> Tabs = VisibleTabs();
  const auto It = std::find(Tabs.begin(), Tabs.end(), FActivePage);
  if (It != Tabs.end()) {
    const bool Forward = Key == VK_RIGHT || Key == VK_DOWN;
    if (Forward && It + 1 != Tabs.end()) ChangeByUser(*(It + 1));
    if (!Forward && It != Tabs.begin()) ChangeByUser(*(It - 1));
  }
  // The key is used up even at either end, or when OnChanging refused, so nothing further acts on
  // it.
  Key = 0;
}

void TPageControl::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_GETDLGCODE:
      // Asks for the arrow keys, which dialog navigation would otherwise use to move the focus
      // before KeyDown saw them.
      Message.Result = DLGC_WANTARROWS;
      return;
    case CM_DIALOGKEY: {
      const auto Key = static_cast<unsigned short>(Message.WParam);
      const TShiftState Shift = KeyDataToShiftState(Message.LParam);
      TCustomForm* Form = GetParentForm(this);
      // Ctrl+Tab is taken only when the form's active control is within this page control, so
      // others on the form don't turn their pages.
      const bool FocusWithin =
          Form && Form->ActiveControl() && ContainsControl(Form->ActiveControl());
      if (Key == VK_TAB && Shift.Contains(ssCtrl) && !Shift.Contains(ssAlt) && FocusWithin) {
        SelectNextPage(!Shift.Contains(ssShift));
        // The key counts as handled even when no other page was found or OnChanging refused.
        Message.Result = 1;
        return;
      }
      break;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      // The focus mark on the active tab has to appear or go.
      Invalidate();
      break;
    case CM_FONTCHANGED:
      // The base class handles the change first; then the tabs are laid out again, as their widths
      // and row height come from the font.
      TWinControl::Dispatch(Message);
      TabsChanged();
      return;
    default:
      break;
  }
  TWinControl::Dispatch(Message);
}

void TPageControl::GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) {
  // The sheets in page order, which is the order a layout gives them back in.
  for (TTabSheet* Page : FPages)
    if (Page->Owner() == Root) Proc(Page);
  for (int I = 0; I < ControlCount(); ++I) {
    TControl* C = Controls(I);
    // The sheets are controls of this one too and were given above, so they are skipped here to
    // come only once.
    const bool Page = std::find(FPages.begin(), FPages.end(), C) != FPages.end();
    if (!Page && C->Owner() == Root) Proc(C);
  }
  TComponent::GetChildren(Proc, Root);
}

void TPageControl::Loaded() {
  TWinControl::Loaded();
  // With nothing active after loading, the first page with a shown tab is taken. If there is none,
  // ShowPage gets nullptr and returns at once.
  if (!FActivePage) ShowPage(FindNextPage(nullptr, true, true));
}

// =============================================================================================
// TTabSheet

const TClassInfo& TTabSheet::StaticClass() {
  static const TClassInfo Info = [] {
    using C = TTabSheet;
    return TClassBuilder<C>("TTabSheet", &TWinControl::StaticClass())
        .Creatable()
        .Publish({"Caption", "DragMode", "Enabled", "Font", "Hint", "ParentFont", "ParentShowHint",
                  "PopupMenu", "ShowHint"})
        .Property("TabVisible", &C::TabVisible, &C::SetTabVisible, Default(true))
        .Publish({"OnEnter", "OnExit", "OnMouseDown", "OnMouseMove", "OnMouseUp", "OnResize"})
        .Property("OnHide", &C::OnHide)
        .Property("OnShow", &C::OnShow)
        .Build();
  }();
  return Info;
}

TTabSheet::TTabSheet(TComponent* AOwner) : TWinControl(AOwner) {
  FControlStyle << csAcceptsControls;
  // A sheet starts hidden, and ShowPage makes it visible when it becomes the active page.
  SetVisible(false);
  SetAlign(alClient);
  SetParentColor(true);
}

TTabSheet::~TTabSheet() {
  // Without this the page control would keep a pointer to a destroyed sheet. RemovePage also
  // activates another page if this was the active one.
  if (FPageControl) FPageControl->RemovePage(this);
}

void TTabSheet::SetParent(TWinControl* AParent) {
  if (AParent == Parent()) return;
  // The sheet leaves its old page control before the parent changes and joins the new one after,
  // so InsertPage works on a sheet that already has its parent. Under a parent of another kind it
  // simply has no page control.
  if (FPageControl) FPageControl->RemovePage(this);
  TWinControl::SetParent(AParent);
  if (auto* Pages = dynamic_cast<TPageControl*>(AParent)) Pages->InsertPage(this);
}

int TTabSheet::PageIndex() const {
  if (!FPageControl) return -1;
  const auto& Pages = FPageControl->FPages;
  return static_cast<int>(std::find(Pages.begin(), Pages.end(), this) - Pages.begin());
}

void TTabSheet::SetPageIndex(int Value) {
  if (!FPageControl) return;
  auto& Pages = FPageControl->FPages;
  Value = std::clamp(Value, 0, static_cast<int>(Pages.size()) - 1);
  Pages.erase(std::find(Pages.begin(), Pages.end(), this));
  // Value is the place after the removal: moving A to 2 in A B C D gives B C D and then B C A D.
  // The active page is held by pointer, so it stays the same.
  Pages.insert(Pages.begin() + Value, this);
  FPageControl->TabsChanged();
}

void TTabSheet::SetTabVisible(bool Value) {
  if (Value == FTabVisible) return;
  // The flag is set before the search below, which goes by TabVisible and so passes over this
  // sheet when its tab is being hidden.
  FTabVisible = Value;
  if (!FPageControl) return;
  if (!Value && FPageControl->FActivePage == this) {
    TTabSheet* Next = FPageControl->FindNextPage(this, true, true);
    FPageControl->ShowPage(Next == this ? nullptr : Next);
  } else if (Value && !FPageControl->FActivePage) {
    // A tab that appears while no page is active brings its page up.
    FPageControl->ShowPage(this);
  }
  FPageControl->ScrollToActive();
  FPageControl->TabsChanged();
}

int TTabSheet::TabIndex() const {
  if (!FPageControl || !FTabVisible) return -1;
  // Hidden tabs don't count: with A, B and C and B's tab hidden, C has PageIndex 2 but TabIndex 1.
  const std::vector<TTabSheet*> Tabs = FPageControl->VisibleTabs();
  return static_cast<int>(std::find(Tabs.begin(), Tabs.end(), this) - Tabs.begin());
}

void TTabSheet::TextChanged() {
  TWinControl::TextChanged();
  // A new caption changes the tab's width, which may also change the number of rows and so the
  // room for the pages.
  if (FPageControl) FPageControl->TabsChanged();
}
