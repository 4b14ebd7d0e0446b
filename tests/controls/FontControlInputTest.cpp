// The font tool bar under the user's hand, on a shown form: which events a pick, a typed or
// stepped size and the buttons raise, with which sender, and what a disabled bar does.

#include <string>
#include <vector>

#include "FontControlTest.h"
#include "platform/vcl/WinApi.h"

namespace {

using namespace font_control_test;

// A bar read from a layout (so that its name list is filled) with every tool, its events
// noted with their senders.
class FontControlInput : public FontControlTest {
 protected:
  // The handlers are attached only after the layout is read, so nothing raised during loading is
  // noted. Several tests compare Events without clearing it first, so Show must raise nothing
  // either.
  FontControlInput() {
    Bar = Read(
        "object FontBar: TFontControl\n"
        "  Left = 4\n"
        "  Top = 4\n"
        "  Tools = [fctColour, fctBold, fctItalic, fctUnderline, fctStrikeOut]\n"
        "end\n");
    Bar->OnChange = [this](TObject* Sender) { Events.push_back("change from " + Who(Sender)); };
    Bar->OnColourClick = [this](TObject* Sender) {
      Events.push_back("colour from " + Who(Sender));
    };
    Show();
  }

  // Senders are told apart by address, and a button answers with its hint, the same text that
  // ButtonOf is given to find it.
  std::string Who(TObject* Sender) const {
    if (Sender == Bar) return "the bar";
    if (Sender == NameBoxOf(Bar)) return "the name list";
    if (Sender == SizeEditOf(Bar)) return "the size field";
    for (const TToolButton* B : ButtonsOf(Bar))
      if (Sender == B) return B->Hint();
    return "something else";
  }

  // The letters come in a fixed order, not in the order of the clicks, so a test need not care
  // which button went down first.
  std::string Styles() {
    const TFontStyles S = Bar->GetUserFont()->Style();
    std::string Result;
    if (S.Contains(fsBold)) Result += "B";
    if (S.Contains(fsItalic)) Result += "I";
    if (S.Contains(fsUnderline)) Result += "U";
    if (S.Contains(fsStrikeOut)) Result += "S";
    return Result;
  }

  TFontControl* Bar = nullptr;
  std::vector<std::string> Events;
};

TEST_F(FontControlInput, AStyleButtonTogglesItsStyleAndReportsItselfAsSender) {
  ASSERT_NE(Bar, nullptr);
  Click(ButtonOf(Bar, "Bold"));
  Click(ButtonOf(Bar, "Underline"));
  EXPECT_EQ(Styles(), "BU");
  // A second click brings Bold up again, so the styles go from BU to U, then US, then IUS.
  Click(ButtonOf(Bar, "Bold"));
  Click(ButtonOf(Bar, "Strikeout"));
  Click(ButtonOf(Bar, "Italic"));
  EXPECT_EQ(Styles(), "IUS") << "each button goes down and up on its own";
  EXPECT_EQ(Events, (std::vector<std::string>{"change from Bold", "change from Underline",
                                              "change from Bold", "change from Strikeout",
                                              "change from Italic"}));
}

TEST_F(FontControlInput, TheColourButtonRaisesOnlyOnColourClickWithTheBarAsSender) {
  ASSERT_NE(Bar, nullptr);
  TToolButton* Colour = ButtonOf(Bar, "Colour");
  // GetUserFont hands out the control's own font, the same object each time, so the state before
  // the clicks has to be copied. A kept pointer would compare the font with itself.
  TFont Before;
  Before.Assign(Bar->GetUserFont());
  Click(Colour);
  Click(Colour);
  EXPECT_EQ(Events, (std::vector<std::string>{"colour from the bar", "colour from the bar"}));
  EXPECT_FALSE(Colour->Down()) << "a push button";
  EXPECT_TRUE(*Bar->GetUserFont() == Before);
}

TEST_F(FontControlInput, PickingANameReportsTheListAndGivesTheName) {
  ASSERT_NE(Bar, nullptr);
  TComboBox* List = NameBoxOf(Bar);
  ASSERT_GE(List->Items()->Count(), 2);
  // Choosing an item from code must raise no change: the one event expected below belongs to the
  // key. Starting at 0 makes the Down key land on item 1.
  List->SetItemIndex(0);
  // SendKey names no target, so the list must hold the focus before the key is sent.
  List->SetFocus();
  ProcessEvents();
  platform_detail::SendKey(VK_DOWN);
  EXPECT_EQ(Events, std::vector<std::string>{"change from the name list"});
  EXPECT_EQ(Bar->GetUserFont()->Name(), List->Items()->Strings(1));
}

TEST_F(FontControlInput, ThePressThatDropsTheNameListLeavesThePointerToTheList) {
  ASSERT_NE(Bar, nullptr);
  TComboBox* List = NameBoxOf(Bar);
  ASSERT_GE(List->Items()->Count(), 2);
  List->SetItemIndex(0);
  platform_detail::SendMouse(List, platform_detail::TMouseAction::Move, 20, 5);
  platform_detail::SendMouse(List, platform_detail::TMouseAction::Press, 20, 5);
  ProcessEvents();
  ASSERT_TRUE(List->DroppedDown());
  // On screen the release goes to the dropped list; a capture the box kept would take the
  // next press, and the first click on a button after a pick would be lost.
  EXPECT_FALSE(List->MouseCapture());
  platform_detail::SendMouse(List, platform_detail::TMouseAction::Release, 20, 5);
  // Down and Return pick an item and close the list from the keyboard.
  platform_detail::SendKey(VK_DOWN);
  platform_detail::SendKey(VK_RETURN, {}, '\r');
  ProcessEvents();
  EXPECT_FALSE(List->DroppedDown());
  // Drops whatever the pick itself raised, so that only the click on Bold is judged.
  Events.clear();
  Click(ButtonOf(Bar, "Bold"));
  EXPECT_EQ(Events, std::vector<std::string>{"change from Bold"});
}

TEST_F(FontControlInput, TypingOrSteppingTheSizeReportsTheSizeField) {
  ASSERT_NE(Bar, nullptr);
  TFont Font;
  Font.SetSize(10);
  Bar->SetUserFont(&Font);
  // Setting the font may change the size text and so raise a change, which is not part of what is
  // tested here.
  Events.clear();

  TEdit* Size = SizeEditOf(Bar);
  Size->SetFocus();
  ProcessEvents();
  // With the old 10 selected, the first digit replaces it instead of being added to it.
  Size->SelectAll();
  // Each digit changes the text, first to 2 and then to 24, hence two events for one typed number.
  Type("24");
  EXPECT_EQ(Events,
            (std::vector<std::string>{"change from the size field", "change from the size field"}));
  EXPECT_EQ(Bar->GetUserFont()->Size(), 24);

  Events.clear();
  TUpDown* Arrows = UpDownOf(Bar);
  // Three pixels from the top lies on the upper arrow, so the size goes from 24 to 25 in a single
  // text change and raises one event.
  ClickAt(Arrows, Arrows->Width() / 2, 3);
  EXPECT_EQ(Size->Text(), "25");
  EXPECT_EQ(Events, std::vector<std::string>{"change from the size field"});
  EXPECT_EQ(Bar->GetUserFont()->Size(), 25);
}

// A size typed beyond the arrows' range leaves the last size in it that was typed, not the one
// given before it; the field keeps what was typed.
TEST_F(FontControlInput, ASizeTypedBeyondTheRangeLeavesTheLastOneInIt) {
  ASSERT_NE(Bar, nullptr);
  TFont Font;
  Font.SetSize(10);
  Bar->SetUserFont(&Font);
  TEdit* Size = SizeEditOf(Bar);
  Size->SetFocus();
  ProcessEvents();
  Size->SelectAll();
  Type("28");
  Type("0");
  EXPECT_EQ(Size->Text(), "280");
  EXPECT_EQ(Bar->GetUserFont()->Size(), 28);
}

TEST_F(FontControlInput, ADisabledBarTakesNoClickAlsoOnButtonsMadeWhileDisabled) {
  ASSERT_NE(Bar, nullptr);
  Bar->SetEnabled(false);
  // This set differs from the five tools of the layout, so new buttons are built while the bar is
  // already disabled.
  Bar->SetTools({fctColour, fctBold});
  ProcessEvents();
  Click(ButtonOf(Bar, "Bold"));
  Click(ButtonOf(Bar, "Colour"));
  EXPECT_TRUE(Events.empty()) << testing::PrintToString(Events);
  EXPECT_EQ(Styles(), "");

  // Enabling must also reach the buttons built in the meantime. That one click now gives B shows
  // that the earlier click left Bold up.
  Bar->SetEnabled(true);
  Click(ButtonOf(Bar, "Bold"));
  Click(ButtonOf(Bar, "Colour"));
  EXPECT_EQ(Events, (std::vector<std::string>{"change from Bold", "colour from the bar"}));
  EXPECT_EQ(Styles(), "B");
}

}  // namespace

namespace {

// The buttons take no focus: the name list and the size field have their keys.
TEST_F(FontControlInput, TheButtonsKeysClickThemFromTheNameListAndTheSizeField) {
  ASSERT_NE(Bar, nullptr);
  NameBoxOf(Bar)->SetFocus();
  ProcessEvents();
  platform_detail::SendKey('B', {ssCtrl});
  platform_detail::SendKey('U', {ssCtrl});
  SizeEditOf(Bar)->SetFocus();
  ProcessEvents();
  platform_detail::SendKey('T', {ssCtrl});
  platform_detail::SendKey('I', {ssCtrl});
  platform_detail::SendKey('B', {ssCtrl});
  platform_detail::SendKey('L', {ssCtrl});
  platform_detail::SendKey('B');  // no Ctrl: typed, not a button's key
  EXPECT_EQ(Styles(), "IUS");
  EXPECT_EQ(Events, (std::vector<std::string>{"change from Bold", "change from Underline",
                                              "change from Strikeout", "change from Italic",
                                              "change from Bold", "colour from the bar"}));
  Bar->SetEnabled(false);
  Events.clear();
  platform_detail::SendKey('B', {ssCtrl});
  EXPECT_TRUE(Events.empty());
}

}  // namespace
