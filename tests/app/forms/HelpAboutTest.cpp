// Where the help window places itself, and the about box.

#include "ProgramWindows.h"

#include "platform/vcl/ExtCtrls.h"

namespace {

using platform_detail::ProcessEvents;

using HelpAndAbout = ProgramWindows;

// The handler is called by hand, so the test waits for no interval. The first call sets the window
// flush left of the main one and stops the timer; the second shows the left edge held at 0, where
// the stored width of 260 would give 100 - 260 = -160.
TEST_F(HelpAndAbout, TheHelpWindowPlacesItselfOnceAgainstTheMainWindow) {
  auto Tick = [] { HelpForm1->Timer1->OnTimer(HelpForm1->Timer1); };
  MainForm1->SetBounds(400, 120, MainForm1->Width(), MainForm1->Height());
  Tick();
  EXPECT_EQ(HelpForm1->Left() + HelpForm1->Width(), MainForm1->Left());
  EXPECT_EQ(HelpForm1->Top(), MainForm1->Top());
  EXPECT_EQ(HelpForm1->Height(), MainForm1->Height());
  EXPECT_FALSE(HelpForm1->Timer1->Enabled());

  MainForm1->SetLeft(100);
  MainForm1->SetTop(50);
  Tick();
  EXPECT_EQ(HelpForm1->Left(), 0) << "no room left of the main window";
  EXPECT_EQ(HelpForm1->Top(), 50);
}

TEST_F(HelpAndAbout, TheAboutBoxShowsTheTitleAndItsOwnCopyOfTheTile) {
  EXPECT_EQ(AboutForm1->NameLabel->Caption(), MainForm1->Caption());
  TBitmap* Main = MainForm1->MainPanel->Bitmap();
  TBitmap* Own = AboutForm1->MainPanel->Bitmap();
  ASSERT_NE(Own, Main);
  ASSERT_EQ(Own->Width(), 80);
  ASSERT_EQ(Own->Height(), 80);
  for (int Y = 0; Y < 80; Y += 7)
    for (int X = 0; X < 80; X += 7)
      ASSERT_EQ(Own->Canvas()->Pixels(X, Y), Main->Canvas()->Pixels(X, Y));
  // The new colour is chosen to differ from the old one, so a bitmap shared by both windows would
  // show the change here.
  const TColor Before = Own->Canvas()->Pixels(3, 3);
  Main->Canvas()->SetPixel(3, 3, Before == clRed ? clBlue : clRed);
  EXPECT_EQ(Own->Canvas()->Pixels(3, 3), Before);
}

// Click returns after the box has closed, so the timer that presses Esc is set up first and runs
// while the box is modal. Esc presses OK, the box's cancel button, hence mrOk.
TEST_F(HelpAndAbout, TheAboutButtonShowsTheBoxModallyUntilEscClosesIt) {
  bool SeenModal = false;
  TTimer Closer(nullptr);
  Closer.SetInterval(1);
  Closer.OnTimer = [&](TObject*) {
    Closer.SetEnabled(false);
    SeenModal = AboutForm1->Modal() && AboutForm1->Showing();
    AboutForm1->OKButton->SetFocus();
    platform_detail::SendKey(VK_ESCAPE);
  };
  Click(MainForm1->AboutButton);
  EXPECT_TRUE(SeenModal);
  EXPECT_FALSE(AboutForm1->Visible());
  EXPECT_EQ(AboutForm1->ModalResult(), mrOk);
}

}  // namespace
