// The colour dialog: its stored colour, the test double that plays the user, and the window
// system's dialog answered from the keyboard.

#include <gtest/gtest.h>

#include "platform/classes/Streaming.h"
#include "platform/testing/TestHooks.h"
#include "platform/vcl/ColorDialogs.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Timers.h"

namespace {

TEST(ColorDialogs, TheHandlerPlaysTheUserAndCancelKeepsTheColour) {
  TColorDialog Dialog(nullptr);
  EXPECT_EQ(Dialog.Color(), clBlack);
  TColor Offered = clNone;
  bool Choose = true;
  const TColorDialogHandler Previous = SetColorDialogHandler([&](TColorDialog& Shown) {
    Offered = Shown.Color();
    if (Choose) Shown.SetColor(clTeal);
    return Choose;
  });
  Dialog.SetColor(clMaroon);
  EXPECT_TRUE(Dialog.Execute());
  EXPECT_EQ(Offered, clMaroon);
  EXPECT_EQ(Dialog.Color(), clTeal);
  Choose = false;
  EXPECT_FALSE(Dialog.Execute());
  EXPECT_EQ(Dialog.Color(), clTeal);
  SetColorDialogHandler(Previous);
}

TEST(ColorDialogs, TheColourIsStoredWhenItIsNotBlack) {
  TForm Form(nullptr);
  auto* Dialog = new TColorDialog(&Form);
  Dialog->SetName("ColorDialog1");
  EXPECT_EQ(WriteComponent(Dialog).find("Color ="), AnsiString::npos);
  Dialog->SetColor(clNavy);
  const AnsiString Text = WriteComponent(Dialog);
  EXPECT_NE(Text.find("Color = clNavy"), AnsiString::npos) << Text;

  TForm Other(nullptr);
  auto* Back = dynamic_cast<TColorDialog*>(ReadComponent(Text, &Other, &Other));
  ASSERT_NE(Back, nullptr);
  EXPECT_EQ(Back->Color(), clNavy);
}

// The window system's dialog, answered with a key once it is up.
class RealColorDialog : public testing::Test {
 protected:
  // Presses Key in whatever window is active, every 50 ms, until the dialog is gone.
  bool ExecuteAnswering(unsigned short Key) {
    platform_detail::StartTimer(this, 1, 50, [Key] { platform_detail::SendKey(Key); });
    const bool Chosen = Dialog.Execute();
    platform_detail::StopTimer(this, 1);
    return Chosen;
  }

  TColorDialog Dialog{nullptr};
};

TEST_F(RealColorDialog, EnterChoosesTheColourItStartedAtAndEscapeCancels) {
  const TColor Start = static_cast<TColor>(RGB(0x20, 0x60, 0xA0));
  Dialog.SetColor(Start);
  EXPECT_TRUE(ExecuteAnswering(VK_RETURN));
  EXPECT_EQ(Dialog.Color(), Start);

  // A system colour starts as the colour it stands for, and is chosen as that plain colour.
  Dialog.SetColor(clBtnFace);
  EXPECT_TRUE(ExecuteAnswering(VK_RETURN));
  EXPECT_EQ(Dialog.Color(), ColorToRGB(clBtnFace));

  Dialog.SetColor(clMaroon);
  EXPECT_FALSE(ExecuteAnswering(VK_ESCAPE));
  EXPECT_EQ(Dialog.Color(), clMaroon);
}

}  // namespace
