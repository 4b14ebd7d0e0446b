/*
 * Checks what the controls write into a stored layout and what they are after being read back. A
 * control is made on one form, turned into text, and the text is searched for properties that must
 * or must not be there; reading it onto a second form shows whether the values survive. Two
 * further tests go through the class information of the controls, comparing new instances with
 * their declared defaults, and through the palette that the Register functions fill.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "controls/CheckBoxEx.h"
#include "controls/DirectoryTreeView.h"
#include "controls/FontControl.h"
#include "controls/HistoryComboBox.h"
#include "controls/HyperLbl.h"
#include "controls/MyStringGrid.h"
#include "controls/NewScrollBar.h"
#include "controls/ProgressPanel.h"
#include "controls/TexturedPanel.h"
#include "platform/classes/Streaming.h"
#include "platform/vcl/Forms.h"

namespace {

bool Contains(const AnsiString& Text, const char* Piece) {
  return Text.find(Piece) != AnsiString::npos;
}

// Each control is written as a stored layout holds it and read back onto
// another form, without the designer's Register having run.
class ControlLayout : public ::testing::Test {
 protected:
  TForm Written{nullptr};
  // A second form as owner, because component names have to be unique within one owner and the
  // control written keeps its name on the first.
  TForm Read{nullptr};
};

TEST_F(ControlLayout, ThePanelKeepsItsEdgeAndItsTile) {
  auto* Panel = new TTexturedPanel(&Written);
  Panel->SetName("MainPanel");
  Panel->SetParent(&Written);
  Panel->SetAlign(alClient);
  Panel->SetEdgeFlags(EDGE_SUNKEN);
  Panel->Bitmap()->SetSize(3, 2);
  // The last pixel of a tile 3 wide and 2 high, so mixing up width and height while storing would
  // lose it.
  Panel->Bitmap()->Canvas()->SetPixel(2, 1, clTeal);

  const AnsiString Text = WriteComponent(Panel);
  // EDGE_SUNKEN joins the sunken outer edge, 2, and the sunken inner edge, 8, and the layout holds
  // the sum as a plain number.
  EXPECT_TRUE(Contains(Text, "EdgeFlags = 10")) << Text;
  EXPECT_TRUE(Contains(Text, "Bitmap.Data")) << Text;
  EXPECT_FALSE(Contains(Text, "BevelOuter")) << Text;

  auto* Back = dynamic_cast<TTexturedPanel*>(ReadComponent(Text, &Read, &Read));
  ASSERT_NE(Back, nullptr);
  EXPECT_EQ(Back->Parent(), &Read);
  EXPECT_EQ(Back->Align(), alClient);
  EXPECT_EQ(Back->EdgeFlags(), EDGE_SUNKEN);
  EXPECT_EQ(Back->BevelOuter(), bvNone);
  ASSERT_EQ(Back->Bitmap()->Width(), 3);
  ASSERT_EQ(Back->Bitmap()->Height(), 2);
  EXPECT_EQ(Back->Bitmap()->Canvas()->Pixels(2, 1), clTeal);
  EXPECT_EQ(Back->Bitmap()->Canvas()->Pixels(0, 0), clWhite);

  // A panel whose edge was not set has the default flags, so the property is left out of the text.
  const AnsiString Plain = WriteComponent(new TTexturedPanel(&Written));
  EXPECT_FALSE(Contains(Plain, "EdgeFlags")) << Plain;
}

TEST_F(ControlLayout, TheLinkAlwaysStoresItsColoursAndAddress) {
  auto* Fresh = new THyperLabel(&Written);
  Fresh->SetName("HyperLabel1");
  Fresh->SetParent(&Written);
  const AnsiString FreshText = WriteComponent(Fresh);
  // These values are written although they are the ones a new label starts with, unlike the
  // panel's EdgeFlags, which is left out in that state.
  EXPECT_TRUE(Contains(FreshText, "HyperColour = clBlue")) << FreshText;
  EXPECT_TRUE(Contains(FreshText, "PressedColour = clRed")) << FreshText;
  EXPECT_TRUE(Contains(FreshText, "URL = ''")) << FreshText;

  auto* Link = new THyperLabel(&Written);
  Link->SetName("HyperLabel2");
  Link->SetParent(&Written);
  Link->SetCaption("Example");
  Link->SetURL("https://example.org/");
  Link->SetHyperColour(clGreen);
  Link->SetPressedColour(clMaroon);

  auto* Back = dynamic_cast<THyperLabel*>(ReadComponent(WriteComponent(Link), &Read, &Read));
  ASSERT_NE(Back, nullptr);
  EXPECT_EQ(Back->Caption(), "Example");
  EXPECT_EQ(Back->URL(), "https://example.org/");
  EXPECT_EQ(Back->HyperColour(), clGreen);
  EXPECT_EQ(Back->PressedColour(), clMaroon);
  // Font colour and style were not changed before writing, so the label read back has to show its
  // usual navy and underline.
  EXPECT_EQ(Back->Font()->Color(), clNavy);
  EXPECT_EQ(Back->Font()->Style(), TFontStyles{fsUnderline});
}

// A writer leaves out every property whose value is its declared default, so a new control of
// each class stores none of the properties that the class adds: each default is the value a new
// control has. The folder tree's ObjectTypes is the one that differs, so that an empty set
// chosen in a designer is not stored.
TEST_F(ControlLayout, ANewControlHasTheDeclaredDefaultOfEveryPublishedProperty) {
  const TClassInfo* const Classes[] = {
      &TTexturedPanel::StaticClass(),     &THyperLabel::StaticClass(),
      &TDirectoryTreeView::StaticClass(), &TNewScrollBar::StaticClass(),
      &TCheckBoxEx::StaticClass(),        &THistoryComboBox::StaticClass(),
      &TFontControl::StaticClass(),       &TProgressPanel::StaticClass(),
      &TMyStringGrid::StaticClass()};
  for (const TClassInfo* Class : Classes) {
    SCOPED_TRACE(Class->Name());
    TComponent* Fresh = Class->Create(&Written);
    std::vector<std::string> Differing;
    for (const auto& Prop : Class->Properties()) {
      // Skipped are properties that an ancestor class has already, those without a declared
      // default, and those whose value equals it. What is left is a property the class adds and
      // whose new value would be written to a layout.
      if (Class->Parent()->FindAnyProperty(Prop->Name()) || !Prop->HasDefault() ||
          Prop->GetValue(Fresh) == Prop->DefaultValue())
        continue;
      Differing.push_back(Prop->Name());
    }
    // The classes are compared by address, as StaticClass returns a reference to the one
    // description of each class.
    const std::vector<std::string> Expected = Class == &TDirectoryTreeView::StaticClass()
                                                  ? std::vector<std::string>{"ObjectTypes"}
                                                  : std::vector<std::string>{};
    EXPECT_EQ(Differing, Expected);
  }
}

TEST_F(ControlLayout, RegisterPutsEachControlOnThePaletteAdditional) {
  Texturedpanel::Register();
  Hyperlbl::Register();
  // Taken after both Register calls, since these are what put the entries there. Other entries may
  // be on the palette too; only the presence of these two is checked.
  const auto Entries = Palette();
  for (const char* Class : {"TTexturedPanel", "THyperLabel"}) {
    SCOPED_TRACE(Class);
    EXPECT_NE(std::find(Entries.begin(), Entries.end(), TPaletteEntry{"Additional", Class}),
              Entries.end());
  }
}

}  // namespace
