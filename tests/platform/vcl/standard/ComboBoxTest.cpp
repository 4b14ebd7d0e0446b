// The combo box: how ItemIndex, Text and Items follow one another in each style, with and
// without a window; the sorted list; and the events of the user's input, which the program's
// changes do not raise.

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "StandardTestSupport.h"
#include "platform/vcl/StdCtrls.h"

namespace {

using namespace standard_test;

// The names also become parts of test names in the suite at the end, where only letters, digits
// and underscores are allowed.
const char* StyleName(TComboBoxStyle Style) {
  switch (Style) {
    case csDropDown:
      return "csDropDown";
    case csSimple:
      return "csSimple";
    case csDropDownList:
      return "csDropDownList";
    case csOwnerDrawFixed:
      return "csOwnerDrawFixed";
    default:
      return "csOwnerDrawVariable";
  }
}

// With a field the text is a state of its own and may match no item. Without one it can only be
// the text of the selected item, or empty.
bool HasField(TComboBoxStyle Style) { return Style == csDropDown || Style == csSimple; }

std::vector<AnsiString> ItemsOf(const TCustomComboBox* Combo) {
  std::vector<AnsiString> Result;
  for (int I = 0; I < Combo->Items()->Count(); ++I) Result.push_back(Combo->Items()->Strings(I));
  return Result;
}

// Notes the events of a combo box by name, with ItemIndex and Text as the handler saw them.
class ComboBoxTest : public FormTest {
 protected:
  ComboBoxTest() {
    Combo = Place<TComboBox>(10, 10);
    Combo->SetWidth(160);
    if (Combo->Style() == csSimple) Combo->SetHeight(120);
    auto Note = [this](const char* Name) {
      return [this, Name](TObject* Sender) {
        EXPECT_EQ(Sender, Combo);
        Events.push_back(std::string(Name) + " " + std::to_string(Combo->ItemIndex()) + " " +
                         Combo->Text());
      };
    };
    // OnSelect is left unset on purpose: assigning it changes which events a choice raises. Each
    // note reads like "change 1 banana": the event, ItemIndex, then Text.
    Combo->OnChange = Note("change");
    Combo->OnClick = Note("click");
    Combo->OnDropDown = Note("dropdown");
  }

  // Adds to whatever the list holds, so a caller that reuses the combo box has to clear it first
  // or the items appear twice.
  void Fill() {
    for (const char* S : {"apple", "banana", "cherry"}) Combo->Items()->Add(S);
  }

  // The height is set after the style because only csSimple keeps a height it is given; the others
  // take theirs from the font.
  void UseStyle(TComboBoxStyle Style) {
    Combo->SetStyle(Style);
    if (Style == csSimple) Combo->SetHeight(120);
  }

  TComboBox* Combo = nullptr;
  std::vector<std::string> Events;
};

TEST_F(ComboBoxTest, ANewComboBoxIsAnEmptyDropDownTabStop) {
  EXPECT_EQ(Combo->Style(), csDropDown);
  EXPECT_EQ(Combo->ItemIndex(), -1);
  EXPECT_EQ(Combo->Text(), "");
  EXPECT_EQ(Combo->DropDownCount(), 8);
  EXPECT_EQ(Combo->MaxLength(), 0);
  EXPECT_FALSE(Combo->Sorted());
  EXPECT_TRUE(Combo->TabStop());
  // A second combo box is needed for the default width, since the fixture has already set Combo to
  // 160. The height depends on the font, hence a range.
  auto* Fresh = new TComboBox(&Form);
  EXPECT_EQ(Fresh->Width(), 145);
  EXPECT_GE(Fresh->Height(), 19);
  EXPECT_LE(Fresh->Height(), 23);
}

// Each step is applied to a combo box holding apple, banana, cherry with nothing selected.
struct InterplayStep {
  const char* What;
  // A plain function pointer is enough because the lambdas in the table capture nothing and get
  // their combo box as the argument.
  void (*Apply)(TComboBox*);
  int ItemIndex;
  const char* FieldText;  // Text in the styles with a field
  const char* ListText;   // Text in the styles without one
  std::vector<AnsiString> Items;
};

// Has to stand above the table that copies it: objects at namespace scope in one source file are
// initialised in the order of their definitions.
const std::vector<AnsiString> Fruit = {"apple", "banana", "cherry"};

// Two texts are listed because the styles part ways once the selected item changes or goes. After
// a rename from "banana" to "blueberry" a field still holds "banana", while a box without a field
// shows "blueberry". With ItemIndex at -1 a field may keep its text, but the other styles have
// none.
const InterplayStep InterplaySteps[] = {
    {"select 1", [](TComboBox* C) { C->SetItemIndex(1); }, 1, "banana", "banana", Fruit},
    {"select beyond the list", [](TComboBox* C) { C->SetItemIndex(7); }, -1, "", "", Fruit},
    {"select -1 after 2",
     [](TComboBox* C) {
       // Selecting an item first gives the -1 something to undo; on a fresh list the step would
       // prove nothing.
       C->SetItemIndex(2);
       C->SetItemIndex(-1);
     },
     -1, "", "", Fruit},
    {"text of an item in another case", [](TComboBox* C) { C->SetText("CHERRY"); }, 2, "CHERRY",
     "cherry", Fruit},
    {"text of no item",
     [](TComboBox* C) {
       C->SetItemIndex(0);
       C->SetText("kiwi");
     },
     -1, "kiwi", "", Fruit},
    {"insert before the selection",
     [](TComboBox* C) {
       // The selection belongs to the item, not to its position: banana moves from 1 to 2 and
       // ItemIndex goes with it.
       C->SetItemIndex(1);
       C->Items()->Insert(0, "fig");
     },
     2,
     "banana",
     "banana",
     {"fig", "apple", "banana", "cherry"}},
    {"delete before the selection",
     [](TComboBox* C) {
       C->SetItemIndex(2);
       C->Items()->Delete(0);
     },
     1,
     "cherry",
     "cherry",
     {"banana", "cherry"}},
    {"delete the selection",
     [](TComboBox* C) {
       // No neighbour takes over when the selected item is deleted, so ItemIndex becomes -1.
       C->SetItemIndex(1);
       C->Items()->Delete(1);
     },
     -1,
     "banana",
     "",
     {"apple", "cherry"}},
    {"rename the selection",
     [](TComboBox* C) {
       C->SetItemIndex(1);
       C->Items()->SetString(1, "blueberry");
     },
     1,
     "banana",
     "blueberry",
     {"apple", "blueberry", "cherry"}},
    {"clear the items",
     [](TComboBox* C) {
       // Clearing only the items leaves the text of a field alone. The next step clears the combo
       // box itself, which empties the text too.
       C->SetItemIndex(1);
       C->Items()->Clear();
     },
     -1,
     "banana",
     "",
     {}},
    {"clear the combo box",
     [](TComboBox* C) {
       C->SetItemIndex(1);
       C->Clear();
     },
     -1,
     "",
     "",
     {}},
    {"replace the items in one update",
     [](TComboBox* C) {
       // The insertion in front moves cherry from 2 to 3; the item added at the end shifts
       // nothing. The index has to survive the update as a whole.
       C->SetItemIndex(2);
       C->Items()->BeginUpdate();
       C->Items()->Insert(0, "date");
       C->Items()->Add("elder");
       C->Items()->EndUpdate();
     },
     3,
     "cherry",
     "cherry",
     {"date", "apple", "banana", "cherry", "elder"}},
};

TEST_F(ComboBoxTest, ItemIndexTextAndItemsFollowOneAnotherInEveryStyle) {
  // Round 0 runs before the form is shown, round 1 with a live window, and round 2 rebuilds the
  // window after each step. The order matters, because the window shown in round 1 stays for round
  // 2.
  for (const int Window : {0, 1, 2}) {
    if (Window == 1) Show();
    for (const TComboBoxStyle Style :
         {csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable}) {
      UseStyle(Style);
      for (const InterplayStep& Step : InterplaySteps) {
        SCOPED_TRACE(testing::Message() << StyleName(Style) << ", " << Step.What << ", "
                                        << (Window == 0   ? "no window"
                                            : Window == 1 ? "window"
                                                          : "new window"));
        // Wipes what the step before left behind, such as renamed items or typed text, so each
        // step starts from the three fruits with nothing selected.
        Combo->Clear();
        Fill();
        Step.Apply(Combo);
        // Selection, text and items must all be carried over from the old window to the new one.
        if (Window == 2) Combo->RecreateWnd();
        EXPECT_EQ(Combo->ItemIndex(), Step.ItemIndex);
        EXPECT_EQ(Combo->Text(), HasField(Style) ? Step.FieldText : Step.ListText);
        EXPECT_EQ(ItemsOf(Combo), Step.Items);
      }
    }
  }
  // Events is never cleared along the way, so this one check covers every step in every style and
  // round.
  EXPECT_TRUE(Events.empty()) << "the program's changes raise no event";
}

TEST_F(ComboBoxTest, ChangingTheStyleKeepsTheSelectionAndWhatCanBeShown) {
  Show();
  Fill();
  // "kiwi" matches no item, so a style without a field has nothing to show for it and the text is
  // lost. A selected item, in contrast, survives the changes below.
  Combo->SetText("kiwi");
  UseStyle(csDropDownList);
  EXPECT_EQ(Combo->Text(), "");
  Combo->SetItemIndex(1);
  UseStyle(csSimple);
  EXPECT_EQ(Combo->ItemIndex(), 1);
  EXPECT_EQ(Combo->Text(), "banana");
  EXPECT_EQ(Combo->Height(), 120) << "a simple combo box has the height it is given";
  UseStyle(csDropDown);
  EXPECT_LT(Combo->Height(), 30) << "the other styles have the height their font gives";
  EXPECT_EQ(Combo->Text(), "banana");
}

TEST_F(ComboBoxTest, TheWindowShowsTheSelectionAndTheTextItIsGiven) {
  // The user's keys start from what the window shows: Down selects the item after the
  // selected one, and a typed letter goes after the text.
  for (const TComboBoxStyle Style : {csDropDown, csSimple, csDropDownList}) {
    SCOPED_TRACE(StyleName(Style));
    UseStyle(Style);
    Combo->Clear();
    Fill();
    Combo->SetItemIndex(0);
    Show();
    // Makes the window start again from the state of the component. If item 0 were not passed on,
    // Down would not lead to item 1.
    Combo->RecreateWnd();
    Focus(Combo);
    SendKey(VK_DOWN);
    EXPECT_EQ(Combo->ItemIndex(), 1);
    EXPECT_EQ(Combo->Text(), "banana");
    if (HasField(Style)) {
      // End puts the caret behind the text, so the letter is appended. "bananas" spells no item,
      // which drops the selection.
      SendKey(VK_END);
      SendText("s");
      EXPECT_EQ(Combo->Text(), "bananas");
      EXPECT_EQ(Combo->ItemIndex(), -1);
    }
  }
}

TEST_F(ComboBoxTest, ASortedListKeepsTheLocaleOrderIgnoringCase) {
  Combo->SetSorted(true);
  for (const char* S : {"banana", "Cherry", "apple", "Apple", "cherry"}) Combo->Items()->Add(S);
  // Items that differ only in case stay in the order they were added: "apple" before "Apple", but
  // "Cherry" before "cherry".
  EXPECT_EQ(ItemsOf(Combo),
            (std::vector<AnsiString>{"apple", "Apple", "banana", "Cherry", "cherry"}));
  // Add returns the position the item was sorted into, not the end of the list.
  EXPECT_EQ(Combo->Items()->Add("aardvark"), 0);
  Combo->Items()->Insert(3, "zebra");  // where it is asked to go, sorted or not
  EXPECT_EQ(Combo->Items()->Strings(3), "zebra");

  Combo->SetSorted(false);
  Combo->Items()->Clear();
  for (const char* S : {"pear", "fig", "lime"}) Combo->Items()->Add(S);
  Combo->SetItemIndex(0);
  Show();
  // Sorting happens here with the window already shown. Pear was selected at 0 and ends up last,
  // so ItemIndex has to change to 2 for the selection to stay on it.
  Combo->SetSorted(true);
  EXPECT_EQ(ItemsOf(Combo), (std::vector<AnsiString>{"fig", "lime", "pear"}));
  EXPECT_EQ(Combo->ItemIndex(), 2) << "the selection stays on its item";
  EXPECT_EQ(Combo->Text(), "pear");
}

TEST_F(ComboBoxTest, TypingRaisesOnChangeAndSelectsTheItemItSpells) {
  Fill();
  Show();
  Focus(Combo);
  SendText("Ban");
  SendText("ana");
  EXPECT_EQ(Combo->Text(), "Banana");
  EXPECT_EQ(Combo->ItemIndex(), 1);
  // There is one change for each letter. An item is selected only when the text spells all of it,
  // ignoring case, so "Banan" still gives -1. The text keeps the capital the user typed.
  EXPECT_EQ(Events,
            (std::vector<std::string>{"change -1 B", "change -1 Ba", "change -1 Ban",
                                      "change -1 Bana", "change -1 Banan", "change 1 Banana"}));
}

TEST_F(ComboBoxTest, ChoosingAnItemRaisesOnClickAndOnSelectOrElseOnChange) {
  struct Case {
    TComboBoxStyle Style;
    bool WithOnSelect;
    std::vector<std::string> Events;
  };
  // OnClick comes first in each case. OnSelect, when assigned, takes the place of OnChange, so the
  // two are not raised together.
  const Case Cases[] = {
      {csDropDown, false, {"click 1 banana", "change 1 banana"}},
      {csDropDown, true, {"click 1 banana", "select 1 banana"}},
      {csDropDownList, false, {"click 1 banana", "change 1 banana"}},
      {csSimple, true, {"click 1 banana", "select 1 banana"}},
  };
  Show();
  for (const Case& C : Cases) {
    SCOPED_TRACE(testing::Message() << StyleName(C.Style) << (C.WithOnSelect ? " OnSelect" : ""));
    UseStyle(C.Style);
    Combo->Clear();
    Fill();
    Combo->SetItemIndex(0);
    // The combo box is shared by all cases, so a handler from the case before would otherwise
    // still be there.
    Combo->OnSelect = nullptr;
    if (C.WithOnSelect)
      Combo->OnSelect = [this](TObject*) {
        Events.push_back("select " + std::to_string(Combo->ItemIndex()) + " " + Combo->Text());
      };
    Focus(Combo);
    // Drops whatever the preparation and the focus change noted, leaving only the events of the
    // key.
    Events.clear();
    SendKey(VK_DOWN);
    EXPECT_EQ(Events, C.Events);
  }
}

TEST_F(ComboBoxTest, TheListIsFilledOnDropDownAndAnItemChosenFromIt) {
  UseStyle(csDropDownList);
  // Replaces the fixture's handler, so the note is the bare word. The list is still empty when it
  // opens; filling it in the handler must be early enough for the items to be chosen.
  Combo->OnDropDown = [this](TObject*) {
    Events.push_back("dropdown");
    if (Combo->Items()->Count() == 0) Fill();
  };
  Show();
  Focus(Combo);
  SendKey(VK_DOWN, {ssAlt});
  ProcessEvents();
  EXPECT_TRUE(Combo->DroppedDown());
  // The dropped list has the keyboard now.
  SendKey(VK_DOWN);
  // The first Down reaches apple and the second banana. Moving through the open list raises
  // nothing; only Return makes the choice and brings the click and the change.
  SendKey(VK_DOWN);
  SendKey(VK_RETURN, {}, '\r');
  ProcessEvents();
  EXPECT_FALSE(Combo->DroppedDown());
  EXPECT_EQ(Events, (std::vector<std::string>{"dropdown", "click 1 banana", "change 1 banana"}));
}

TEST_F(ComboBoxTest, EnterGoesToTheDefaultButtonAndTypingStopsAtMaxLength) {
  auto* Ok = Place<TButton>(10, 100);
  Ok->SetDefault(true);
  int Pressed = 0;
  Ok->OnClick = [&](TObject*) { ++Pressed; };
  Combo->SetMaxLength(3);
  Fill();
  Show();
  Focus(Combo);
  SendText("apple");
  // Letters past the third are dropped. "app" is only the start of an item, so nothing is
  // selected.
  EXPECT_EQ(Combo->Text(), "app");
  // The closed box must pass Return on to the default button, and must not complete the text to
  // "apple" on the way.
  SendKey(VK_RETURN, {}, '\r');
  EXPECT_EQ(Pressed, 1);
  EXPECT_EQ(Combo->Text(), "app");
  EXPECT_EQ(Combo->ItemIndex(), -1);
}

TEST_F(ComboBoxTest, TheOwnerDrawsTheItemsAndMeasuresThemInTheVariableStyle) {
  UseStyle(csOwnerDrawVariable);
  Combo->SetItemHeight(20);
  Fill();
  Combo->SetItemIndex(2);
  std::vector<int> Measured;
  Combo->OnMeasureItem = [&](TWinControl* Control, int Index, int& Height) {
    EXPECT_EQ(Control, Combo);
    EXPECT_EQ(Height, 20);
    Measured.push_back(Index);
    // Height arrives holding ItemHeight, 20, and is replaced by 10, 15 and 20 for items 0, 1 and
    // 2, so the list rows can be told apart by their size.
    Height = 10 + 5 * Index;
  };
  struct Drawn {
    int Index;
    TRect Rect;
    TOwnerDrawState State;
  };
  std::vector<Drawn> Draws;
  Combo->OnDrawItem = [&](TWinControl*, int Index, TRect Rect, TOwnerDrawState State) {
    Draws.push_back({Index, Rect, State});
    Combo->Canvas()->Brush()->SetColor(clLime);
    Combo->Canvas()->FillRect(Rect);
  };
  EXPECT_EQ(Combo->Height(), 26) << "the closed box fits an item of ItemHeight";
  Show();
  TBitmap Shot;
  platform_detail::GrabControl(Combo, &Shot);
  // Has to stop the test, since back() on an empty vector is undefined.
  ASSERT_FALSE(Draws.empty());
  // The last drawing is the one seen in the grabbed picture. Its state tells the face of the
  // closed box from a row of the list.
  const Drawn Face = Draws.back();
  EXPECT_EQ(Face.Index, 2);
  EXPECT_TRUE(Face.State.Contains(odComboBoxEdit));
  const TPoint Middle{(Face.Rect.Left + Face.Rect.Right) / 2,
                      (Face.Rect.Top + Face.Rect.Bottom) / 2};
  EXPECT_EQ(Shot.Canvas()->Pixels(Middle.x, Middle.y), clLime) << "the canvas draws in the box";

  Draws.clear();
  Combo->SetDroppedDown(true);
  ProcessEvents();
  Combo->SetDroppedDown(false);
  std::vector<int> ListIndexes;
  // The face may be painted again while the list opens and closes, and its rectangle does not
  // follow the measured heights, so it is left out.
  for (const Drawn& D : Draws)
    if (!D.State.Contains(odComboBoxEdit)) ListIndexes.push_back(D.Index);
  // Compared as sets because an item may be drawn or measured more than once, in any order.
  EXPECT_EQ(std::set<int>(ListIndexes.begin(), ListIndexes.end()), (std::set<int>{0, 1, 2}));
  EXPECT_EQ(std::set<int>(Measured.begin(), Measured.end()), (std::set<int>{0, 1, 2}));
  for (const Drawn& D : Draws) {
    if (!D.State.Contains(odComboBoxEdit)) {
      EXPECT_EQ(D.Rect.Height(), 10 + 5 * D.Index);
    }
  }
}

TEST_F(ComboBoxTest, TheHeightFollowsTheFontExceptInTheSimpleStyle) {
  const int Small = Combo->Height();
  Combo->SetHeight(80);
  // A given height is ignored here, while the same call takes effect in csSimple below.
  EXPECT_EQ(Combo->Height(), Small);
  // A negative font height gives the size of the characters themselves, here 20 pixels, without
  // the spacing above them.
  Combo->Font()->SetHeight(-20);
  EXPECT_GT(Combo->Height(), Small + 6);
  UseStyle(csSimple);
  Combo->SetHeight(80);
  EXPECT_EQ(Combo->Height(), 80);
}

// The face of the box is its Color in every style that draws it, enabled or not; the text is
// in the font's colour, and grey while the box is disabled.
class ComboBoxFace : public FormTest, public testing::WithParamInterface<TComboBoxStyle> {
 protected:
  ComboBoxFace() {
    Place<TEdit>(10, 200);  // takes the focus, which a list-style box would show in its face
    Combo = Place<TComboBox>(10, 10);
    Combo->SetStyle(GetParam());
    Combo->SetWidth(120);
    if (GetParam() == csSimple) Combo->SetHeight(80);
    Combo->Items()->Add("MMMM");
    Combo->SetItemIndex(0);
    Combo->SetColor(clInfoBk);
  }

  struct TFace {
    TColor Middle;   // a point of the face away from the text and the button
    TColor Darkest;  // the darkest point of the text
  };
  TFace Look() {
    ProcessEvents();
    TBitmap Shot;
    platform_detail::GrabControl(Combo, &Shot);
    // A simple combo box includes its open list in the picture, so only the top 20 rows count as
    // its field.
    const int FieldHeight = GetParam() == csSimple ? 20 : Shot.Height();
    TFace Face{Shot.Canvas()->Pixels(Shot.Width() / 2, FieldHeight / 2), clWhite};
    // The sum of the three channels serves as brightness, from 0 for black to 765 for white.
    // Starting at white lets any darker point replace it.
    auto Sum = [](TColor C) { return (C & 0xFF) + ((C >> 8) & 0xFF) + ((C >> 16) & 0xFF); };
    // Staying 3 pixels inside keeps the border out of the search, and stopping before x 50 keeps
    // it clear of the button on the right.
    for (int Y = 3; Y < FieldHeight - 3; ++Y)
      for (int X = 3; X < 50; ++X)
        if (Sum(Shot.Canvas()->Pixels(X, Y)) < Sum(Face.Darkest))
          Face.Darkest = Shot.Canvas()->Pixels(X, Y);
    return Face;
  }

  // Compares red, green and blue one by one, with the limit included: with Within at 0x10,
  // 0x101010 is near black but 0x000011 is not.
  static bool Near(TColor A, TColor B, int Within) {
    for (int Shift : {0, 8, 16})
      if (std::abs(static_cast<int>((A >> Shift) & 0xFF) - static_cast<int>((B >> Shift) & 0xFF)) >
          Within)
        return false;
    return true;
  }

  TComboBox* Combo = nullptr;
};

TEST_P(ComboBoxFace, FollowsColorAndGreysTheTextWhenDisabled) {
  Show();
  const TFace Enabled = Look();
  EXPECT_EQ(Enabled.Middle, ColorToRGB(clInfoBk));
  // The tolerance allows for smoothed glyphs, whose darkest point may not reach the full text
  // colour.
  EXPECT_TRUE(Near(Enabled.Darkest, ColorToRGB(clWindowText), 0x50)) << std::hex << Enabled.Darkest;

  Combo->SetEnabled(false);
  const TFace Disabled = Look();
  EXPECT_EQ(Disabled.Middle, ColorToRGB(clInfoBk));
  EXPECT_TRUE(Near(Disabled.Darkest, ColorToRGB(clGrayText), 0x30)) << std::hex << Disabled.Darkest;

  // Changes the colour while the box is disabled, and then again once it is enabled, so both
  // states must repaint after a change.
  Combo->SetColor(clBtnFace);
  EXPECT_EQ(Look().Middle, ColorToRGB(clBtnFace));
  Combo->SetEnabled(true);
  Combo->SetColor(clWindow);
  EXPECT_EQ(Look().Middle, ColorToRGB(clWindow));
}

INSTANTIATE_TEST_SUITE_P(EveryStyleWithAField, ComboBoxFace,
                         testing::Values(csDropDown, csSimple, csDropDownList),
                         [](const testing::TestParamInfo<TComboBoxStyle>& Info) {
                           // Names each run after its style, so a failure shows the style and not
                           // just a number.
                           return std::string(StyleName(Info.param));
                         });

}  // namespace
