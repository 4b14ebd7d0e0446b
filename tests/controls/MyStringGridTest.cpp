// TMyStringGrid is the platform's string grid under its own name: it publishes the same
// properties with the same defaults, stores the same layout, and is found by its own name.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "controls/MyStringGrid.h"
#include "platform/classes/Streaming.h"
#include "platform/vcl/Forms.h"

namespace {

bool Contains(const AnsiString& Text, const AnsiString& Piece) {
  return Text.find(Piece) != AnsiString::npos;
}

// Walks both property lists side by side, so the order counts as well as the content.
TEST(MyStringGrid, PublishesExactlyWhatTheStringGridPublishes) {
  const auto& Own = TMyStringGrid::StaticClass().Properties();
  const auto& Platform = TStringGrid::StaticClass().Properties();
  // The loop uses one index for both lists, so unequal lengths must stop the test first.
  ASSERT_EQ(Own.size(), Platform.size());
  TForm Form(nullptr);
  auto* Grid = new TMyStringGrid(&Form);
  for (size_t I = 0; I < Own.size(); ++I) {
    SCOPED_TRACE(Platform[I]->Name());
    EXPECT_EQ(Own[I]->Name(), Platform[I]->Name());
    EXPECT_EQ(Own[I]->Kind(), Platform[I]->Kind());
    // Stops on a mismatch, because the default values are compared only where both have one.
    ASSERT_EQ(Own[I]->HasDefault(), Platform[I]->HasDefault());
    if (Own[I]->HasDefault()) {
      EXPECT_EQ(Own[I]->DefaultValue(), Platform[I]->DefaultValue());
    }
    // Both classes' properties are asked about the same grid, which works because it is a
    // TStringGrid too.
    EXPECT_EQ(Own[I]->IsStored(Grid), Platform[I]->IsStored(Grid));
  }
  EXPECT_TRUE(TMyStringGrid::StaticClass().InheritsFrom(TStringGrid::StaticClass()));
  EXPECT_EQ(Grid->ClassName(), "TMyStringGrid");
}

// The same grid written as each class gives the same text but for the class name.
TEST(MyStringGrid, StoresTheSameLayoutAsTheStringGrid) {
  TForm Form(nullptr);
  TForm OtherForm(nullptr);
  // Takes the base class, so both grids go through exactly the same calls. The parent is taken
  // from the owner, which therefore has to be a form.
  auto SetUp = [](TStringGrid* Grid) {
    Grid->SetParent(static_cast<TForm*>(Grid->Owner()));
    Grid->SetColCount(4);
    Grid->SetRowCount(3);
    Grid->SetFixedCols(0);
    Grid->SetOptions(Grid->Options() << goEditing << goTabs);
    Grid->SetColWidths(2, 100);
    Grid->SetCells(1, 1, "kept by the owner, not by the layout");
  };
  auto* Own = new TMyStringGrid(&Form);
  Own->SetName("Words");
  SetUp(Own);
  auto* Platform = new TStringGrid(&OtherForm);
  Platform->SetName("Platform");
  SetUp(Platform);

  const AnsiString OwnText = WriteComponent(Own);
  AnsiString PlatformText = WriteComponent(Platform);
  // The replaced piece, "Platform: TStringGrid", is 21 characters long: 8 for the name, 2 for the
  // colon and space, 11 for the class.
  PlatformText.replace(PlatformText.find("Platform: TStringGrid"), 21, "Words: TMyStringGrid");
  EXPECT_EQ(OwnText, PlatformText);
  EXPECT_TRUE(Contains(OwnText, "goEditing")) << OwnText;

  TForm Target(nullptr);
  auto* Back = dynamic_cast<TMyStringGrid*>(ReadComponent(OwnText, &Target, &Target));
  ASSERT_NE(Back, nullptr);
  EXPECT_EQ(Back->ColCount(), 4);
  EXPECT_EQ(Back->RowCount(), 3);
  EXPECT_EQ(Back->FixedCols(), 0);
  EXPECT_EQ(Back->Options(), Own->Options());
  EXPECT_EQ(Back->ColWidths(2), 100);
  // Only column 2 was given a width, so column 1 must keep the default of 64.
  EXPECT_EQ(Back->ColWidths(1), 64);
  // Cell texts are not part of the layout, so the copy starts empty.
  EXPECT_EQ(Back->Cells(1, 1), "");
}

TEST(MyStringGrid, IsFoundByNameAndRegisteredOnThePaletteAdditional) {
  // Asked before Register is called here; comparing addresses shows it is the very same class
  // object.
  EXPECT_EQ(FindClass("TMyStringGrid"), &TMyStringGrid::StaticClass());
  Mystringgrid::Register();
  const auto Entries = Palette();
  EXPECT_NE(std::find(Entries.begin(), Entries.end(), TPaletteEntry{"Additional", "TMyStringGrid"}),
            Entries.end());
}

}  // namespace
