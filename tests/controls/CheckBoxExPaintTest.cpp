// The check box with label on screen: what each change repaints, in which
// order, and what the control's picture shows.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "controls/CheckBoxEx.h"
#include "platform/testing/TestHooks.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/WinApi.h"

namespace {

using platform_detail::ProcessEvents;
using platform_detail::SendMouse;
using platform_detail::TMouseAction;

// Records the paints of a panel and of the check box lying on it, and compares pictures of the
// control with expected pixels. Both recording classes append to one log, so the order of its
// entries is the order of painting across the two controls. PaintsOf isolates the paints caused by
// one action, and Grab takes the picture that the pixel tests examine. Clip areas are in the
// coordinates of the control that painted, so a parent's entry is compared with BoundsRect and the
// box's own with ClientRect.
struct TPaintSeen {
  bool Parent;  // else the control
  TRect Clip;
};
using TPaintLog = std::vector<TPaintSeen>;

// Equal edges count as covered. Both rectangles must be in the same coordinates.
bool Covers(const TRect& Outer, const TRect& Inner) {
  return Outer.Left <= Inner.Left && Outer.Top <= Inner.Top && Outer.Right >= Inner.Right &&
         Outer.Bottom >= Inner.Bottom;
}

// A parent and a check box that note each paint and the area it covers.
class TRecordingPanel : public TPanel {
 public:
  TRecordingPanel(TComponent* AOwner, TPaintLog& Log) : TPanel(AOwner), FLog(Log) {}

 protected:
  void Paint() override {
    // Noted before the inherited painting, so the entry holds the clip area as Paint received it.
    FLog.push_back({true, Canvas()->ClipRect()});
    TPanel::Paint();
  }

 private:
  TPaintLog& FLog;
};

class TRecordingCheckBox : public TCheckBoxEx {
 public:
  TRecordingCheckBox(TComponent* AOwner, TPaintLog& Log) : TCheckBoxEx(AOwner), FLog(Log) {}

 protected:
  void Paint() override {
    FLog.push_back({false, Canvas()->ClipRect()});
    TCheckBoxEx::Paint();
  }

 private:
  TPaintLog& FLog;
};

// Finds the first direct child of type T or of a class derived from it; grandchildren are not
// searched. The result is null when there is none.
template <class T>
T* ChildOf(const TWinControl* Parent) {
  for (int I = 0; I < Parent->ControlCount(); ++I)
    if (auto* C = dynamic_cast<T*>(Parent->Controls(I))) return C;
  return nullptr;
}

class CheckBoxExPaint : public ::testing::Test {
 protected:
  CheckBoxExPaint() {
    Form.SetBounds(100, 100, 320, 240);
    Panel->SetParent(&Form);
    Panel->SetBounds(0, 0, 320, 240);
    // Without bevel and caption the panel shows plain colour under the control, which the pixel
    // comparisons count on.
    Panel->SetBevelOuter(bvNone);
    Panel->SetCaption("");
    Other->SetParent(Panel);
    Other->SetBounds(200, 150, 100, 21);
    Box->SetParent(Panel);
    Box->SetBounds(20, 20, 150, 30);
    Box->SetCaption("Keep words with capitals");
    Box->SetTransparent(true);
    Form.Show();
    // The focus starts outside the box, so giving it to the box is a real change.
    Other->SetFocus();
    ProcessEvents();
  }
  ~CheckBoxExPaint() override { Form.Hide(); }

  TCheckBox* Inner() const { return ChildOf<TCheckBox>(Box); }
  TLabel* Label() const { return ChildOf<TLabel>(Box); }

  // What Action repaints, once the paints already due are done.
  TPaintLog PaintsOf(const std::function<void()>& Action) {
    // Runs what is still pending, such as the repaints of a Prepare step, so that clearing the log
    // drops it. The second call below then runs the repaints that Action has made due.
    ProcessEvents();
    Log.clear();
    Action();
    ProcessEvents();
    return Log;
  }

  std::unique_ptr<TBitmap> Grab(TColor Background) {
    auto Shot = std::make_unique<TBitmap>();
    platform_detail::GrabControl(Box, Shot.get(), Background);
    // EXPECT and not ASSERT, since a function that returns a value cannot use the fatal form.
    // Matching sizes let the tests use control coordinates as pixel coordinates.
    EXPECT_EQ(Shot->Width(), Box->Width());
    EXPECT_EQ(Shot->Height(), Box->Height());
    return Shot;
  }

  // Declared before the form and the controls: they keep a reference to it, so it has to exist
  // first and go last.
  TPaintLog Log;
  TForm Form{nullptr};
  TRecordingPanel* Panel = new TRecordingPanel(&Form, Log);
  TEdit* Other = new TEdit(&Form);
  TRecordingCheckBox* Box = new TRecordingCheckBox(&Form, Log);
};

TEST_F(CheckBoxExPaint, WhileTransparentEachChangeRepaintsTheParentsAreaFirstThenTheControl) {
  struct TCase {
    const char* Name;
    std::function<void()> Prepare;
    std::function<void()> Change;
  };
  // A case with a Prepare step first brings the box to the opposite state, because setting a value
  // it already has repaints nothing.
  const std::vector<TCase> Cases = {
      {"SetChecked", nullptr, [this] { Box->SetChecked(!Box->Checked()); }},
      {"SetEnabled", nullptr, [this] { Box->SetEnabled(!Box->Enabled()); }},
      {"SetCaption", nullptr, [this] { Box->SetCaption(Box->Caption() + " too"); }},
      {"SetTransparent", [this] { Box->SetTransparent(false); },
       [this] { Box->SetTransparent(true); }},
      {"the box takes the focus", nullptr, [this] { Inner()->SetFocus(); }},
      {"the box loses the focus", [this] { Inner()->SetFocus(); }, [this] { Other->SetFocus(); }},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    // The SetEnabled case leaves the box disabled, and a disabled box could not take the focus in
    // the later cases.
    Box->SetEnabled(true);
    if (C.Prepare) C.Prepare();
    const TPaintLog Seen = PaintsOf(C.Change);
    // The size of the log stands for "not found". For a log of parent in part, parent in full,
    // control in full, ParentAt becomes 1 and ControlAt 2.
    size_t ParentAt = Seen.size();
    for (size_t I = 0; I < Seen.size() && ParentAt == Seen.size(); ++I)
      if (Seen[I].Parent && Covers(Seen[I].Clip, Box->BoundsRect())) ParentAt = I;
    size_t ControlAt = Seen.size();
    // Starts at the parent's entry, so a control paint that came before it does not count. If no
    // parent entry was found, the loop does not run and both expectations fail.
    for (size_t I = ParentAt; I < Seen.size() && ControlAt == Seen.size(); ++I)
      if (!Seen[I].Parent && Covers(Seen[I].Clip, Box->ClientRect())) ControlAt = I;
    EXPECT_LT(ParentAt, Seen.size()) << "the parent's area under the control is repainted";
    EXPECT_LT(ControlAt, Seen.size()) << "the whole control is repainted after it";
  }
}

TEST_F(CheckBoxExPaint, AValueThatStaysTheSameAndTabStopRepaintNothing) {
  struct TCase {
    const char* Name;
    std::function<void()> Change;
  };
  // The first four cases write back the current value. TabStop really changes, but it has no
  // visible part.
  const std::vector<TCase> Cases = {
      {"SetChecked", [this] { Box->SetChecked(Box->Checked()); }},
      {"SetEnabled", [this] { Box->SetEnabled(Box->Enabled()); }},
      {"SetCaption", [this] { Box->SetCaption(Box->Caption()); }},
      {"SetTransparent", [this] { Box->SetTransparent(Box->Transparent()); }},
      {"SetTabStop to a new value", [this] { Box->SetTabStop(!Box->TabStop()); }},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    EXPECT_TRUE(PaintsOf(C.Change).empty());
  }
}

TEST_F(CheckBoxExPaint, ADirectClickOnTheBoxRepaintsNoMoreThanTheBox) {
  int Clicks = 0;
  Box->OnClick = [&Clicks](TObject*) { ++Clicks; };
  // Taking the focus repaints the whole control, so it is done beforehand and kept out of the log.
  Inner()->SetFocus();
  const TRect InControl = Inner()->BoundsRect();
  TRect InParent = InControl;
  // Moves the box's area from control to panel coordinates: (0, 0, 15, 30) with the control at
  // (20, 20) becomes (20, 20, 35, 50).
  OffsetRect(InParent, Box->Left(), Box->Top());
  const TPaintLog Seen = PaintsOf([this] {
    SendMouse(Box, TMouseAction::Press, 7, 15);
    SendMouse(Box, TMouseAction::Release, 7, 15);
  });
  EXPECT_EQ(Clicks, 1);
  EXPECT_TRUE(Box->Checked());
  // An upper limit for each paint: the panel's entries must fit the moved area, the control's the
  // original one.
  for (const TPaintSeen& P : Seen)
    EXPECT_TRUE(Covers(P.Parent ? InParent : InControl, P.Clip))
        << (P.Parent ? "parent" : "control") << " painted " << P.Clip.Left << ", " << P.Clip.Top
        << ", " << P.Clip.Right << ", " << P.Clip.Bottom;
}

// Seen also on an opaque caption: the focus is always visible.
TEST_F(CheckBoxExPaint, TheFocusRectangleAroundTheCaptionIsSeenWhileTheBoxHasTheFocus) {
  // Without text, the caption's area shows only its background and the dots.
  Box->SetCaption("");
  const TColor Behind = clWhite;
  struct TCase {
    const char* Name;
    bool Transparent;
    bool Focused;
  };
  const TCase Cases[] = {{"transparent, focused", true, true},
                         {"opaque, focused", false, true},
                         {"transparent, not focused", true, false},
                         {"opaque, not focused", false, false}};
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    Box->SetTransparent(C.Transparent);
    if (C.Focused)
      Inner()->SetFocus();
    else
      Other->SetFocus();
    ProcessEvents();
    // The picture means nothing unless the focus went where the case wants it, so the case stops
    // here otherwise.
    ASSERT_EQ(Inner()->Focused(), C.Focused);

    // An opaque caption shows the parent's colour; a transparent one what lies behind.
    TBitmap Expected;
    Expected.SetSize(Box->Width(), Box->Height());
    Expected.Canvas()->Brush()->SetColor(C.Transparent ? Behind : Panel->Color());
    Expected.Canvas()->FillRect(Rect(0, 0, Box->Width(), Box->Height()));
    // From the label's left edge over the full height of the control; the box's own column is left
    // out of the comparison.
    const TRect Caption = Rect(Label()->Left(), 0, Box->Width(), Box->Height());
    ASSERT_EQ(Caption.Left, 15);
    // Drawn after the fill, since the dots go on top of the background.
    if (C.Focused) DrawFocusRect(Expected.Canvas()->Handle(), Caption);

    auto Shot = Grab(Behind);
    for (int Y = Caption.Top; Y < Caption.Bottom; ++Y)
      for (int X = Caption.Left; X < Caption.Right; ++X)
        if (Shot->Canvas()->Pixels(X, Y) != Expected.Canvas()->Pixels(X, Y)) {
          ADD_FAILURE() << "pixel (" << X << ", " << Y << ") is " << std::hex
                        << Shot->Canvas()->Pixels(X, Y) << ", expected "
                        << Expected.Canvas()->Pixels(X, Y);
          // Ends the outer loop as well, so a wrong picture gives one failure and not one for
          // every pixel.
          Y = Caption.Bottom;
          break;
        }
  }
}

TEST_F(CheckBoxExPaint, TheCaptionWrapsOntoMoreLinesWhenTheControlIsNarrow) {
  Box->SetTransparent(false);
  Box->SetCaption("alpha beta gamma delta epsilon");
  const int LineHeight = Label()->Canvas()->TextHeight("Ag");
  ASSERT_GT(LineHeight, 0);
  struct TCase {
    int Width;
    bool Wraps;
  };
  for (const TCase& C : {TCase{300, false}, TCase{90, true}}) {
    SCOPED_TRACE(testing::Message() << "width " << C.Width);
    // Four lines high, so wrapped text has room. After the 15-pixel column of the box, the caption
    // gets 285 pixels in the first case and 75 in the second.
    Box->SetBounds(20, 20, C.Width, 4 * LineHeight);
    ProcessEvents();
    auto Shot = Grab(clWhite);
    // The panel's colour may be a system colour, while the picture holds plain RGB values.
    const TColor Face = ColorToRGB(Panel->Color());
    bool BelowFirstLine = false;
    // Any pixel below the first line that is not the background counts as text. This needs the
    // opaque caption set above and the focus left at Other, since the dots of a focus rectangle
    // would count too.
    for (int Y = LineHeight + 1; Y < Shot->Height(); ++Y)
      for (int X = Label()->Left(); X < Shot->Width(); ++X)
        BelowFirstLine |= Shot->Canvas()->Pixels(X, Y) != Face;
    EXPECT_EQ(BelowFirstLine, C.Wraps);
  }
}

}  // namespace
