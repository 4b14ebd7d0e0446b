// The progress panel's rows: how AddBar makes them, where DoLayout places them, which one is
// highlighted, and what the panel does with indexes out of range.

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

#include "controls/ProgressPanel.h"
#include "platform/vcl/Forms.h"

namespace {

// A control's place in its parent.
struct TPlace {
  int Left;
  int Top;
  int Width;
  int Height;
  // EXPECT_EQ needs this equality; a place matches only when its four figures all agree.
  friend bool operator==(const TPlace&, const TPlace&) = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TPlace. Without it a failed comparison would print raw bytes instead of figures such as (64, 24,
// 204 x 16).
std::ostream& operator<<(std::ostream& Out, const TPlace& P) {
  return Out << "(" << P.Left << ", " << P.Top << ", " << P.Width << " x " << P.Height << ")";
}

// The braces fill TPlace by position, so the order here has to follow the order of its fields.
TPlace PlaceOf(const TControl* Control) {
  return {Control->Left(), Control->Top(), Control->Width(), Control->Height()};
}

// A run-time panel on a form, 300 pixels wide, with the form's font (height -11).
class ProgressPanelTest : public ::testing::Test {
 protected:
  // The width is set before any row exists, so the rows that tests add are laid out for 300 pixels
  // and their bars come out 300 - 64 - 32 = 204 wide.
  ProgressPanelTest() {
    Panel->SetParent(Form.get());
    Panel->SetBounds(0, 0, 300, 200);
  }

  void AddRows(int Count) {
    for (int I = 0; I < Count; ++I) Panel->AddBar("Row");
  }

  // Declared ahead of Panel because members are initialised in declaration order and the panel's
  // initialiser already uses the form.
  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
  // A plain pointer, since the form owns the panel and frees it with its other components. A test
  // may delete the panel earlier, but must not touch the pointer afterwards.
  TProgressPanel* Panel = new TProgressPanel(Form.get());
};

// TLayoutCase repeats these values as its defaults, so a change to one of them has to be made in
// both places. An ItemIndex of -1 stands for no highlighted row.
TEST_F(ProgressPanelTest, StartsWithoutRowsAndWithTheConstructionValues) {
  EXPECT_EQ(Panel->BarHeight(), 16);
  EXPECT_EQ(Panel->HorzMargin(), 0);
  EXPECT_EQ(Panel->VertMargin(), 0);
  EXPECT_EQ(Panel->HorzGap(), 0);
  EXPECT_EQ(Panel->VertGap(), 8);
  EXPECT_EQ(Panel->NumberWidth(), 32);
  EXPECT_EQ(Panel->LabelWidth(), 64);
  EXPECT_EQ(Panel->ItemIndex(), -1);
  EXPECT_EQ(Panel->SelectColour(), clWindowText);
  EXPECT_EQ(Panel->ComponentCount(), 0);
  EXPECT_EQ(Panel->ControlCount(), 0);
  EXPECT_THROW(Panel->GetBar(0), EListError);
}

TEST_F(ProgressPanelTest, AddBarMakesTheRowsControlsAndGivesItsIndex) {
  EXPECT_EQ(Panel->AddBar("Reading:"), 0);
  EXPECT_EQ(Panel->AddBar("Sorting:"), 1);
  EXPECT_EQ(Panel->AddBar(""), 2);

  for (int I = 0; I < 3; ++I) {
    SCOPED_TRACE(I);
    TLabel* Number = Panel->GetNumber(I);
    TLabel* Text = Panel->GetLabel(I);
    TProgressBar* Bar = Panel->GetBar(I);
    // The panel is both owner and parent of the parts: the first ties their lifetime to it, the
    // second makes their coordinates relative to it.
    for (TControl* Part : std::vector<TControl*>{Number, Text, Bar}) {
      EXPECT_EQ(Part->Owner(), Panel);
      EXPECT_EQ(Part->Parent(), Panel);
    }
    // A label with AutoSize on fits itself to its caption, which would undo the width and height
    // that DoLayout assigns.
    EXPECT_FALSE(Number->AutoSize());
    EXPECT_TRUE(Number->Transparent());
    EXPECT_EQ(Number->Alignment(), taRightJustify);
    EXPECT_EQ(Number->Caption(), "");
    EXPECT_FALSE(Text->AutoSize());
    EXPECT_TRUE(Text->Transparent());
    EXPECT_EQ(Text->Alignment(), taLeftJustify);
    EXPECT_EQ(Bar->Min(), 0);
    EXPECT_EQ(Bar->Max(), 100);
    EXPECT_EQ(Bar->Position(), 0);
  }
  EXPECT_EQ(Panel->GetLabel(0)->Caption(), "Reading:");
  EXPECT_EQ(Panel->GetLabel(1)->Caption(), "Sorting:");
  // Three rows of three components each. The third row's top is two steps down, 2 * (16 + 8) = 48,
  // with no call of DoLayout by the test.
  EXPECT_EQ(Panel->ComponentCount(), 9);
  // Laid out at once: the new row's bar already has its place.
  EXPECT_EQ(PlaceOf(Panel->GetBar(2)), (TPlace{64, 48, 204, 16}));
}

TEST_F(ProgressPanelTest, AnIndexOutOfRangeRaisesTheListIndexError) {
  AddRows(2);
  struct TCase {
    int Index;
    const char* Message;
  };
  // With two rows, 2 is the first index past the end and -1 the nearest one before the start;
  // INT_MAX covers the far end of the range. The message has to quote the index as it was passed.
  const TCase Cases[] = {{2, "List index out of bounds (2)"},
                         {-1, "List index out of bounds (-1)"},
                         {INT_MAX, "List index out of bounds (2147483647)"}};
  // The getters return different types, so each lambda drops its result to fit one signature.
  const std::function<void(int)> Getters[] = {[this](int I) { Panel->GetNumber(I); },
                                              [this](int I) { Panel->GetLabel(I); },
                                              [this](int I) { Panel->GetBar(I); }};
  for (const TCase& C : Cases) {
    for (const auto& Get : Getters) {
      SCOPED_TRACE(C.Index);
      // Caught by hand because the message is compared as well as the type. If a getter returns
      // normally, ADD_FAILURE records it.
      try {
        Get(C.Index);
        ADD_FAILURE() << "no error";
      } catch (const EListError& E) {
        EXPECT_EQ(E.Message(), C.Message);
      }
    }
  }
  // The last valid index is the number of rows less one, so the errors above don't come from a
  // bound that is too tight.
  EXPECT_NO_THROW(Panel->GetBar(1));
}

// The spacing and font that DoLayout works from, and where rows 0 and 1 end up.
struct TLayoutCase {
  const char* Name;
  // The defaults are the construction values, so a case names only what it changes. Designated
  // initialisers must follow declaration order, which binds the cases below to the order of these
  // fields.
  int PanelWidth = 300;
  int FontHeight = -11;
  int BarHeight = 16;
  int HorzMargin = 0;
  int VertMargin = 0;
  int HorzGap = 0;
  int VertGap = 8;
  int NumberWidth = 32;
  int LabelWidth = 64;
  // Bar, text label and number label of row 0, then of row 1. A control keeps a negative
  // width or height at 0; the figures after it are computed from the value all the same.
  TPlace Rows[2][3];
};

// Across, the bar starts at HorzMargin + LabelWidth + HorzGap and the number label at the panel's
// width less HorzMargin and NumberWidth; the bar fills the space between. With every spacing
// property set, that is 10 + 80 + 6 = 96 and 300 - 10 - 40 = 250, so the bar is 154 wide.
TEST_F(ProgressPanelTest, DoLayoutPlacesEveryRowFromTheSpacing) {
  // Down, a row starts at VertMargin + Row * (BarHeight + VertGap). The number label is as high as
  // the font size and the text label one and a half times that, truncated: 11 and 16, or 13 and
  // 19. Each is offset by half of BarHeight less its own height, and the number label sits one
  // pixel higher still: (16 - 11) / 2 - 1 = 1.
  const TLayoutCase Cases[] = {
      {.Name = "the construction values, 300 wide, font height -11",
       .Rows = {{{64, 0, 204, 16}, {0, 0, 64, 16}, {268, 1, 32, 11}},
                {{64, 24, 204, 16}, {0, 24, 64, 16}, {268, 25, 32, 11}}}},
      {.Name = "font height -13: text labels 19 high, one pixel above the bar (-3 / 2 is -1)",
       .FontHeight = -13,
       .Rows = {{{64, 0, 204, 16}, {0, -1, 64, 19}, {268, 0, 32, 13}},
                {{64, 24, 204, 16}, {0, 23, 64, 19}, {268, 24, 32, 13}}}},
      {.Name = "font height -21: the offsets -15 / 2 and -5 / 2 truncate toward zero",
       .FontHeight = -21,
       .Rows = {{{64, 0, 204, 16}, {0, -7, 64, 31}, {268, -3, 32, 21}},
                {{64, 24, 204, 16}, {0, 17, 64, 31}, {268, 21, 32, 21}}}},
      {.Name = "a positive font height counts as its size",
       .FontHeight = 13,
       .Rows = {{{64, 0, 204, 16}, {0, -1, 64, 19}, {268, 0, 32, 13}},
                {{64, 24, 204, 16}, {0, 23, 64, 19}, {268, 24, 32, 13}}}},
      {.Name = "every spacing property",
       .BarHeight = 20,
       .HorzMargin = 10,
       .VertMargin = 5,
       .HorzGap = 6,
       .VertGap = 4,
       .NumberWidth = 40,
       .LabelWidth = 80,
       .Rows = {{{96, 5, 154, 20}, {10, 7, 80, 16}, {250, 8, 40, 11}},
                {{96, 29, 154, 20}, {10, 31, 80, 16}, {250, 32, 40, 11}}}},
      {.Name = "the outer width is used: a panel just wide enough gives bars of width 0",
       .PanelWidth = 2 * 4 + 64 + 8 + 32,
       .HorzMargin = 4,
       .HorzGap = 8,
       .Rows = {{{76, 0, 0, 16}, {4, 0, 64, 16}, {76, 1, 32, 11}},
                {{76, 24, 0, 16}, {4, 24, 64, 16}, {76, 25, 32, 11}}}},
      {.Name = "a narrower panel: the bar's width -16 shows as 0, the number ends at the edge",
       .PanelWidth = 80,
       .Rows = {{{64, 0, 0, 16}, {0, 0, 64, 16}, {48, 1, 32, 11}},
                {{64, 24, 0, 16}, {0, 24, 64, 16}, {48, 25, 32, 11}}}},
      {.Name = "negative margins reach past the edges",
       .HorzMargin = -8,
       .VertMargin = -10,
       .Rows = {{{56, -10, 220, 16}, {-8, -10, 64, 16}, {276, -9, 32, 11}},
                {{56, 14, 220, 16}, {-8, 14, 64, 16}, {276, 15, 32, 11}}}},
      {.Name = "a negative label width and gap move the bars left",
       .HorzGap = -4,
       .LabelWidth = -20,
       .Rows = {{{-24, 0, 292, 16}, {0, 0, 0, 16}, {268, 1, 32, 11}},
                {{-24, 24, 292, 16}, {0, 24, 0, 16}, {268, 25, 32, 11}}}},
      {.Name = "a negative bar height: rows climb, the offsets -32 / 2 and -27 / 2 truncate",
       .BarHeight = -16,
       .Rows = {{{64, 0, 204, 0}, {0, -16, 64, 16}, {268, -14, 32, 11}},
                {{64, -8, 204, 0}, {0, -24, 64, 16}, {268, -22, 32, 11}}}},
      {.Name = "a negative number width widens the bars past the number labels",
       .NumberWidth = -10,
       .Rows = {{{64, 0, 246, 16}, {0, 0, 64, 16}, {310, 1, 0, 11}},
                {{64, 24, 246, 16}, {0, 24, 64, 16}, {310, 25, 0, 11}}}},
      {.Name = "32-bit figures wrap around",
       .BarHeight = INT_MAX,
       .VertGap = 1,
       .Rows = {{{64, 0, 204, INT_MAX}, {0, 1073741815, 64, 16}, {268, 1073741817, 32, 11}},
                {{64, INT_MIN, 204, INT_MAX},
                 {0, INT_MIN + 1073741815, 64, 16},
                 {268, INT_MIN + 1073741817, 32, 11}}}},
  };
  for (const TLayoutCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    // A fresh form and panel for each case, so that no font or spacing carries over from the one
    // before.
    TForm Owner(nullptr);
    auto* Subject = new TProgressPanel(&Owner);
    Subject->SetParent(&Owner);
    Subject->SetWidth(C.PanelWidth);
    Subject->Font()->SetHeight(C.FontHeight);
    // The rows are added before the spacing is set, so the writers have to move existing controls.
    // Each writer lays out with the values set so far; the last one, SetLabelWidth, leaves the
    // places that are compared.
    Subject->AddBar("Label 1:");
    Subject->AddBar("Label 2:");
    Subject->SetBarHeight(C.BarHeight);
    Subject->SetHorzMargin(C.HorzMargin);
    Subject->SetVertMargin(C.VertMargin);
    Subject->SetHorzGap(C.HorzGap);
    Subject->SetVertGap(C.VertGap);
    Subject->SetNumberWidth(C.NumberWidth);
    Subject->SetLabelWidth(C.LabelWidth);
    for (int Row = 0; Row < 2; ++Row) {
      SCOPED_TRACE(testing::Message() << "row " << Row);
      EXPECT_EQ(PlaceOf(Subject->GetBar(Row)), C.Rows[Row][0]) << "bar";
      EXPECT_EQ(PlaceOf(Subject->GetLabel(Row)), C.Rows[Row][1]) << "text label";
      EXPECT_EQ(PlaceOf(Subject->GetNumber(Row)), C.Rows[Row][2]) << "number label";
    }
  }
}

TEST_F(ProgressPanelTest, ResizingThePanelMovesNothingUntilDoLayout) {
  AddRows(2);
  // The bar stays 204 wide at first; DoLayout then reads the new width and gives 500 - 96 = 404,
  // with the number label at 500 - 32 = 468.
  Panel->SetWidth(500);
  Panel->SetHeight(20);
  EXPECT_EQ(PlaceOf(Panel->GetBar(1)), (TPlace{64, 24, 204, 16}));
  EXPECT_EQ(Panel->GetNumber(1)->Left(), 268);

  Panel->DoLayout();
  EXPECT_EQ(PlaceOf(Panel->GetBar(1)), (TPlace{64, 24, 404, 16}));
  EXPECT_EQ(Panel->GetNumber(1)->Left(), 468);
  // The panel keeps its own height; the second row lies past its edge.
  EXPECT_EQ(Panel->Height(), 20);
}

TEST_F(ProgressPanelTest, ItemIndexIsClampedToTheRows) {
  struct TCase {
    int Rows;
    int Value;
    int Expected;
  };
  // Values past the end become the last row, so 5 with three rows gives 2, and negative values
  // become -1. Without rows the last index is itself -1, so each value ends there.
  const TCase Cases[] = {{3, 5, 2},   {3, 3, 2},   {3, 2, 2},        {3, 0, 0},
                         {3, -1, -1}, {3, -7, -1}, {3, INT_MIN, -1}, {3, INT_MAX, 2},
                         {0, 0, -1},  {0, 5, -1},  {0, -3, -1},      {1, 1, 0}};
  for (const TCase& C : Cases) {
    SCOPED_TRACE(testing::Message() << C.Rows << " rows, value " << C.Value);
    TForm Owner(nullptr);
    auto* Subject = new TProgressPanel(&Owner);
    for (int I = 0; I < C.Rows; ++I) Subject->AddBar("Row");
    Subject->SetItemIndex(C.Value);
    EXPECT_EQ(Subject->ItemIndex(), C.Expected);
  }
}

TEST_F(ProgressPanelTest, TheHighlightMovesAndKeepsTheOtherStyleBits) {
  AddRows(3);
  Panel->SetSelectColour(clRed);
  // Styles are set directly on the fonts, before any highlight, to show that the layout adds and
  // removes only fsBold and leaves the other bits as they were.
  Panel->GetLabel(0)->Font()->SetStyle({fsItalic});
  Panel->GetLabel(1)->Font()->SetStyle({fsUnderline, fsStrikeOut});
  Panel->GetNumber(0)->Font()->SetStyle({fsItalic});

  Panel->SetItemIndex(0);
  EXPECT_EQ(Panel->GetLabel(0)->Font()->Style(), (TFontStyles{fsItalic, fsBold}));
  EXPECT_EQ(Panel->GetLabel(0)->Font()->Color(), clRed);

  // Moving the highlight has to restore the row it leaves: row 0 loses fsBold and goes back to
  // clWindowText, while its fsItalic stays.
  Panel->SetItemIndex(1);
  EXPECT_EQ(Panel->GetLabel(0)->Font()->Style(), TFontStyles{fsItalic});
  EXPECT_EQ(Panel->GetLabel(0)->Font()->Color(), clWindowText);
  EXPECT_EQ(Panel->GetLabel(1)->Font()->Style(), (TFontStyles{fsUnderline, fsStrikeOut, fsBold}));
  EXPECT_EQ(Panel->GetLabel(1)->Font()->Color(), clRed);
  EXPECT_EQ(Panel->GetLabel(2)->Font()->Style(), TFontStyles{});
  EXPECT_EQ(Panel->GetLabel(2)->Font()->Color(), clWindowText);
  // The number labels are never highlighted.
  EXPECT_EQ(Panel->GetNumber(0)->Font()->Style(), TFontStyles{fsItalic});
  EXPECT_EQ(Panel->GetNumber(1)->Font()->Style(), TFontStyles{});

  // A new colour shows at once; no highlight makes every text label regular again.
  Panel->SetSelectColour(clNavy);
  EXPECT_EQ(Panel->GetLabel(1)->Font()->Color(), clNavy);
  Panel->SetItemIndex(-1);
  EXPECT_EQ(Panel->GetLabel(1)->Font()->Style(), (TFontStyles{fsUnderline, fsStrikeOut}));
  EXPECT_EQ(Panel->GetLabel(1)->Font()->Color(), clWindowText);
}

// The layout writes the colour and the bold bit of each text label, highlighted or not. A caller's
// own green or bold on a text label therefore lasts only until the next layout.
TEST_F(ProgressPanelTest, UnhighlightedRowsAreShownInWindowTextWhateverTheirFontSaid) {
  AddRows(2);
  Panel->GetLabel(0)->Font()->SetColor(clGreen);
  Panel->GetLabel(1)->Font()->SetStyle({fsBold});
  Panel->DoLayout();
  EXPECT_EQ(Panel->GetLabel(0)->Font()->Color(), clWindowText);
  EXPECT_EQ(Panel->GetLabel(1)->Font()->Style(), TFontStyles{});
}

TEST_F(ProgressPanelTest, ANewRowIsNeverHighlighted) {
  AddRows(2);
  Panel->SetItemIndex(1);
  // Rows are appended, so the highlighted index still means the same row after the call.
  EXPECT_EQ(Panel->AddBar("Third"), 2);
  EXPECT_EQ(Panel->ItemIndex(), 1);
  EXPECT_FALSE(Panel->GetLabel(2)->Font()->Style().Contains(fsBold));

  // With no row highlighted, ItemIndex stays -1 however many rows come.
  Panel->SetItemIndex(-1);
  Panel->AddBar("Fourth");
  EXPECT_EQ(Panel->ItemIndex(), -1);
  EXPECT_FALSE(Panel->GetLabel(3)->Font()->Style().Contains(fsBold));
}

TEST_F(ProgressPanelTest, EveryWriterLaysOutAlsoWithTheCurrentValue) {
  AddRows(2);
  Panel->SetItemIndex(0);
  struct TWriter {
    const char* Name;
    std::function<void()> Write;
  };
  // ItemIndex is left out of this table because its writer does skip an unchanged value, as the
  // end of the test shows.
  const TWriter Writers[] = {
      {"BarHeight", [this] { Panel->SetBarHeight(Panel->BarHeight()); }},
      {"HorzMargin", [this] { Panel->SetHorzMargin(Panel->HorzMargin()); }},
      {"VertMargin", [this] { Panel->SetVertMargin(Panel->VertMargin()); }},
      {"HorzGap", [this] { Panel->SetHorzGap(Panel->HorzGap()); }},
      {"VertGap", [this] { Panel->SetVertGap(Panel->VertGap()); }},
      {"NumberWidth", [this] { Panel->SetNumberWidth(Panel->NumberWidth()); }},
      {"LabelWidth", [this] { Panel->SetLabelWidth(Panel->LabelWidth()); }},
      {"SelectColour", [this] { Panel->SetSelectColour(Panel->SelectColour()); }},
  };
  for (const TWriter& W : Writers) {
    SCOPED_TRACE(W.Name);
    // Each round first spoils what a layout would repair: the bar's width, a label's place and the
    // highlight's bold bit. A writer that returned early on an equal value would leave all three
    // wrong.
    Panel->SetWidth(Panel->Width() + 10);
    Panel->GetLabel(1)->SetLeft(99);
    Panel->GetLabel(0)->Font()->SetStyle({});
    W.Write();
    // The 96 is the label width 64 plus the number width 32. The panel grows by 10 in each round,
    // so the expected width is taken from its current one: 310 - 96 = 214 in the first.
    EXPECT_EQ(Panel->GetBar(0)->Width(), Panel->Width() - 96);
    EXPECT_EQ(Panel->GetLabel(1)->Left(), 0);
    EXPECT_TRUE(Panel->GetLabel(0)->Font()->Style().Contains(fsBold));
  }

  // Setting the highlighted row again lays nothing out.
  Panel->SetWidth(Panel->Width() + 10);
  Panel->GetLabel(1)->SetLeft(99);
  Panel->SetItemIndex(0);
  EXPECT_EQ(Panel->GetLabel(1)->Left(), 99);
  // The bar still has the width from before the last 10 pixels were added: the panel is 390 wide
  // by now, the bar 390 - 10 - 96 = 284.
  EXPECT_EQ(Panel->GetBar(0)->Width(), Panel->Width() - 10 - 96);
}

TEST_F(ProgressPanelTest, InADesignerThePanelShowsTwoSampleRowsOfItsOwn) {
  TForm Designed(nullptr);
  // The form is in design state before the panel is created on it, so the state is already there
  // when the panel makes its sample rows.
  Designed.SetDesigning(true);
  auto* Sample = new TProgressPanel(&Designed);
  Sample->SetParent(&Designed);

  // Two rows of three components. They are ordinary rows, reached through the same getters and
  // subject to the same index check.
  EXPECT_EQ(Sample->ComponentCount(), 6);
  EXPECT_EQ(Sample->GetLabel(0)->Caption(), "Label 1:");
  EXPECT_EQ(Sample->GetLabel(1)->Caption(), "Label 2:");
  EXPECT_EQ(Sample->GetBar(0)->Position(), 50);
  EXPECT_EQ(Sample->GetBar(1)->Position(), 100);
  // The samples' number captions match their bars' positions; a row from AddBar alone starts with
  // an empty one.
  EXPECT_EQ(Sample->GetNumber(0)->Caption(), "50%");
  EXPECT_EQ(Sample->GetNumber(1)->Caption(), "100%");
  EXPECT_THROW(Sample->GetBar(2), EListError);
  EXPECT_EQ(Sample->GetLabel(1)->Owner(), Sample);
  EXPECT_EQ(Sample->ItemIndex(), -1);
  // Laid out as any rows are, from the panel's width when they were added (185 pixels).
  EXPECT_EQ(PlaceOf(Sample->GetBar(1)), (TPlace{64, 24, 185 - 96, 16}));
}

TEST_F(ProgressPanelTest, TheRowsGoWithThePanel) {
  AddRows(4);
  // Counted with the panel still present. Its four rows hold twelve controls, yet each count may
  // drop by just one, as the form lists the panel and not the rows' parts.
  const int FormComponents = Form->ComponentCount();
  const int FormControls = Form->ControlCount();
  // The form has to drop the panel from its lists here, or it would free it a second time when the
  // fixture is destroyed.
  delete Panel;
  EXPECT_EQ(Form->ComponentCount(), FormComponents - 1);
  EXPECT_EQ(Form->ControlCount(), FormControls - 1);
}

TEST_F(ProgressPanelTest, ANewFontOfThePanelSizesTheRowsAtTheNextLayout) {
  AddRows(2);
  Panel->Font()->SetHeight(-13);
  // The labels take the panel's new font at once, but their sizes are figures stored by the last
  // layout: 16 stays until DoLayout makes it 13 * 3 / 2 = 19.
  EXPECT_EQ(Panel->GetLabel(0)->Font()->Height(), -13);
  EXPECT_EQ(Panel->GetLabel(0)->Height(), 16);
  Panel->DoLayout();
  EXPECT_EQ(Panel->GetLabel(0)->Height(), 19);
  EXPECT_EQ(Panel->GetNumber(1)->Height(), 13);
}

}  // namespace
