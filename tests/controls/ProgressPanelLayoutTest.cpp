// The progress panel in stored layouts: which of its properties are written, how they read
// back, how layouts written by earlier versions (which declared 0 as every default) read,
// and that the designer's sample rows stay out of the layout.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "controls/ProgressPanel.h"
#include "platform/classes/Streaming.h"
#include "platform/vcl/Forms.h"

namespace {

bool Contains(const AnsiString& Text, const AnsiString& Piece) {
  return Text.find(Piece) != AnsiString::npos;
}

const char* const OwnProperties[] = {"BarHeight",  "HorzMargin", "VertMargin",
                                     "HorzGap",    "VertGap",    "NumberWidth",
                                     "LabelWidth", "ItemIndex",  "SelectColour"};

class ProgressPanelLayout : public ::testing::Test {
 protected:
  TProgressPanel* NewPanel(TForm& Form, const char* Name) {
    auto* Panel = new TProgressPanel(&Form);
    Panel->SetName(Name);
    Panel->SetParent(&Form);
    return Panel;
  }

  TProgressPanel* Read(const AnsiString& Text) {
    auto* Panel = dynamic_cast<TProgressPanel*>(ReadComponent(Text, &Target, &Target));
    EXPECT_NE(Panel, nullptr) << Text;
    return Panel;
  }

  TForm Written{nullptr};
  TForm Target{nullptr};
};

TEST_F(ProgressPanelLayout, PublishesTheBasePanelsPropertiesAndThenItsOwn) {
  std::vector<AnsiString> Names;
  for (const auto& Prop : TProgressPanel::StaticClass().Properties()) Names.push_back(Prop->Name());
  // Tag is published by the component class itself, ahead of everything else.
  const std::vector<AnsiString> Expected = {
      "Tag",       "Left",        "Top",        "Width",      "Height",      "Align",
      "Alignment", "BevelInner",  "BevelOuter", "BevelWidth", "BorderStyle", "BorderWidth",
      "Caption",   "Color",       "Font",       "ShowHint",   "Locked",      "TabOrder",
      "TabStop",   "Visible",     "BarHeight",  "HorzMargin", "VertMargin",  "HorzGap",
      "VertGap",   "NumberWidth", "LabelWidth", "ItemIndex",  "SelectColour"};
  EXPECT_EQ(Names, Expected);
}

TEST_F(ProgressPanelLayout, ANewPanelStoresNoneOfItsOwnProperties) {
  const AnsiString Text = WriteComponent(NewPanel(Written, "Progress"));
  for (const char* Name : OwnProperties) EXPECT_FALSE(Contains(Text, Name)) << Text;
  EXPECT_TRUE(Contains(Text, "object Progress: TProgressPanel")) << Text;
  EXPECT_TRUE(Contains(Text, "Width = 185")) << Text;
}

TEST_F(ProgressPanelLayout, ZeroAndEveryOtherValueSetInADesignerIsStoredAndReadBack) {
  TProgressPanel* Panel = NewPanel(Written, "Progress");
  Panel->SetBarHeight(0);
  Panel->SetHorzMargin(-3);
  Panel->SetVertMargin(5);
  Panel->SetHorzGap(2);
  Panel->SetVertGap(0);
  Panel->SetNumberWidth(0);
  Panel->SetLabelWidth(0);
  Panel->SetSelectColour(clBlack);

  const AnsiString Text = WriteComponent(Panel);
  for (const char* Line :
       {"BarHeight = 0", "HorzMargin = -3", "VertMargin = 5", "HorzGap = 2", "VertGap = 0",
        "NumberWidth = 0", "LabelWidth = 0", "SelectColour = clBlack"})
    EXPECT_TRUE(Contains(Text, Line)) << Line << " in\n" << Text;
  EXPECT_FALSE(Contains(Text, "ItemIndex")) << Text;

  TProgressPanel* Back = Read(Text);
  ASSERT_NE(Back, nullptr);
  EXPECT_EQ(Back->BarHeight(), 0);
  EXPECT_EQ(Back->HorzMargin(), -3);
  EXPECT_EQ(Back->VertMargin(), 5);
  EXPECT_EQ(Back->HorzGap(), 2);
  EXPECT_EQ(Back->VertGap(), 0);
  EXPECT_EQ(Back->NumberWidth(), 0);
  EXPECT_EQ(Back->LabelWidth(), 0);
  EXPECT_EQ(Back->SelectColour(), clBlack);
  EXPECT_EQ(Back->ItemIndex(), -1);
}

// Earlier versions declared 0 as the default of all nine properties, so they wrote every
// value that was not 0, the construction values included, and left out every 0.
TEST_F(ProgressPanelLayout, LayoutsWrittenBeforeReadAsTheyDidAndSaveAgainWithoutLoss) {
  const AnsiString Old = R"(object Progress: TProgressPanel
  Left = 8
  Top = 16
  Width = 300
  Height = 120
  BarHeight = 16
  HorzMargin = 4
  VertGap = 8
  NumberWidth = 40
  LabelWidth = 64
  ItemIndex = -1
  SelectColour = clWindowText
end
)";
  TProgressPanel* Back = Read(Old);
  ASSERT_NE(Back, nullptr);
  EXPECT_EQ(Back->Width(), 300);
  EXPECT_EQ(Back->BarHeight(), 16);
  EXPECT_EQ(Back->HorzMargin(), 4);
  EXPECT_EQ(Back->VertMargin(), 0);
  EXPECT_EQ(Back->HorzGap(), 0);
  EXPECT_EQ(Back->VertGap(), 8);
  EXPECT_EQ(Back->NumberWidth(), 40);
  EXPECT_EQ(Back->LabelWidth(), 64);
  EXPECT_EQ(Back->ItemIndex(), -1);
  EXPECT_EQ(Back->SelectColour(), clWindowText);

  // Saved again, only what differs from a new panel is written, and it reads the same.
  const AnsiString Again = WriteComponent(Back);
  EXPECT_TRUE(Contains(Again, "HorzMargin = 4")) << Again;
  EXPECT_TRUE(Contains(Again, "NumberWidth = 40")) << Again;
  for (const char* Name : {"BarHeight", "VertGap", "LabelWidth", "ItemIndex", "SelectColour"})
    EXPECT_FALSE(Contains(Again, Name)) << Again;
  Back->SetName("Old");
  TProgressPanel* Resaved = Read(Again);
  ASSERT_NE(Resaved, nullptr);
  for (const char* Name : OwnProperties) {
    const TPropInfo* Prop = TProgressPanel::StaticClass().FindProperty(Name);
    ASSERT_NE(Prop, nullptr) << Name;
    EXPECT_EQ(Prop->GetValue(Resaved), Prop->GetValue(Back)) << Name;
  }
}

TEST_F(ProgressPanelLayout, AZeroThatAnEarlierVersionLeftOutReadsAsTheConstructionValue) {
  // A designer had set VertGap and BarHeight to 0 and SelectColour to clBlack: the earlier
  // writer left them out, so the layout holds nothing of them.
  const AnsiString Old = R"(object Progress: TProgressPanel
  Width = 300
  NumberWidth = 32
  LabelWidth = 64
  ItemIndex = -1
end
)";
  TProgressPanel* Back = Read(Old);
  ASSERT_NE(Back, nullptr);
  EXPECT_EQ(Back->VertGap(), 8);
  EXPECT_EQ(Back->BarHeight(), 16);
  EXPECT_EQ(Back->SelectColour(), clWindowText);
}

TEST_F(ProgressPanelLayout, AStoredItemIndexReadsAsNoneBecauseThePanelHasNoRowsYet) {
  TProgressPanel* Panel = NewPanel(Written, "Progress");
  for (int I = 0; I < 3; ++I) Panel->AddBar("Row");
  Panel->SetItemIndex(2);
  const AnsiString Text = WriteComponent(Panel);
  EXPECT_TRUE(Contains(Text, "ItemIndex = 2")) << Text;

  TProgressPanel* Back = Read(Text);
  ASSERT_NE(Back, nullptr);
  EXPECT_EQ(Back->ItemIndex(), -1);
  Back->AddBar("Row");
  EXPECT_EQ(Back->ItemIndex(), -1);
}

TEST_F(ProgressPanelLayout, TheDesignersSampleRowsAreNotStored) {
  TForm Designed(nullptr);
  Designed.SetDesigning(true);
  TProgressPanel* Panel = NewPanel(Designed, "Progress");
  ASSERT_EQ(Panel->ComponentCount(), 6);
  // The rows the panel owns are not the rows of the owner's layout, also when it has rows of
  // its own beyond the samples.
  Panel->AddBar("Third");
  const AnsiString Text = WriteComponent(Panel);
  EXPECT_FALSE(Contains(Text, "TLabel")) << Text;
  EXPECT_FALSE(Contains(Text, "TProgressBar")) << Text;
  EXPECT_FALSE(Contains(Text, "Label 1:")) << Text;

  TForm DesignedAgain(nullptr);
  DesignedAgain.SetDesigning(true);
  auto* InDesigner =
      dynamic_cast<TProgressPanel*>(ReadComponent(Text, &DesignedAgain, &DesignedAgain));
  ASSERT_NE(InDesigner, nullptr);
  EXPECT_EQ(InDesigner->ComponentCount(), 6);

  TProgressPanel* AtRunTime = Read(Text);
  ASSERT_NE(AtRunTime, nullptr);
  EXPECT_EQ(AtRunTime->ComponentCount(), 0);
  EXPECT_EQ(AtRunTime->ControlCount(), 0);
}

TEST_F(ProgressPanelLayout, IsFoundByNameAndRegisteredOnThePaletteAdditional) {
  EXPECT_EQ(FindClass("TProgressPanel"), &TProgressPanel::StaticClass());
  Progresspanel::Register();
  const auto Entries = Palette();
  EXPECT_NE(
      std::find(Entries.begin(), Entries.end(), TPaletteEntry{"Additional", "TProgressPanel"}),
      Entries.end());
}

}  // namespace
