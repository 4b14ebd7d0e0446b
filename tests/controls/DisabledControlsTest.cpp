// Every control of the library under the user's mouse while it, or the panel that holds it, is
// disabled: a press, a click or the wheel changes nothing and raises none of its events, as a
// disabled window takes no mouse input. Enabled, the same use reaches the control, which shows
// that each trial does what a user does.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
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
#include "platform/testing/TestHooks.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/WinApi.h"
#include "tests/support/TestEnvironment.h"

namespace {

using platform_detail::ProcessEvents;
using platform_detail::SendMouse;
using platform_detail::SendWheel;
using platform_detail::TMouseAction;
using TLog = std::vector<std::string>;

// X and Y count from the control's own top left corner. The pointer moves there before it presses,
// as a real one would, and the queue is emptied at the end so that whatever the click set off is
// in the log before the next step.
void ClickAt(TControl* Control, int X, int Y) {
  SendMouse(Control, TMouseAction::Move, X, Y);
  SendMouse(Control, TMouseAction::Press, X, Y);
  SendMouse(Control, TMouseAction::Release, X, Y);
  ProcessEvents();
}

// A control placed on the holder, and what a user does to it with the mouse.
struct TTrial {
  // Not owned here: the makers create the control with the holder as its owner, and Use keeps the
  // same bare pointer, so a trial is good only while the holder lives.
  TControl* Control;
  std::function<void()> Use;
};

// Every mouse event of the control itself goes to the log; Make adds the events that show its
// own behaviour.
using TMakeTrial = std::function<TTrial(TWinControl* Holder, TLog& Log)>;

// Sets the three handlers outright, so a maker leaves these events alone and uses others for its
// own entries. None of the three entries serves as Shows, as they tell only that the mouse
// arrived, not that the control acted on it.
void NoteMouse(TControl* Control, TLog& Log) {
  Control->OnMouseDown = [&Log](TObject*, TMouseButton, TShiftState, int, int) {
    Log.push_back("down");
  };
  Control->OnMouseUp = [&Log](TObject*, TMouseButton, TShiftState, int, int) {
    Log.push_back("up");
  };
  // The bool is left as it came, so that noting the wheel does not mark it as handled and keep the
  // control from its own response.
  Control->OnMouseWheel = [&Log](TObject*, TShiftState, int, TPoint, bool&) {
    Log.push_back("wheel");
  };
}

TTrial TexturedPanel(TWinControl* Holder, TLog& Log) {
  auto* Panel = new TTexturedPanel(Holder);
  Panel->SetParent(Holder);
  Panel->SetBounds(10, 10, 120, 80);
  Panel->OnClick = [&Log](TObject*) { Log.push_back("click"); };
  return {Panel, [Panel] {
            ClickAt(Panel, 30, 30);
            // One notch of the wheel is 120, and the minus sign turns it towards the user.
            SendWheel(Panel, 30, 30, -120);
          }};
}

// One click can leave two entries: "click" from the label's event and "open " with the URL from
// the fixture's shell handler. The table asks for the second, which proves that the click got as
// far as opening the link.
TTrial HyperLabel(TWinControl* Holder, TLog& Log) {
  auto* Label = new THyperLabel(Holder);
  Label->SetParent(Holder);
  Label->SetBounds(10, 10, 80, 17);
  Label->SetCaption("Gleaner");
  Label->SetURL("https://example.org/");
  Label->OnClick = [&Log](TObject*) { Log.push_back("click"); };
  return {Label, [Label] { ClickAt(Label, 5, 5); }};
}

// Needs the folder that the fixture makes in the temporary home; without one there, the third
// Item(0) has no folder to name.
TTrial DirectoryTree(TWinControl* Holder, TLog& Log) {
  auto* Tree = new TDirectoryTreeView(Holder);
  Tree->SetParent(Holder);
  Tree->SetBounds(10, 10, 300, 260);
  Tree->OnDirOpened = [&Log](TObject*, const AnsiString&, const TTreeItemData*) {
    Log.push_back("opened");
  };
  return {Tree, [Tree] {
            // The middle of the row of the first folder in the home folder.
            TTreeNode* Target = Tree->Items()->Item(0)->Item(0)->Item(0);
            // The row is looked for when the trial runs, since its place is known only once the
            // form is shown. Top keeps the first Y that hits the node and Bottom the last: a row
            // from 34 to 49 would be clicked at 41. A Top still at -1 means that no Y hit it.
            int Top = -1;
            int Bottom = -1;
            for (int Y = 0; Y < Tree->Height(); ++Y) {
              if (Tree->GetNodeAt(Tree->Width() / 2, Y) != Target) continue;
              if (Top < 0) Top = Y;
              Bottom = Y;
            }
            // A failure here leaves only this lambda, so nothing is clicked at a false place; the
            // test body goes on, but the test counts as failed.
            ASSERT_GE(Top, 0) << "the folder's row is shown";
            ClickAt(Tree, 60, (Top + Bottom) / 2);
            SendWheel(Tree, 60, (Top + Bottom) / 2, -120);
          }};
}

TTrial ScrollBar(TWinControl* Holder, TLog& Log) {
  auto* Bar = new TNewScrollBar(Holder);
  Bar->SetParent(Holder);
  Bar->SetBounds(10, 10, 200, 17);
  Bar->OnScroll = [&Log](TObject*, TScrollCode, int&) { Log.push_back("scroll"); };
  return {Bar, [Bar] {
            ClickAt(Bar, Bar->Width() - 5, 8);       // the right arrow
            // On the bar of 200 this is X 140, well short of the arrow clicked at 195.
            ClickAt(Bar, Bar->Width() / 2 + 40, 8);  // the track
          }};
}

TTrial CheckBox(TWinControl* Holder, TLog& Log) {
  auto* Box = new TCheckBoxEx(Holder);
  Box->SetParent(Holder);
  Box->SetBounds(10, 10, 160, 40);
  Box->SetCaption("Keep the list");
  Box->OnClick = [&Log](TObject*) { Log.push_back("click"); };
  // Both parts are clicked because either could answer the mouse by itself. The trial judges by
  // the event, not by the checked state that two clicks leave.
  return {Box, [Box] {
            ClickAt(Box, 6, 8);   // the box
            ClickAt(Box, 60, 8);  // its label
          }};
}

TTrial HistoryCombo(TWinControl* Holder, TLog& Log) {
  auto* Combo = new THistoryComboBox(Holder);
  Combo->SetParent(Holder);
  Combo->SetBounds(10, 10, 160, 21);
  Combo->Items()->Add("first");
  Combo->Items()->Add("second");
  Combo->OnDropDown = [&Log](TObject*) { Log.push_back("drop"); };
  return {Combo, [Combo] {
            ClickAt(Combo, Combo->Width() - 6, 8);
            // Closes the list that the click opened, so that it does not stay up after the trial.
            // This also runs on the disabled box, where it must add no entry either.
            Combo->SetDroppedDown(false);
            ProcessEvents();
          }};
}

TTrial FontBar(TWinControl* Holder, TLog& Log) {
  auto* Bar = new TFontControl(Holder);
  Bar->SetParent(Holder);
  Bar->SetTools({fctColour, fctBold});
  Bar->OnChange = [&Log](TObject*) { Log.push_back("change"); };
  Bar->OnColourClick = [&Log](TObject*) { Log.push_back("colour"); };
  return {Bar, [Bar] {
            // The clicks go to the bar's children, found by type and not by position, so the trial
            // holds whatever tools are set. NoteMouse listens to the bar alone; the buttons show
            // themselves through "change" and "colour".
            for (int I = 0; I < Bar->ControlCount(); ++I) {
              auto* Tools = dynamic_cast<TToolBar*>(Bar->Controls(I));
              if (!Tools) continue;
              for (int B = 0; B < Tools->ButtonCount(); ++B) {
                TToolButton* Button = Tools->Buttons(B);
                if (!Button->IsSeparator()) ClickAt(Button, Button->Width() / 2, 5);
              }
            }
            // Three pixels from the top is the up arrow, which steps the size and so raises a
            // change too.
            for (int I = 0; I < Bar->ControlCount(); ++I)
              if (auto* Arrows = dynamic_cast<TUpDown*>(Bar->Controls(I)))
                ClickAt(Arrows, Arrows->Width() / 2, 3);
          }};
}

TTrial ProgressPanel(TWinControl* Holder, TLog& Log) {
  auto* Panel = new TProgressPanel(Holder);
  Panel->SetParent(Holder);
  Panel->SetBounds(10, 10, 300, 120);
  Panel->AddBar("Reading");
  Panel->OnClick = [&Log](TObject*) { Log.push_back("click"); };
  return {Panel, [Panel] {
            // The click has to land on the panel's bare surface, as the panel's own OnClick is
            // what is noted.
            ClickAt(Panel, 150, 100);  // below the one row
            SendWheel(Panel, 150, 100, -120);
          }};
}

TTrial StringGrid(TWinControl* Holder, TLog& Log) {
  auto* Grid = new TMyStringGrid(Holder);
  Grid->SetParent(Holder);
  Grid->SetBounds(10, 10, 300, 120);
  Grid->SetColCount(4);
  Grid->SetRowCount(12);
  Grid->OnSelectCell = [&Log](TObject*, int ACol, int ARow, bool&) {
    Log.push_back("select " + std::to_string(ACol) + "," + std::to_string(ARow));
  };
  Grid->OnTopLeftChanged = [&Log](TObject*) { Log.push_back("scrolled"); };
  return {Grid, [Grid] {
            // Asked for when the trial runs, after the form is shown. Four pixels in from the
            // corner keeps the click off the cell's border, and the entry names the column first,
            // then the row.
            const TRect Cell = Grid->CellRect(2, 2);
            ClickAt(Grid, Cell.Left + 4, Cell.Top + 4);
            SendWheel(Grid, Cell.Left + 4, Cell.Top + 4, -120);
          }};
}

struct TControlCase {
  const char* Name;
  TMakeTrial Make;
  // Compared with whole entries, so "select 2,2" is not met by a click that selects another cell.
  const char* Shows;  // an entry of the log that the trial makes on the enabled control
};

// Each row runs three times, once for each TWhatIsDisabled: nine rows make 27 tests. A new control
// needs a maker and a row here.
const TControlCase Controls[] = {
    {"TexturedPanel", TexturedPanel, "click"},
    {"HyperLabel", HyperLabel, "open https://example.org/"},
    {"DirectoryTreeView", DirectoryTree, "opened"},
    {"NewScrollBar", ScrollBar, "scroll"},
    {"CheckBoxEx", CheckBox, "click"},
    {"HistoryComboBox", HistoryCombo, "drop"},
    {"FontControl", FontBar, "change"},
    {"ProgressPanel", ProgressPanel, "click"},
    {"MyStringGrid", StringGrid, "select 2,2"},
};

// GoogleTest finds this by the argument's type and prints the name in its messages instead of the
// bytes of the struct.
void PrintTo(const TControlCase& Case, std::ostream* Out) { *Out << Case.Name; }

// The values index the array in TrialName, so both must keep the same order.
enum TWhatIsDisabled { wdNothing, wdTheControl, wdItsHolder };

class DisabledControl : public testing::TestWithParam<std::tuple<TControlCase, TWhatIsDisabled>> {
 protected:
  DisabledControl() {
    // Must come before a maker runs, as the directory tree looks for its first folder here.
    std::filesystem::create_directories(Home.Path() + "/Documents");
    Form.SetBounds(100, 100, 440, 340);
    Holder->SetParent(&Form);
    Holder->SetBounds(0, 0, 420, 300);
    // The handler is shared beyond this fixture, so the one before it is kept and the destructor
    // puts it back, also after a failed test.
    FPrevious = SetShellOpenHandler([this](const AnsiString&, const AnsiString& File) {
      Log.push_back("open " + File);
      return true;
    });
  }
  ~DisabledControl() override { SetShellOpenHandler(FPrevious); }

  // Declared before the form, so the temporary home is there before any control is made and goes
  // only after the form has taken its controls down.
  test_support::TTemporaryHome Home{"gleaner-disabled"};
  TForm Form{nullptr};
  // The form owns the holder and deletes it; SetParent only places it.
  TPanel* Holder = new TPanel(&Form);
  TLog Log;

 private:
  TShellOpenHandler FPrevious;
};

TEST_P(DisabledControl, TakesNoMouseInput) {
  const auto& [Case, Disabled] = GetParam();
  const TTrial Trial = Case.Make(Holder, Log);
  NoteMouse(Trial.Control, Log);
  Form.Show();
  ProcessEvents();
  // Disabled only once shown, so the change has to reach windows that already exist.
  if (Disabled == wdTheControl) Trial.Control->SetEnabled(false);
  if (Disabled == wdItsHolder) Holder->SetEnabled(false);
  ProcessEvents();
  Trial.Use();
  if (Disabled == wdNothing) {
    // Only the presence of the entry counts, since the mouse notes and other events may stand
    // around it.
    EXPECT_NE(std::find(Log.begin(), Log.end(), Case.Shows), Log.end())
        << testing::PrintToString(Log);
    return;
  }
  // The check box with label disables its box and label but keeps its own window enabled for
  // the platform: that window hears the mouse as an enabled one does, and nothing follows.
  if (Trial.Control->IsEnabled())
    std::erase_if(Log, [](const std::string& Entry) {
      // Only the bare mouse notes are dropped; a "click" or any other entry still fails the test.
      return Entry == "down" || Entry == "up" || Entry == "wheel";
    });
  // The log is not cleared before Use, so an event raised while the control was built, shown or
  // disabled fails here too.
  EXPECT_TRUE(Log.empty()) << testing::PrintToString(Log);
}

// Gives names such as CheckBoxExInADisabledHolder. GoogleTest wants them unique and of letters,
// digits and underscores, which binds the Name column of the table as well.
std::string TrialName(const testing::TestParamInfo<DisabledControl::ParamType>& Info) {
  static const char* const Ways[] = {"Enabled", "Disabled", "InADisabledHolder"};
  return std::string(std::get<0>(Info.param).Name) + Ways[std::get<1>(Info.param)];
}

INSTANTIATE_TEST_SUITE_P(EveryControl, DisabledControl,
                         testing::Combine(testing::ValuesIn(Controls),
                                          testing::Values(wdNothing, wdTheControl, wdItsHolder)),
                         TrialName);

}  // namespace
