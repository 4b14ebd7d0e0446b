// Where the help window places itself, and the about box.

#include "ProgramWindows.h"

#include <cctype>
#include <functional>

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

// Runs Open, which shows the about box modally, and Inside once the box is up, with the focus on
// its OK button; Inside closes it. True when the box was up and modal then.
bool WithTheAboutBoxUp(const std::function<void()>& Open, const std::function<void()>& Inside) {
  bool SeenModal = false;
  int Ticks = 0;
  TTimer Closer(nullptr);
  Closer.SetInterval(1);
  Closer.OnTimer = [&](TObject*) {
    // The box, and then the focus on its button, may take a few ticks to come (a slow build);
    // the keys go where the focus is.
    SeenModal = AboutForm1->Modal() && AboutForm1->Showing();
    const bool Ready = SeenModal && AboutForm1->OKButton->Focused();
    if (SeenModal && !Ready) AboutForm1->OKButton->SetFocus();
    if (!Ready && ++Ticks < 2000) return;
    Closer.SetEnabled(false);
    Inside();
  };
  Open();
  return SeenModal;
}

TEST_F(HelpAndAbout, TheAboutButtonShowsTheBoxModallyUntilEscClosesIt) {
  EXPECT_TRUE(WithTheAboutBoxUp([] { Click(MainForm1->AboutButton); },
                                [] { platform_detail::SendKey(VK_ESCAPE); }));
  EXPECT_FALSE(AboutForm1->Visible());
  EXPECT_EQ(AboutForm1->ModalResult(), mrOk);
}

}  // namespace

namespace {

// The speed buttons and the links take no focus: the keyboard has keys of its own for them.
TEST_F(HelpAndAbout, F1ShowsAndHidesTheHelpAndShiftF1OpensTheAboutBox) {
  MainForm1->Edit1->SetFocus();
  ProcessEvents();
  const bool Shown = HelpForm1->Visible();
  platform_detail::SendKey(VK_F1);
  EXPECT_EQ(HelpForm1->Visible(), !Shown);
  platform_detail::SendKey(VK_F1);
  EXPECT_EQ(HelpForm1->Visible(), Shown);

  EXPECT_TRUE(WithTheAboutBoxUp([] { platform_detail::SendKey(VK_F1, {ssShift}); },
                                [] { platform_detail::SendKey(VK_RETURN, {}, '\r'); }));
  EXPECT_FALSE(AboutForm1->Visible());
  EXPECT_EQ(HelpForm1->Visible(), Shown) << "Shift+F1 leaves the help as it was";
}

TEST_F(HelpAndAbout, EachLinkOfTheAboutBoxIsFollowedByItsAccessKey) {
  std::vector<AnsiString> Opened;
  const TShellOpenHandler Previous =
      SetShellOpenHandler([&](const AnsiString&, const AnsiString& File) {
        Opened.push_back(File);
        return true;
      });
  const char First = GetHotkey(AboutForm1->HyperLabel1->Caption());
  const char Second = GetHotkey(AboutForm1->HyperLabel2->Caption());
  EXPECT_NE(First, Second);
  WithTheAboutBoxUp([] { Click(MainForm1->AboutButton); },
                    [&] {
                      for (const char Key : {First, Second})
                        platform_detail::SendKey(
                            static_cast<unsigned short>(Key), {ssAlt},
                            static_cast<char>(std::tolower(static_cast<unsigned char>(Key))));
                      platform_detail::SendKey(VK_ESCAPE);
                    });
  SetShellOpenHandler(Previous);
  EXPECT_EQ(Opened, (std::vector<AnsiString>{AboutForm1->HyperLabel1->URL(),
                                             AboutForm1->HyperLabel2->URL()}));
}

}  // namespace
