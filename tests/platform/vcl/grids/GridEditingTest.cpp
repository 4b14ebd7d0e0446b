// In-place editing: opening the editor, typing, committing through OnSetEditText, Esc, the
// keys the editor passes to the grid, goAlwaysShowEditor, and the form's keys.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GridFixture.h"

namespace {

using platform_detail::TMouseAction;

// A shown grid with goEditing and goTabs, the current cell (2, 3) holding "old", and every
// hand-back noted.
class GridEditing : public GridTest {
 protected:
  // The text of a cell shows its position: column 4, row 4 holds "c44". The handler notes each
  // commit as "column,row=text", and the selection is made once the form is shown.
  void SetUp() override {
    GridTest::SetUp();
    Grid->SetOptions(Grid->Options() << goEditing << goTabs);
    for (int C = 1; C < 10; ++C)
      for (int R = 1; R < 10; ++R) Grid->SetCells(C, R, "c" + std::to_string(C * 10 + R));
    Grid->SetCells(2, 3, "old");
    Grid->OnSetEditText = [this](TObject* Sender, int ACol, int ARow, const AnsiString& Value) {
      EXPECT_EQ(Sender, Grid);
      // A handler may rely on the cell already holding the new value when it is called.
      EXPECT_EQ(Grid->Cells(ACol, ARow), Value) << "the string grid stores it first";
      Handed.push_back(std::to_string(ACol) + "," + std::to_string(ARow) + "=" + Value);
    };
    Show();
    Grid->SetSelection({2, 3, 2, 3});
  }

  TInplaceEdit* Editor() const { return Grid->InplaceEditor(); }
  // The placeholder makes a missing editor fail a comparison with a readable message instead of a
  // null access.
  AnsiString EditorText() const { return Editor() ? Editor()->Text() : AnsiString("<none>"); }
  // The grid's mode and the visible control are checked together, so a mode that is set without an
  // editor on screen does not count as editing.
  bool Editing() const { return Grid->EditorMode() && Editor() && Editor()->Visible(); }

  std::vector<std::string> Handed;
};

TEST_F(GridEditing, EnterOpensTheEditorOverTheCellAndEnterCommits) {
  Key(VK_RETURN);
  ASSERT_TRUE(Editing());
  EXPECT_EQ(EditorText(), "old");
  EXPECT_TRUE(Editor()->Focused());
  EXPECT_EQ(Editor()->BoundsRect(), Grid->CellRect(2, 3));
  // Three is the length of "old", so the whole text is selected.
  EXPECT_EQ(Editor()->SelLength(), 3) << "the text is selected, so typing replaces it";
  Type("new");
  EXPECT_EQ(EditorText(), "new");
  EXPECT_EQ(Grid->Cells(2, 3), "old") << "nothing is handed back before the commit";
  Key(VK_RETURN);
  EXPECT_FALSE(Grid->EditorMode());
  EXPECT_FALSE(Editor()->Visible());
  EXPECT_TRUE(Grid->Focused());
  EXPECT_EQ(Grid->Cells(2, 3), "new");
  EXPECT_EQ(Handed, (std::vector<std::string>{"2,3=new"}));
  EXPECT_EQ(Current(), (TGridCoord{2, 3}));
}

TEST_F(GridEditing, EscGivesTheTextBackAndHandsNothingBack) {
  Key(VK_F2);
  ASSERT_TRUE(Editing());
  // Without a selection, typing adds to the text: "old" and "er" make "older".
  EXPECT_EQ(Editor()->SelLength(), 0) << "F2 puts the caret at the end";
  Type("er");
  EXPECT_EQ(EditorText(), "older");
  Key(VK_ESCAPE);
  EXPECT_FALSE(Grid->EditorMode());
  EXPECT_EQ(Grid->Cells(2, 3), "old");
  EXPECT_TRUE(Handed.empty());
  EXPECT_TRUE(Grid->Focused());
  // The second edit must show the cell's text again, not the "older" that was dropped.
  Key(VK_RETURN);
  EXPECT_EQ(EditorText(), "old") << "a new edit starts from the cell";
}

TEST_F(GridEditing, AnEditThatChangesNothingHandsNothingBack) {
  Key(VK_RETURN);
  Key(VK_RETURN);
  // The first edit is left by Enter and this one by an arrow key; neither may report a commit when
  // the text is the same.
  Key(VK_F2);
  Key(VK_DOWN);
  EXPECT_TRUE(Handed.empty());
  EXPECT_EQ(Current(), (TGridCoord{2, 4}));
}

TEST_F(GridEditing, TypingOnTheGridStartsAnEditWithTheCharacter) {
  // The first character opens the editor and replaces "old". The other two then go to the editor,
  // which has to add them and not start over.
  Type("xyz");
  ASSERT_TRUE(Editing());
  EXPECT_EQ(EditorText(), "xyz");
  Key(VK_DOWN);
  EXPECT_FALSE(Grid->EditorMode());
  EXPECT_EQ(Current(), (TGridCoord{2, 4}));
  EXPECT_EQ(Handed, (std::vector<std::string>{"2,3=xyz"}));
}

TEST_F(GridEditing, LeavingTheCellCommitsTheEdit) {
  struct Case {
    const char* Name;
    // Takes the fixture as an argument because the table's lambdas capture nothing, yet some need
    // the grid's mouse helpers or the other control.
    std::function<void(GridEditing&)> Leave;
    TGridCoord To;
    bool GridFocused;
  };
  const Case Cases[] = {
      {"up", [](GridEditing&) { Key(VK_UP); }, {2, 2}, true},
      {"page down", [](GridEditing&) { Key(VK_NEXT); }, {2, 9}, true},
      {"tab", [](GridEditing&) { Key(VK_TAB); }, {3, 3}, true},
      {"shift+tab", [](GridEditing&) { Key(VK_TAB, {ssShift}); }, {1, 3}, true},
      {"ctrl+home", [](GridEditing&) { Key(VK_HOME, {ssCtrl}); }, {1, 1}, true},
      {"a click elsewhere", [](GridEditing& T) { T.Click(T.Middle(4, 5)); }, {4, 5}, true},
      {"the focus going to another control",
       [](GridEditing& T) { T.Next->SetFocus(); },
       {2, 3},
       false},
  };
  // The rows share one grid, so each starts by restoring the focus, the current cell and its text;
  // the last way of leaving moves the focus off the grid.
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    Handed.clear();
    Grid->SetFocus();
    Grid->SetSelection({2, 3, 2, 3});
    Grid->SetCells(2, 3, "old");
    // Cleared again so that only the edit below counts, whatever the steps that restore the grid
    // hand back.
    Handed.clear();
    Key(VK_RETURN);
    Type("edit");
    C.Leave(*this);
    EXPECT_EQ(Handed, (std::vector<std::string>{"2,3=edit"}));
    EXPECT_EQ(Grid->Cells(2, 3), "edit");
    EXPECT_FALSE(Grid->EditorMode());
    EXPECT_EQ(Current(), C.To);
    EXPECT_EQ(Grid->Focused(), C.GridFocused);
  }
}

TEST_F(GridEditing, TheSideArrowsMoveTheCaretUntilTheEndsOfTheText) {
  // The caret starts at 3, after "old". Left takes it to 2 and Right back to 3, so the next Right
  // has nowhere to go in the text and moves the grid to column 3.
  Key(VK_F2);  // the caret at the end
  Key(VK_LEFT);
  EXPECT_TRUE(Grid->EditorMode()) << "the caret moved";
  Key(VK_RIGHT);
  EXPECT_TRUE(Grid->EditorMode());
  Key(VK_RIGHT);
  EXPECT_FALSE(Grid->EditorMode()) << "at the end, Right goes to the grid";
  EXPECT_EQ(Current(), (TGridCoord{3, 3}));
  Key(VK_RETURN);  // all selected
  Key(VK_LEFT);
  EXPECT_TRUE(Grid->EditorMode()) << "with a selection, Left is the editor's";
  // Home drops the selection and puts the caret at 0; from there Left leaves the cell.
  Key(VK_HOME);
  Key(VK_LEFT);
  EXPECT_FALSE(Grid->EditorMode());
  EXPECT_EQ(Current(), (TGridCoord{2, 3}));
  EXPECT_TRUE(Handed.empty());
}

TEST_F(GridEditing, TheEditorShowsOnGetEditTextAndTheOwnerMayRewriteTheCell) {
  // Changes only what the editor shows. The cell itself still holds "old" while the edit is open.
  Grid->OnGetEditText = [](TObject*, int ACol, int ARow, AnsiString& Value) {
    Value = "=" + std::to_string(ACol) + "*" + std::to_string(ARow) + " (" + Value + ")";
  };
  // Replaces the fixture's handler. The grid stores "x" first and then calls this, so the owner's
  // "[x]" is what remains.
  Grid->OnSetEditText = [this](TObject*, int ACol, int ARow, const AnsiString& Value) {
    Grid->SetCells(ACol, ARow, "[" + Value + "]");
  };
  Key(VK_RETURN);
  EXPECT_EQ(EditorText(), "=2*3 (old)");
  // Enter selected the whole text, so this one character replaces the formula.
  Type("x");
  Key(VK_RETURN);
  EXPECT_EQ(Grid->Cells(2, 3), "[x]");
}

TEST_F(GridEditing, ARefusedMoveCommitsButKeepsTheEditorOnTheCell) {
  // Refuses row 4 in any column, so Down from row 3 fails and Up does not.
  Grid->OnSelectCell = [](TObject*, int, int ARow, bool& CanSelect) { CanSelect = ARow != 4; };
  Key(VK_RETURN);
  Type("kept");
  Key(VK_DOWN);
  // The commit comes before the move is tried, so the text is handed back even though the current
  // cell stays.
  EXPECT_EQ(Handed, (std::vector<std::string>{"2,3=kept"}));
  EXPECT_TRUE(Editing());
  EXPECT_EQ(Current(), (TGridCoord{2, 3}));
  Key(VK_UP);
  EXPECT_EQ(Current(), (TGridCoord{2, 2}));
  EXPECT_EQ(Handed.size(), 1u) << "the edit was already handed back";
}

TEST_F(GridEditing, ClickingTheCurrentCellOrDoubleClickingOpensTheEditor) {
  Click(Middle(4, 4));
  EXPECT_FALSE(Grid->EditorMode()) << "the first click selects";
  Click(Middle(4, 4));
  ASSERT_TRUE(Editing()) << "a click on the current cell edits it";
  EXPECT_EQ(EditorText(), "c44");
  Key(VK_ESCAPE);
  // A double click arrives as a full click followed by the second press, so the cell is already
  // current when that press comes.
  Mouse(TMouseAction::Press, Middle(5, 5));
  Mouse(TMouseAction::Release, Middle(5, 5));
  Mouse(TMouseAction::DoubleClick, Middle(5, 5));
  Mouse(TMouseAction::Release, Middle(5, 5));
  ASSERT_TRUE(Editing());
  EXPECT_EQ(EditorText(), "c55");
  EXPECT_EQ(Current(), (TGridCoord{5, 5}));
}

TEST_F(GridEditing, TheGridsKeyEventsHearTheEditorsKeys) {
  std::vector<unsigned short> Downs;
  // Key downs and characters are separate events: 'A' and 'B' are noted here although the handler
  // below drops their characters.
  Grid->OnKeyDown = [&](TObject* Sender, unsigned short& K, TShiftState) {
    EXPECT_EQ(Sender, Grid);
    Downs.push_back(K);
  };
  // Digits only.
  Grid->OnKeyPress = [](TObject*, char& K) {
    // Setting the key to 0 swallows the character, so "a1b2" leaves "12" in the editor.
    if (K < '0' || K > '9') K = 0;
  };
  Key(VK_RETURN);
  Type("a1b2");
  EXPECT_EQ(EditorText(), "12");
  EXPECT_EQ(Downs, (std::vector<unsigned short>{VK_RETURN, 'A', '1', 'B', '2'}));
}

TEST_F(GridEditing, EditorModeOpensAndCommitsFromTheProgram) {
  Grid->SetEditorMode(true);
  ASSERT_TRUE(Editing());
  // Text set by the program counts as an edit and is handed back like typed text.
  Editor()->SetText("typed");
  Grid->SetEditorMode(false);
  EXPECT_FALSE(Grid->EditorMode());
  EXPECT_EQ(Handed, (std::vector<std::string>{"2,3=typed"}));
  // Taking goEditing away commits and closes.
  Grid->SetEditorMode(true);
  Editor()->SetText("again");
  Grid->SetOptions(Grid->Options() >> goEditing);
  EXPECT_FALSE(Grid->EditorMode());
  EXPECT_EQ(Grid->Cells(2, 3), "again");
  // Asking for the editor is then ignored without an error, and the mode stays off.
  Grid->SetEditorMode(true);
  EXPECT_FALSE(Grid->EditorMode()) << "not without goEditing";
}

TEST_F(GridEditing, ScrollingTheCellAwayCommitsAndClosesTheEditor) {
  Key(VK_RETURN);
  Type("gone");
  // With row 5 on top, row 3 is out of view and the editor has no cell to lie over.
  Grid->SetTopRow(5);
  EXPECT_FALSE(Grid->EditorMode());
  EXPECT_EQ(Grid->Cells(2, 3), "gone");
  EXPECT_TRUE(Grid->Focused());
}

TEST_F(GridEditing, WithAlwaysShowEditorTheEditorFollowsTheCurrentCell) {
  // The option opens the editor at once, without a key or a click.
  Grid->SetOptions(Grid->Options() << goAlwaysShowEditor);
  ASSERT_TRUE(Editing());
  EXPECT_TRUE(Editor()->Focused());
  EXPECT_EQ(EditorText(), "old");
  Key(VK_DOWN);
  ASSERT_TRUE(Editing());
  EXPECT_EQ(Current(), (TGridCoord{2, 4}));
  EXPECT_EQ(EditorText(), "c24");
  EXPECT_EQ(Editor()->BoundsRect(), Grid->CellRect(2, 4));
  Type("new");
  Key(VK_ESCAPE);
  EXPECT_TRUE(Editing()) << "Esc gives the text back and stays";
  EXPECT_EQ(EditorText(), "c24");
  // After Esc this replaces "c24" as a whole, since the cell ends up as "typed" and nothing else.
  Type("typed");
  Key(VK_RETURN);
  EXPECT_TRUE(Editing()) << "Enter commits and stays";
  EXPECT_EQ(Grid->Cells(2, 4), "typed");
  Key(VK_TAB);
  EXPECT_EQ(Current(), (TGridCoord{3, 4}));
  EXPECT_EQ(EditorText(), "c34");
  EXPECT_TRUE(Editor()->Focused());
  // One entry only: leaving "old" changed nothing, and the "new" dropped by Esc was not handed
  // back.
  EXPECT_EQ(Handed, (std::vector<std::string>{"2,4=typed"}));
}

TEST(GridEditorLifetime, AGridGoesWithItsEditorOpenAndHandsNothingBack) {
  for (const bool Always : {false, true}) {
    SCOPED_TRACE(Always ? "always shown" : "opened");
    int Handed = 0;
    auto* Form = new TForm(nullptr);
    Form->SetBounds(100, 100, 300, 200);
    auto* Grid = new TStringGrid(Form);
    Grid->SetParent(Form);
    Grid->SetOptions(Grid->Options() << goEditing);
    if (Always) Grid->SetOptions(Grid->Options() << goAlwaysShowEditor);
    Grid->OnSetEditText = [&](TObject*, int, int, const AnsiString&) { ++Handed; };
    Form->Show();
    // Lets the form finish showing before the grid asks for the focus.
    platform_detail::ProcessEvents();
    Grid->SetFocus();
    Grid->SetEditorMode(true);
    ASSERT_TRUE(Grid->InplaceEditor() && Grid->InplaceEditor()->Focused());
    GridTest::Type("unsaved");
    // The form owns the grid, so the grid is destroyed with its editor open and focused. Closing
    // must not commit, because the handler would then run during destruction.
    delete Form;
    // Events still queued for the deleted controls are processed here and must not reach them.
    platform_detail::ProcessEvents();
    EXPECT_EQ(Handed, 0);
  }
}

TEST_F(GridEditing, RowSelectTakesNoEdit) {
  // goEditing is still set, so it is the row selection that rules out both ways of starting an
  // edit.
  Grid->SetOptions(Grid->Options() << goRowSelect);
  Key(VK_RETURN);
  Type("x");
  EXPECT_FALSE(Grid->EditorMode());
  EXPECT_EQ(Grid->Cells(2, 3), "old");
}

// Enter and Esc belong to the form's default and cancel buttons unless an edit takes them.
TEST_F(GridEditing, EnterAndEscReachTheFormsButtonsWhenTheGridDoesNotUseThem) {
  int Defaults = 0;
  int Cancels = 0;
  Next->SetDefault(true);
  Next->OnClick = [&](TObject*) { ++Defaults; };
  auto* Cancel = new TButton(&Form);
  Cancel->SetParent(&Form);
  Cancel->SetBounds(100, 250, 75, 25);
  Cancel->SetCancel(true);
  Cancel->OnClick = [&](TObject*) { ++Cancels; };
  Grid->SetFocus();

  Key(VK_ESCAPE);
  EXPECT_EQ(Cancels, 1) << "no edit to cancel";
  Key(VK_RETURN);
  EXPECT_TRUE(Grid->EditorMode());
  // This Esc ends the open edit and stops there. The two Enters that follow open an edit and
  // commit it, so neither button is clicked.
  Key(VK_ESCAPE);
  Key(VK_RETURN);
  Key(VK_RETURN);
  EXPECT_EQ(Cancels, 1);
  EXPECT_EQ(Defaults, 0) << "the grid edits with Enter";

  // Without editing the grid has no use for Enter, and the same key now clicks the default button.
  Grid->SetOptions(Grid->Options() >> goEditing);
  Key(VK_RETURN);
  EXPECT_EQ(Defaults, 1);
  Type("a");
  EXPECT_FALSE(Grid->EditorMode());
}

}  // namespace
