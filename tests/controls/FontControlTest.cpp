// The font tool bar as an owner sets it up: its children and their geometry, the buttons that
// each tool set gives, the font it shows and gives back, the name list, enabling, the image
// list it does not own, and its stored form.

#include "FontControlTest.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/Graphics.h"

namespace {

using namespace font_control_test;

// A button as "Hint/ImageIndex/push" or "Hint/ImageIndex/check", a separator as "|Width".
std::string Describe(const TToolButton* B) {
  if (B->Style() == tbsSeparator) return "|" + std::to_string(B->Width());
  // A style that is neither push nor check gives a text that no expected list contains, so it
  // fails the comparison instead of passing unnoticed.
  return B->Hint() + "/" + std::to_string(B->ImageIndex()) +
         (B->Style() == tbsButton  ? "/push"
          : B->Style() == tbsCheck ? "/check"
                                   : "/other");
}

// Keeps the order of ButtonsOf, so one comparison with an expected list covers the number of
// buttons, their order and their kind.
std::vector<std::string> Describe(const TFontControl* Bar) {
  std::vector<std::string> Result;
  for (const TToolButton* B : ButtonsOf(Bar)) Result.push_back(Describe(B));
  return Result;
}

// Copies the strings in list order, so that two lists can be compared as a whole.
std::vector<AnsiString> Names(const TStrings* List) {
  std::vector<AnsiString> Result;
  for (int I = 0; I < List->Count(); ++I) Result.push_back(List->Strings(I));
  return Result;
}

// Works on its own copy of the text. The cast to unsigned char is needed because toupper is
// undefined for negative values, which a plain char beyond ASCII can have.
AnsiString Upper(AnsiString S) {
  for (char& C : S) C = static_cast<char>(std::toupper(static_cast<unsigned char>(C)));
  return S;
}

// The full set gives six entries in ButtonsOf, not five, as the separator after the colour button
// counts as one.
const TFontControlTools AllTools{fctColour, fctBold, fctItalic, fctUnderline, fctStrikeOut};

TEST_F(FontControlTest, ANewControlHoldsTheNameListAndTheSizeFieldWithItsArrowsAndNoToolBar) {
  TFontControl* Bar = Make();
  // Within this test the local name hides the helper function Names.
  TComboBox* Names = NameBoxOf(Bar);
  TEdit* Size = SizeEditOf(Bar);
  TUpDown* Arrows = UpDownOf(Bar);
  ASSERT_NE(Names, nullptr);
  ASSERT_NE(Size, nullptr);
  ASSERT_NE(Arrows, nullptr);
  EXPECT_EQ(ToolBarOf(Bar), nullptr);
  // The name list, the size field and the arrows. A tool bar would be the fourth child, and it is
  // built only once the tool set changes.
  EXPECT_EQ(Bar->ControlCount(), 3);

  EXPECT_EQ(Names->Owner(), Bar);
  EXPECT_EQ(Names->Style(), csDropDownList);
  EXPECT_TRUE(Names->Sorted());
  EXPECT_EQ(Names->Left(), 0);
  EXPECT_EQ(Names->Width(), 164);
  EXPECT_EQ(Size->Owner(), Bar);
  // The list ends at 164 and a gap of 4 follows, so the field starts at 168. With its width of 20
  // the arrows start at 188.
  EXPECT_EQ(Size->Left(), 168);
  EXPECT_EQ(Size->Width(), 20);
  EXPECT_EQ(Size->Text(), "8");
  EXPECT_EQ(Arrows->Owner(), Bar);
  EXPECT_EQ(Arrows->Associate(), Size);
  // The arrows hold the size as a number beside the text of the field, so both have to start at 8.
  EXPECT_EQ(Arrows->Position(), 8);
  EXPECT_EQ(Arrows->Min(), 0);
  EXPECT_EQ(Arrows->Max(), 100);
  EXPECT_EQ(Arrows->Left(), Size->Left() + Size->Width());
  for (const TControl* Child : {static_cast<TControl*>(Names), static_cast<TControl*>(Size),
                                static_cast<TControl*>(Arrows)})
    EXPECT_EQ(Child->Top(), 0);

  // The control encloses its children.
  EXPECT_TRUE(Bar->AutoSize());
  EXPECT_EQ(Bar->Width(), Arrows->Left() + Arrows->Width());
  EXPECT_EQ(Bar->Height(), std::max({Names->Height(), Size->Height(), Arrows->Height()}));

  EXPECT_TRUE(Bar->ParentColor()) << "the face around the children is the form's";
  EXPECT_EQ(Bar->Color(), Form.Color());
  EXPECT_TRUE(Bar->Tools().Empty());
  EXPECT_EQ(Bar->ImageList(), nullptr);
  EXPECT_EQ(Names->Items()->Count(), 0) << "only Loaded fills the name list";
}

TEST_F(FontControlTest, EachToolSetGivesItsButtonsInOrderWithTheSeparatorOnlyAfterTheColour) {
  struct Case {
    TFontControlTools Tools;
    std::vector<std::string> Buttons;
  };
  // Some sets are written out of order on purpose: strikeout before italic still gives Italic
  // first. The image index belongs to the tool and not to its place, so Italic keeps 2 even as the
  // first button.
  const Case Cases[] = {
      {{fctColour}, {"Colour/0/push"}},
      {{fctColour, fctBold}, {"Colour/0/push", "|4", "Bold/1/check"}},
      {{fctBold, fctItalic}, {"Bold/1/check", "Italic/2/check"}},
      {{fctStrikeOut, fctItalic}, {"Italic/2/check", "Strikeout/4/check"}},
      {{fctUnderline, fctColour}, {"Colour/0/push", "|4", "Underline/3/check"}},
      {{fctStrikeOut}, {"Strikeout/4/check"}},
      {AllTools,
       {"Colour/0/push", "|4", "Bold/1/check", "Italic/2/check", "Underline/3/check",
        "Strikeout/4/check"}},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(testing::Message() << "tools 0x" << std::hex << C.Tools.Bits());
    TFontControl* Bar = Make(C.Tools);
    EXPECT_EQ(Bar->Tools(), C.Tools);
    EXPECT_EQ(Describe(Bar), C.Buttons);

    TToolBar* Tools = ToolBarOf(Bar);
    ASSERT_NE(Tools, nullptr);
    EXPECT_EQ(Tools->Owner(), Bar);
    EXPECT_EQ(Tools->Align(), alNone);
    EXPECT_EQ(Tools->EdgeInner(), esNone);
    EXPECT_EQ(Tools->EdgeOuter(), esNone);
    EXPECT_TRUE(Tools->EdgeBorders().Empty());
    EXPECT_TRUE(Tools->Flat());
    EXPECT_TRUE(Tools->AutoSize());
    // The arrows start at 188, so with the gap of 4 they must be 15 wide for the tool bar to start
    // at 207.
    EXPECT_EQ(Tools->Left(), 207) << "4 pixels after the size field's arrows";
    EXPECT_EQ(Tools->Top(), 0);
    EXPECT_EQ(Tools->Height(), 22);

    // Side by side from the bar's left edge; the bar and then the control end with the last.
    int X = 0;
    for (const TToolButton* B : ButtonsOf(Bar)) {
      EXPECT_EQ(B->Owner(), Tools);
      EXPECT_EQ(B->Left(), X) << Describe(B);
      // The separator takes up room like a button, so its width is added before the loop skips the
      // checks that hold for real buttons only.
      X += B->Width();
      if (B->IsSeparator()) continue;
      EXPECT_FALSE(B->Down()) << Describe(B);
      EXPECT_TRUE(B->Enabled()) << Describe(B);
      EXPECT_TRUE(B->ShowHint()) << Describe(B);
      EXPECT_FALSE(B->Grouped()) << Describe(B);
    }
    EXPECT_EQ(Tools->Width(), X);
    EXPECT_EQ(Bar->Width(), Tools->Left() + Tools->Width());
    // Removes the control of this case, so that they do not pile up on the form.
    delete Bar;
  }
}

TEST_F(FontControlTest, TheToolSetIsOneByteOfTheFiveToolBits) {
  TFontControl* Bar = Make({fctColour, fctStrikeOut});
  // The lowest and the highest of the five bits, 0x01 and 0x10.
  EXPECT_EQ(Bar->Tools().Bits(), 0x11u);
  TToolBar* Before = ToolBarOf(Bar);
  // Bits beyond the five tools name no tool: the same set, and nothing is built again.
  Bar->SetTools(TFontControlTools::FromBits(0x11 | 0x20 | 0x100));
  EXPECT_EQ(Bar->Tools().Bits(), 0x11u);
  // The same address means that the bar was left standing. The value given was 0x131, and cut down
  // to the five bits 0x1F it is 0x11 again, equal to the set in force.
  EXPECT_EQ(ToolBarOf(Bar), Before);
  // 0xFF is cut down to 0x1F, which is every tool. This is a real change of the set, so the
  // buttons are built anew.
  Bar->SetTools(TFontControlTools::FromBits(0xFF));
  EXPECT_EQ(Bar->Tools(), AllTools);
  EXPECT_EQ(ButtonsOf(Bar).size(), 6u);
}

TEST_F(FontControlTest, AnEmptiedToolSetLeavesAnEmptyBarOfNoWidth) {
  TFontControl* Bar = Make();
  // A new control already has the empty set, so this call changes nothing and builds no bar.
  Bar->SetTools({});
  EXPECT_EQ(ToolBarOf(Bar), nullptr) << "the set it already had";

  Bar->SetTools({fctColour, fctBold});
  const int WithButtons = Bar->Width();
  // The same call as above, but now the set does change, so the old bar is replaced by a new one
  // without buttons.
  Bar->SetTools({});
  TToolBar* Tools = ToolBarOf(Bar);
  ASSERT_NE(Tools, nullptr);
  EXPECT_EQ(Tools->ButtonCount(), 0);
  EXPECT_EQ(Tools->Width(), 0);
  // The three fixed children and the new bar. An old bar left behind would make it five.
  EXPECT_EQ(Bar->ControlCount(), 4) << "the old bar went";
  // A bar of no width adds nothing, so the control ends where the tool bar begins.
  EXPECT_EQ(Bar->Width(), Tools->Left());
  EXPECT_LT(Bar->Width(), WithButtons);
}

TEST_F(FontControlTest, DownStatesSurviveTheSameToolSetAndAreLostWithAnother) {
  TFontControl* Bar = Make(AllTools);
  TFont Font;
  Font.SetStyle({fsBold, fsUnderline});
  Bar->SetUserFont(&Font);
  TToolBar* Before = ToolBarOf(Bar);
  TToolButton* Bold = ButtonOf(Bar, "Bold");
  ASSERT_NE(Bold, nullptr);
  EXPECT_TRUE(Bold->Down());

  // Setting an equal set must return without building, or the down states, which live only in the
  // buttons, would be lost.
  Bar->SetTools(AllTools);
  EXPECT_EQ(ToolBarOf(Bar), Before);
  EXPECT_EQ(ButtonOf(Bar, "Bold"), Bold);
  EXPECT_EQ(Bar->GetUserFont()->Style(), (TFontStyles{fsBold, fsUnderline}));

  // Taking away the colour alone still rebuilds the whole bar. From here on Before and Bold point
  // to objects that are gone, so the buttons have to be looked up again.
  Bar->SetTools(AllTools - TFontControlTools{fctColour});
  EXPECT_NE(ButtonOf(Bar, "Bold"), nullptr);
  for (const TToolButton* B : ButtonsOf(Bar)) EXPECT_FALSE(B->Down()) << Describe(B);
  // GetUserFont takes the styles from the buttons that are down. The new ones all start up, so the
  // bold and underline given earlier are no longer reported.
  EXPECT_TRUE(Bar->GetUserFont()->Style().Empty()) << "no styles until SetUserFont again";
}

TEST_F(FontControlTest, AStyleWhoseButtonIsAbsentIsShownNowhereAndLost) {
  TFontControl* Bar = Make({fctBold, fctItalic});
  TFont Font;
  Font.SetName("Courier New");
  Font.SetSize(14);
  Font.SetColor(clMaroon);
  Font.SetCharset(2);
  // Underline has no button in this set, so the control has nowhere to show it.
  Font.SetStyle({fsBold, fsUnderline});
  Bar->SetUserFont(&Font);
  EXPECT_TRUE(ButtonOf(Bar, "Bold")->Down());
  EXPECT_FALSE(ButtonOf(Bar, "Italic")->Down());
  EXPECT_EQ(SizeEditOf(Bar)->Text(), "14");

  TFont* Edited = Bar->GetUserFont();
  // The style is put together from the buttons, so bold and underline come back as bold alone.
  // Colour and charset have no such source and stay as they were given.
  EXPECT_EQ(Edited->Style(), TFontStyles{fsBold});
  EXPECT_EQ(Edited->Size(), 14);
  EXPECT_EQ(Edited->Color(), clMaroon) << "kept from the font given";
  EXPECT_EQ(Edited->Charset(), 2);
  // A second call returns the same object, so a caller who wants to keep a state must copy it.
  EXPECT_EQ(Bar->GetUserFont(), Edited) << "the control's own font";
  EXPECT_EQ(Font.Style(), (TFontStyles{fsBold, fsUnderline})) << "the owner's font is a copy";
}

TEST_F(FontControlTest, ANameTheListLacksShowsNoneAndIsKept) {
  // Made in code, the list is empty: even a name of the screen is not there.
  TFontControl* Bar = Make({fctBold});
  TFont Font;
  ASSERT_GT(Screen->Fonts()->Count(), 0);
  // A name that the screen does have shows that the control looks in its own list and not in the
  // screen's.
  Font.SetName(Screen->Fonts()->Strings(0));
  Bar->SetUserFont(&Font);
  EXPECT_EQ(NameBoxOf(Bar)->ItemIndex(), -1);
  EXPECT_EQ(NameBoxOf(Bar)->Text(), "");
  // With no item selected, the name comes from the font given and not from the empty text of the
  // box.
  EXPECT_EQ(Bar->GetUserFont()->Name(), Screen->Fonts()->Strings(0));

  // Reading from a layout ends with Loaded, which fills the list. The same rule is then checked
  // against a list that has entries.
  TFontControl* Loaded = Read("object Loaded: TFontControl\nend\n");
  ASSERT_NE(Loaded, nullptr);
  Font.SetName("No Such Face At All");
  Loaded->SetUserFont(&Font);
  EXPECT_EQ(NameBoxOf(Loaded)->ItemIndex(), -1);
  EXPECT_EQ(Loaded->GetUserFont()->Name(), "No Such Face At All");
}

TEST_F(FontControlTest, ReadFromALayoutItListsTheScreensFontsAndShowsItsOwnFont) {
  const std::vector<AnsiString> Screens = Names(Screen->Fonts());
  ASSERT_FALSE(Screens.empty());
  const AnsiString Face = Screens.back();
  // The form's font has to be set before the reading, because the control takes it over and shows
  // it while it loads.
  Form.Font()->SetName(Face);
  Form.Font()->SetSize(12);
  Form.Font()->SetStyle({fsItalic});

  TFontControl* Bar = Read(
      "object FontBar: TFontControl\n"
      "  Tools = [fctItalic, fctUnderline]\n"
      "end\n");
  ASSERT_NE(Bar, nullptr);
  TComboBox* List = NameBoxOf(Bar);
  EXPECT_EQ(Names(List->Items()), Screens) << "the screen's names, in the list's order";
  EXPECT_EQ(List->Text(), Face) << "the control's font follows the form's";
  EXPECT_EQ(SizeEditOf(Bar)->Text(), "12");
  EXPECT_TRUE(ButtonOf(Bar, "Italic")->Down());
  EXPECT_FALSE(ButtonOf(Bar, "Underline")->Down());

  // A listed name is found ignoring case, and given back as the list spells it.
  TFont Font;
  // In capitals the name may differ from the entry in the list, yet it must select entry 0 and
  // come back in the list's spelling.
  Font.SetName(Upper(Screens.front()));
  Bar->SetUserFont(&Font);
  EXPECT_EQ(List->ItemIndex(), 0);
  EXPECT_EQ(Bar->GetUserFont()->Name(), Screens.front());
}

TEST_F(FontControlTest, AChangeThatSetUserFontRaisesSeesTheWholeNewFont) {
  TFontControl* Bar = Make(AllTools);
  std::vector<std::string> Seen;
  Bar->OnChange = [&](TObject* Sender) {
    // Asks for the font from inside the event, as an owner would, at a moment when SetUserFont has
    // not yet returned.
    const TFont* F = Bar->GetUserFont();
    Seen.push_back((Sender == SizeEditOf(Bar) ? "size field " : "other ") +
                   std::to_string(F->Size()) + (F->Style().Contains(fsBold) ? " bold" : ""));
  };
  TFont Font;
  Font.SetSize(14);
  Font.SetStyle({fsBold});
  Bar->SetUserFont(&Font);
  // The new size changes the text from 8 to 14 and raises the one event. The buttons must be set
  // before that text: in the other order the handler would see 14 without bold.
  EXPECT_EQ(Seen, std::vector<std::string>{"size field 14 bold"});
  EXPECT_EQ(Bar->GetUserFont()->Style(), TFontStyles{fsBold});

  Seen.clear();
  // The field already reads 14, so no text changes and no event follows, although the whole font
  // is given again.
  Bar->SetUserFont(&Font);
  EXPECT_TRUE(Seen.empty()) << "the same size changes no text";
}

TEST_F(FontControlTest, DisablingGreysTheFieldsAndDisablesEveryChildButTheSeparator) {
  TFontControl* Bar = Make(AllTools);
  Bar->SetEnabled(false);
  EXPECT_FALSE(Bar->Enabled());
  EXPECT_EQ(NameBoxOf(Bar)->Color(), clBtnFace);
  EXPECT_EQ(SizeEditOf(Bar)->Color(), clBtnFace);
  EXPECT_FALSE(NameBoxOf(Bar)->Enabled());
  EXPECT_FALSE(SizeEditOf(Bar)->Enabled());
  EXPECT_FALSE(UpDownOf(Bar)->Enabled());
  // Comparing with IsSeparator covers both kinds at once: the separator must stay enabled, and
  // each button must not.
  for (const TToolButton* B : ButtonsOf(Bar))
    EXPECT_EQ(B->Enabled(), B->IsSeparator()) << Describe(B);

  Bar->SetEnabled(true);
  EXPECT_EQ(NameBoxOf(Bar)->Color(), clWindow);
  EXPECT_EQ(SizeEditOf(Bar)->Color(), clWindow);
  EXPECT_TRUE(NameBoxOf(Bar)->Enabled());
  EXPECT_TRUE(SizeEditOf(Bar)->Enabled());
  EXPECT_TRUE(UpDownOf(Bar)->Enabled());
  for (const TToolButton* B : ButtonsOf(Bar)) EXPECT_TRUE(B->Enabled()) << Describe(B);
}

TEST_F(FontControlTest, ButtonsMadeWhileDisabledAreDisabled) {
  TFontControl* Bar = Make({fctBold});
  Bar->SetEnabled(false);
  // Going from one tool to five builds a new bar, and its buttons must take on the disabled state
  // of the control when they are made.
  Bar->SetTools(AllTools);
  for (const TToolButton* B : ButtonsOf(Bar))
    EXPECT_EQ(B->Enabled(), B->IsSeparator()) << Describe(B);

  Bar->SetEnabled(true);
  // The opposite case: buttons built after enabling must not keep anything of the earlier disabled
  // state.
  Bar->SetTools({fctColour, fctItalic});
  for (const TToolButton* B : ButtonsOf(Bar)) EXPECT_TRUE(B->Enabled()) << Describe(B);

  // Read disabled from a layout, whichever comes first.
  TFontControl* Read1 =
      Read("object A: TFontControl\n  Enabled = False\n  Tools = [fctBold]\nend\n");
  // In the first layout the control is disabled before its button exists, so the button must be
  // made disabled. In this one the button is there first, and the disabling must reach it.
  TFontControl* Read2 =
      Read("object B: TFontControl\n  Tools = [fctBold]\n  Enabled = False\nend\n");
  for (const TFontControl* R : {Read1, Read2}) {
    ASSERT_NE(R, nullptr);
    EXPECT_FALSE(ButtonOf(R, "Bold")->Enabled()) << R->Name();
  }
}

// ---------------------------------------------------------------------------------------------
// The image list

class FontControlImages : public FontControlTest {
 protected:
  FontControlImages() {
    // The form owns the list and the controls only refer to it, so either side may be destroyed
    // first.
    Glyphs = new TImageList(&Form);
    // The stored form refers to the list by this name.
    Glyphs->SetName("Glyphs");
  }
  TImageList* Glyphs = nullptr;
};

TEST_F(FontControlImages, TheToolBarShowsTheListGivenBeforeOrAfterTheTools) {
  TFontControl* Early = Make();
  // No tool bar exists yet, so the control has to remember the list and hand it on when SetTools
  // builds the bar.
  Early->SetImageList(Glyphs);
  Early->SetTools({fctBold});
  EXPECT_EQ(Early->ImageList(), Glyphs);
  EXPECT_EQ(ToolBarOf(Early)->Images(), Glyphs);

  TFontControl* Late = Make({fctBold});
  EXPECT_EQ(ToolBarOf(Late)->Images(), nullptr);
  // Here the bar already exists, so the list must be passed on to it at once, and the same goes
  // for taking it away with null.
  Late->SetImageList(Glyphs);
  EXPECT_EQ(ToolBarOf(Late)->Images(), Glyphs);
  Late->SetImageList(nullptr);
  EXPECT_EQ(ToolBarOf(Late)->Images(), nullptr);
}

TEST_F(FontControlImages, AListDestroyedBeforeTheControlIsLetGo) {
  TFontControl* Bar = Make({fctColour, fctBold});
  Bar->SetImageList(Glyphs);
  // Both the control and its tool bar refer to the list, and both must let go of it at this
  // moment.
  delete Glyphs;
  EXPECT_EQ(Bar->ImageList(), nullptr);
  EXPECT_EQ(ToolBarOf(Bar)->Images(), nullptr);
  // A new tool bar is not given the list that has gone.
  Bar->SetTools({fctItalic});
  EXPECT_EQ(ToolBarOf(Bar)->Images(), nullptr);
  // Painting is where the bar would reach for its images, so a reference left to the destroyed
  // list would show up here.
  Show();
  Bar->Repaint();
}

TEST_F(FontControlImages, AControlDestroyedBeforeTheListLeavesItAlone) {
  TFontControl* Bar = Make({fctBold});
  Bar->SetImageList(Glyphs);
  // A second control shares the list, so the test can tell that destroying the first one leaves
  // the reference of the other in order.
  auto* Other = Make({fctItalic});
  Other->SetImageList(Glyphs);
  delete Bar;
  // The list now has to notify the control that is left and must not reach for the one already
  // destroyed.
  delete Glyphs;
  EXPECT_EQ(Other->ImageList(), nullptr);
}

// ---------------------------------------------------------------------------------------------
// The stored form

TEST_F(FontControlImages, TheToolsAreStoredAsASetOfNamesWithTheListByName) {
  TFontControl* Bar = Make({fctColour, fctBold});
  Bar->SetName("FontBar");
  Bar->SetImageList(Glyphs);
  const AnsiString Text = WriteComponent(Bar);
  EXPECT_NE(Text.find("Tools = [fctColour, fctBold]"), AnsiString::npos) << Text;
  EXPECT_NE(Text.find("ImageList = Glyphs"), AnsiString::npos) << Text;
  // The first and the last place of the word are the same, so the text holds a single object.
  EXPECT_EQ(Text.find("object"), Text.rfind("object")) << "its children are not stored" << Text;

  TForm Other(nullptr);
  auto* OtherGlyphs = new TImageList(&Other);
  // Another list of the same name in another form. It must be there and named before the reading,
  // so that the reference can be resolved to it and not to Glyphs.
  OtherGlyphs->SetName("Glyphs");
  auto* Back = dynamic_cast<TFontControl*>(ReadComponent(Text, &Other, &Other));
  ASSERT_NE(Back, nullptr);
  EXPECT_EQ(Back->Tools(), (TFontControlTools{fctColour, fctBold}));
  EXPECT_EQ(Back->ImageList(), OtherGlyphs);
  // Reading the tools and the list back must also leave the newly built bar with its images,
  // whichever property was read first.
  EXPECT_EQ(ToolBarOf(Back)->Images(), OtherGlyphs);
  EXPECT_EQ(Describe(Back), (std::vector<std::string>{"Colour/0/push", "|4", "Bold/1/check"}));

  // An empty set and a missing list are the defaults, and neither is written out.
  TFontControl* Plain = Make();
  Plain->SetName("Plain");
  const AnsiString PlainText = WriteComponent(Plain);
  EXPECT_EQ(PlainText.find("Tools"), AnsiString::npos) << PlainText;
  EXPECT_EQ(PlainText.find("ImageList"), AnsiString::npos) << PlainText;
}

TEST(FontControlRegister, PutsTheControlOnThePaletteAdditional) {
  Fontcontrol::Register();
  const auto Entries = Palette();
  // Looks for the one entry instead of comparing the whole palette, which may hold other controls
  // as well.
  EXPECT_NE(std::find(Entries.begin(), Entries.end(), TPaletteEntry{"Additional", "TFontControl"}),
            Entries.end());
}

}  // namespace
