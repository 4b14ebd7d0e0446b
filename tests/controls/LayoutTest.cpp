/*
 * Checks which properties of the textured panel and the link label go into a stored layout and
 * come back from it. A control is built on one form, turned into text by WriteComponent, and made
 * anew on a second form by ReadComponent; the tests look at both the text and the new object. The
 * last test checks the palette entries.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "controls/HyperLbl.h"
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
  // Separate forms keep the original and the copy under different owners.
  TForm Written{nullptr};
  TForm Read{nullptr};
};

TEST_F(ControlLayout, ThePanelKeepsItsEdgeAndItsTile) {
  auto* Panel = new TTexturedPanel(&Written);
  Panel->SetName("MainPanel");
  Panel->SetParent(&Written);
  Panel->SetAlign(alClient);
  Panel->SetEdgeFlags(EDGE_SUNKEN);
  // Unequal sides show up a swapped width and height, and the pixel set below is the far corner of
  // the tile.
  Panel->Bitmap()->SetSize(3, 2);
  Panel->Bitmap()->Canvas()->SetPixel(2, 1, clTeal);

  const AnsiString Text = WriteComponent(Panel);
  // EDGE_SUNKEN joins the outer flag 2 and the inner flag 8, so the text holds 10.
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
  // A pixel that was never painted is white, so the tile comes back whole and not just its one
  // coloured point.
  EXPECT_EQ(Back->Bitmap()->Canvas()->Pixels(0, 0), clWhite);

  // A panel with untouched flags leaves them out.
  const AnsiString Plain = WriteComponent(new TTexturedPanel(&Written));
  EXPECT_FALSE(Contains(Plain, "EdgeFlags")) << Plain;
}

// Unlike the panel's flags, these three properties are written even when they still hold their
// starting values, the empty address included.
TEST_F(ControlLayout, TheLinkAlwaysStoresItsColoursAndAddress) {
  auto* Fresh = new THyperLabel(&Written);
  Fresh->SetName("HyperLabel1");
  Fresh->SetParent(&Written);
  const AnsiString FreshText = WriteComponent(Fresh);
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
  // The font was never changed, so the copy must have the label's own navy and underline.
  EXPECT_EQ(Back->Font()->Color(), clNavy);
  EXPECT_EQ(Back->Font()->Style(), TFontStyles{fsUnderline});
}

TEST_F(ControlLayout, RegisterPutsEachControlOnThePaletteAdditional) {
  Texturedpanel::Register();
  Hyperlbl::Register();
  const auto Entries = Palette();
  for (const char* Class : {"TTexturedPanel", "THyperLabel"}) {
    SCOPED_TRACE(Class);
    EXPECT_NE(std::find(Entries.begin(), Entries.end(), TPaletteEntry{"Additional", Class}),
              Entries.end());
  }
}

}  // namespace
