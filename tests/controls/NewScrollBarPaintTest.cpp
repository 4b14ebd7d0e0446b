// The scroll bar's picture, read back from its window with the system
// colours and metrics held fixed.

#include <gtest/gtest.h>

#include <memory>

#include "NewScrollBarTest.h"
#include "platform/testing/TestHooks.h"
#include "platform/vcl/Forms.h"

namespace {

using platform_detail::ProcessEvents;
using platform_detail::SendMouse;
using platform_detail::TMouseAction;

// What the grab shows where the bar paints nothing.
constexpr TColor Untouched = clFuchsia;

// With the scroll bar's colour equal to the button face (192, 192, 192), the
// track is lightened by 16 and a pressed page area is 80 darker.
constexpr TColor Track = static_cast<TColor>(RGB(208, 208, 208));
constexpr TColor TrackDown = static_cast<TColor>(RGB(128, 128, 128));

// Makes the reference image that an expectation is drawn on, filled with the colour that Grab
// shows where nothing was painted. A pixel the bar missed therefore matches only where the
// reference was left bare as well.
std::unique_ptr<TBitmap> Blank(int Width, int Height) {
  auto Image = std::make_unique<TBitmap>();
  Image->SetSize(Width, Height);
  Image->Canvas()->Brush()->SetColor(Untouched);
  Image->Canvas()->FillRect(Rect(0, 0, Width, Height));
  return Image;
}

class ScrollBarPaint : public ::testing::Test {
 protected:
  ScrollBarPaint() {
    Form.SetBounds(100, 100, 320, 240);
    // The bar sits on a panel rather than directly on the form so that a test can disable the
    // bar's parent and leave the form enabled.
    Panel->SetParent(&Form);
    Panel->SetBounds(0, 0, 320, 240);
    Other->SetParent(Panel);
    Other->SetBounds(200, 150, 100, 16);
    Other->SetRange(10);
    Bar->SetParent(Panel);
    Bar->SetBounds(10, 10, 128, 16);
    Bar->SetRange(100);
    Bar->SetPage(10);
    Bar->SetPosition(50);
    Bar->SetTimerMs(600000);
    Form.Show();
    // Focus on Other keeps the bar's focus rectangle out of the picture until a test asks for it.
    // This follows Form.Show because a control on a hidden form cannot take the focus.
    Other->SetFocus();
    ProcessEvents();
  }
  ~ScrollBarPaint() override { Form.Hide(); }

  std::unique_ptr<TBitmap> Grab() {
    auto Shot = std::make_unique<TBitmap>();
    platform_detail::GrabControl(Bar, Shot.get(), Untouched);
    EXPECT_EQ(Shot->Width(), Bar->Width());
    EXPECT_EQ(Shot->Height(), Bar->Height());
    return Shot;
  }

  // Every pixel of Area in Shot is the same as in Expected; reports the first
  // that is not.
  static void ExpectSame(TBitmap& Shot, TBitmap& Expected, const TRect& Area, const char* What) {
    for (int Y = Area.Top; Y < Area.Bottom; ++Y)
      for (int X = Area.Left; X < Area.Right; ++X)
        if (Shot.Canvas()->Pixels(X, Y) != Expected.Canvas()->Pixels(X, Y)) {
          // Stops at the first difference, as a wrong area would otherwise give a failure for each
          // pixel. The coordinates are written before std::hex takes effect, so they stay decimal
          // while the colours are hexadecimal. An empty Area passes without a comparison.
          ADD_FAILURE() << What << ": pixel (" << X << ", " << Y << ") is " << std::hex
                        << Shot.Canvas()->Pixels(X, Y) << ", expected "
                        << Expected.Canvas()->Pixels(X, Y);
          return;
        }
  }

  static void ExpectFilled(TBitmap& Shot, const TRect& Area, TColor Colour, const char* What) {
    auto Expected = Blank(Shot.Width(), Shot.Height());
    Expected->Canvas()->Brush()->SetColor(Colour);
    Expected->Canvas()->FillRect(Area);
    ExpectSame(Shot, *Expected, Area, What);
  }

  // The platform's scroll arrow in State.
  void ExpectArrow(TBitmap& Shot, int Hit, unsigned State, const char* What) {
    // RectFromHit follows the current kind and button type, so the same check serves each layout.
    // The reference arrow is drawn where it lies in the shot, so pixels compare at equal
    // coordinates.
    TRect Area = Bar->RectFromHit(Hit);
    auto Expected = Blank(Shot.Width(), Shot.Height());
    DrawFrameControl(Expected->Canvas()->Handle(), Area, DFC_SCROLL, State);
    ExpectSame(Shot, *Expected, Area, What);
  }

  // A raised two-pixel edge around a button face.
  void ExpectThumb(TBitmap& Shot) {
    TRect Area = Bar->RectFromHit(haThumb);
    auto Expected = Blank(Shot.Width(), Shot.Height());
    // BF_RECT draws the four sides and leaves the middle alone, so the face is filled separately.
    // With the thumb at [48, 58) the face covers [50, 56) across and [2, 14) down.
    DrawEdge(Expected->Canvas()->Handle(), Area, EDGE_RAISED, BF_RECT);
    Expected->Canvas()->Brush()->SetColor(clBtnFace);
    Expected->Canvas()->FillRect(
        Rect(Area.Left + 2, Area.Top + 2, Area.Right - 2, Area.Bottom - 2));
    ExpectSame(Shot, *Expected, Area, "thumb");
  }

  // Complements the checks by area: a gap between two areas belongs to neither of them and would
  // go unnoticed there.
  void ExpectEverythingPainted(TBitmap& Shot) {
    for (int Y = 0; Y < Shot.Height(); ++Y)
      for (int X = 0; X < Shot.Width(); ++X)
        if (Shot.Canvas()->Pixels(X, Y) == Untouched) {
          ADD_FAILURE() << "pixel (" << X << ", " << Y << ") is not painted";
          return;
        }
  }

  bool AnyPixelDiffers(TBitmap& Shot, const TRect& Area, TColor Colour) {
    for (int Y = Area.Top; Y < Area.Bottom; ++Y)
      for (int X = Area.Left; X < Area.Right; ++X)
        if (Shot.Canvas()->Pixels(X, Y) != Colour) return true;
    return false;
  }

  TFixedSystemTables Tables;
  TForm Form{nullptr};
  TPanel* Panel = new TPanel(&Form);
  TNewScrollBar* Other = new TNewScrollBar(&Form);
  TNewScrollBar* Bar = new TNewScrollBar(&Form);
};

TEST_F(ScrollBarPaint, AtRestEveryAreaIsDrawnReleased) {
  struct TCase {
    TScrollBarKind Kind;
    TButtonType Buttons;
    unsigned Up, Down;
  };
  const TCase Cases[] = {
      {sbHorizontal, btTogether, DFCS_SCROLLLEFT, DFCS_SCROLLRIGHT},
      {sbHorizontal, btSeparate, DFCS_SCROLLLEFT, DFCS_SCROLLRIGHT},
      {sbVertical, btTogether, DFCS_SCROLLUP, DFCS_SCROLLDOWN},
      {sbVertical, btSeparate, DFCS_SCROLLUP, DFCS_SCROLLDOWN},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(testing::Message() << "kind " << C.Kind << ", buttons " << C.Buttons);
    Bar->SetKind(C.Kind);
    Bar->SetButtonType(C.Buttons);
    if (C.Kind == sbHorizontal)
      Bar->SetBounds(10, 10, 128, 16);
    else
      Bar->SetBounds(10, 10, 16, 128);
    auto Shot = Grab();
    ExpectEverythingPainted(*Shot);
    ExpectArrow(*Shot, haLineUp, C.Up, "up arrow");
    ExpectArrow(*Shot, haLineDown, C.Down, "down arrow");
    ExpectFilled(*Shot, Bar->RectFromHit(haPageUp), Track, "page up");
    ExpectFilled(*Shot, Bar->RectFromHit(haPageDown), Track, "page down");
    ExpectThumb(*Shot);
  }
}

TEST_F(ScrollBarPaint, TheHeldAreaIsDrawnPressedWhileThePointerIsOverIt) {
  struct TCase {
    const char* Name;
    // Chosen for Position 50, where page up is [0, 48), the thumb [48, 58), page down [58, 96) and
    // the arrows [96, 112) and [112, 128). The step made by the press leaves the pointer in its
    // area: at 80 the position becomes 60 and the thumb ends near 68, still before the pointer.
    int X;
    int Hit;
  };
  const TCase Cases[] = {{"left arrow", 100, haLineUp},
                         {"right arrow", 120, haLineDown},
                         {"page up", 10, haPageUp},
                         {"page down", 80, haPageDown}};
  // A press takes the focus; its rectangle has a test of its own.
  Bar->SetFocusType(ftNone);
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    // Undoes the step of the previous case, so each press starts from the layout the X values were
    // chosen for.
    Bar->SetPosition(50);
    auto Check = [&](bool Pressed) {
      auto Shot = Grab();
      ExpectEverythingPainted(*Shot);
      auto Held = [&](int Hit) { return Pressed && Hit == C.Hit; };
      ExpectArrow(*Shot, haLineUp, DFCS_SCROLLLEFT | (Held(haLineUp) ? DFCS_PUSHED : 0),
                  "left arrow");
      ExpectArrow(*Shot, haLineDown, DFCS_SCROLLRIGHT | (Held(haLineDown) ? DFCS_PUSHED : 0),
                  "right arrow");
      ExpectFilled(*Shot, Bar->RectFromHit(haPageUp), Held(haPageUp) ? TrackDown : Track,
                   "page up");
      ExpectFilled(*Shot, Bar->RectFromHit(haPageDown), Held(haPageDown) ? TrackDown : Track,
                   "page down");
      ExpectThumb(*Shot);
    };
    SendMouse(Bar, TMouseAction::Press, C.X, 8);
    {
      SCOPED_TRACE("held");
      Check(true);
    }
    // Y = 40 is below the 16-pixel bar. The button is still down, so the press goes on, and the
    // area has to look pressed again once the pointer returns.
    SendMouse(Bar, TMouseAction::Move, C.X, 40);
    {
      SCOPED_TRACE("pointer moved off");
      Check(false);
    }
    SendMouse(Bar, TMouseAction::Move, C.X, 8);
    {
      SCOPED_TRACE("pointer back");
      Check(true);
    }
    SendMouse(Bar, TMouseAction::Release, C.X, 8);
    {
      SCOPED_TRACE("released");
      Check(false);
    }
  }
}

TEST_F(ScrollBarPaint, APressThatLostThePointerIsDrawnReleased) {
  Bar->SetFocusType(ftNone);
  for (int X : {80, 120}) {
    SendMouse(Bar, TMouseAction::Press, X, 8);
    Bar->Perform(WM_CANCELMODE, 0, 0);
    auto Shot = Grab();
    ExpectArrow(*Shot, haLineDown, DFCS_SCROLLRIGHT, "right arrow");
    ExpectFilled(*Shot, Bar->RectFromHit(haPageDown), Track, "page down");
    // Ends the mouse's side of the press, so the next one does not begin with the button still
    // down.
    SendMouse(Bar, TMouseAction::Release, X, 8);
  }
}

// A check on the platform, with no bar involved: if pushed or inactive arrows looked like plain
// ones, ExpectArrow would accept a bar drawn in the wrong state.
TEST_F(ScrollBarPaint, TheArrowsPushedAndInactiveAreThePlatformsOwn) {
  // The states the other tests tell apart do look different.
  auto Plain = Blank(16, 16);
  auto Pushed = Blank(16, 16);
  auto Inactive = Blank(16, 16);
  TRect R = Rect(0, 0, 16, 16);
  DrawFrameControl(Plain->Canvas()->Handle(), R, DFC_SCROLL, DFCS_SCROLLLEFT);
  DrawFrameControl(Pushed->Canvas()->Handle(), R, DFC_SCROLL, DFCS_SCROLLLEFT | DFCS_PUSHED);
  DrawFrameControl(Inactive->Canvas()->Handle(), R, DFC_SCROLL, DFCS_SCROLLLEFT | DFCS_INACTIVE);
  bool PushedDiffers = false;
  bool InactiveDiffers = false;
  for (int Y = 0; Y < 16; ++Y)
    for (int X = 0; X < 16; ++X) {
      PushedDiffers |= Plain->Canvas()->Pixels(X, Y) != Pushed->Canvas()->Pixels(X, Y);
      InactiveDiffers |= Plain->Canvas()->Pixels(X, Y) != Inactive->Canvas()->Pixels(X, Y);
    }
  EXPECT_TRUE(PushedDiffers);
  EXPECT_TRUE(InactiveDiffers);
}

// The bar has to heed its parent as well as itself: in the second case its own Enabled is true and
// the arrows are grey all the same. Track and thumb are compared with their ordinary colours.
TEST_F(ScrollBarPaint, ADisabledBarOrParentGreysOnlyTheArrows) {
  struct TCase {
    const char* Name;
    bool BarEnabled, ParentEnabled;
  };
  const TCase Cases[] = {{"the bar disabled", false, true},
                         {"the parent disabled", true, false},
                         {"both disabled", false, false}};
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    Bar->SetEnabled(C.BarEnabled);
    Panel->SetEnabled(C.ParentEnabled);
    auto Shot = Grab();
    ExpectEverythingPainted(*Shot);
    ExpectArrow(*Shot, haLineUp, DFCS_SCROLLLEFT | DFCS_INACTIVE, "left arrow");
    ExpectArrow(*Shot, haLineDown, DFCS_SCROLLRIGHT | DFCS_INACTIVE, "right arrow");
    ExpectFilled(*Shot, Bar->RectFromHit(haPageUp), Track, "page up");
    ExpectFilled(*Shot, Bar->RectFromHit(haPageDown), Track, "page down");
    ExpectThumb(*Shot);
    Bar->SetEnabled(true);
    Panel->SetEnabled(true);
  }
}

TEST_F(ScrollBarPaint, TheFocusRectangleRunsAlongTheTrackUnderTheThumb) {
  const TRect Container = Bar->ContainerRect();
  ASSERT_EQ(Container, Rect(0, 0, 96, 16));
  // Stays valid to the end: both presses at Thumb.Left + 2 = 50 are on the thumb and are released
  // in place, so Position remains 50.
  const TRect Thumb = Bar->RectFromHit(haThumb);
  // The dotted frame on the bare track.
  auto Dotted = Blank(128, 16);
  Dotted->Canvas()->Brush()->SetColor(Track);
  Dotted->Canvas()->FillRect(Container);
  // DrawFocusRect inverts pixels, so the result depends on what lies beneath and a second call
  // would erase it; the track colour has to be filled in first.
  DrawFocusRect(Dotted->Canvas()->Handle(), Container);
  // Without a dot at this corner, Dotted could be the bare track, and the two branches of
  // ExpectDots would tell nothing apart.
  ASSERT_NE(Dotted->Canvas()->Pixels(0, 0), ColorToRGB(Track));

  auto ExpectDots = [&](bool Shown) {
    auto Shot = Grab();
    ExpectThumb(*Shot);
    // The frame spans the track but the thumb covers its middle, so the dots are looked for in the
    // two page areas.
    for (const TRect& Part : {Bar->RectFromHit(haPageUp), Bar->RectFromHit(haPageDown)}) {
      if (Shown)
        ExpectSame(*Shot, *Dotted, Part, "track with the focus rectangle");
      else
        ExpectFilled(*Shot, Part, Track, "track without the focus rectangle");
    }
  };

  Bar->SetFocus();
  ProcessEvents();
  ASSERT_TRUE(Bar->Focused());
  {
    SCOPED_TRACE("focused");
    ExpectDots(true);
  }
  Bar->SetFocusType(ftNone);
  {
    SCOPED_TRACE("focused, ftNone");
    ExpectDots(false);
  }
  Bar->SetFocusType(ftRect);
  Other->SetFocus();
  ProcessEvents();
  {
    SCOPED_TRACE("focus moved away");
    ExpectDots(false);
  }
  // A press on the thumb takes the focus without moving anything.
  SendMouse(Bar, TMouseAction::Press, Thumb.Left + 2, 8);
  {
    SCOPED_TRACE("focused by a press");
    ExpectDots(true);
  }
  SendMouse(Bar, TMouseAction::Release, Thumb.Left + 2, 8);
  Bar->SetFocusType(ftNone);
  Other->SetFocus();
  ProcessEvents();
  SendMouse(Bar, TMouseAction::Press, Thumb.Left + 2, 8);
  {
    SCOPED_TRACE("focused by a press, ftNone");
    ExpectDots(false);
  }
  SendMouse(Bar, TMouseAction::Release, Thumb.Left + 2, 8);
}

// A scroll bar colour equal to the button face gains 16 in each channel, up to 255; another colour
// is kept. Pressed is 80 less in each, down to 0. So (250, 100, 30) becomes (255, 116, 46), since
// 266 is capped, and then (175, 36, 0), since 46 - 80 is negative.
TEST_F(ScrollBarPaint, TheTrackColoursComeFromTheScrollBarColourAtEachPaint) {
  struct TCase {
    const char* Name;
    COLORREF ScrollBar, ButtonFace;
    COLORREF Track, TrackDown;
  };
  const TCase Cases[] = {
      {"equal to the button face: lightened", RGB(192, 192, 192), RGB(192, 192, 192),
       RGB(208, 208, 208), RGB(128, 128, 128)},
      {"lightened up to white", RGB(250, 100, 30), RGB(250, 100, 30), RGB(255, 116, 46),
       RGB(175, 36, 0)},
      {"a colour of its own: kept", RGB(10, 100, 200), RGB(192, 192, 192), RGB(10, 100, 200),
       RGB(0, 20, 120)},
  };
  Bar->SetFocusType(ftNone);
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    // Changed while the form is already shown, so a bar that kept the colours from its creation
    // would fail on the later cases.
    Tables.SetColour(COLOR_SCROLLBAR, static_cast<TColor>(C.ScrollBar));
    Tables.SetColour(COLOR_BTNFACE, static_cast<TColor>(C.ButtonFace));
    Bar->SetPosition(50);
    SendMouse(Bar, TMouseAction::Press, 80, 8);
    // Taken while the button is down. The release does not move the thumb, so the rectangles asked
    // for after it still fit the shot, with Position at 60.
    auto Shot = Grab();
    SendMouse(Bar, TMouseAction::Release, 80, 8);
    ExpectFilled(*Shot, Bar->RectFromHit(haPageUp), static_cast<TColor>(C.Track), "page up");
    ExpectFilled(*Shot, Bar->RectFromHit(haPageDown), static_cast<TColor>(C.TrackDown),
                 "page down, pressed");
  }
}

TEST_F(ScrollBarPaint, AnInvisibleBarPaintsNothingExceptInADesigner) {
  Bar->SetVisible(false);
  auto Hidden = Grab();
  EXPECT_FALSE(AnyPixelDiffers(*Hidden, Rect(0, 0, 128, 16), Untouched));

  // Visible is still false here; the designer state alone brings the picture back.
  Bar->SetDesigning(true);
  auto Designed = Grab();
  ExpectEverythingPainted(*Designed);
  ExpectThumb(*Designed);
  Bar->SetDesigning(false);
}

}  // namespace
