// The stored form of the history: SaveState and LoadState against a settings store in a
// temporary folder, looked at from outside through TRegistry.

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "controls/HistoryComboBox.h"
#include "platform/registry/Registry.h"
#include "platform/rtl/SysUtils.h"
#include "tests/platform/registry/RegistryTestSupport.h"
#include "tests/support/TestEnvironment.h"

namespace {

using TTexts = std::vector<AnsiString>;

// SectionKey is the path where TRegistry finds what a TRegIniFile opened on IniKey stores under
// Section: "Software\\Maker\\Program\\Find". It is built from the two constants above it, so they
// have to stay defined first.
const AnsiString IniKey = "Software\\Maker\\Program";
const AnsiString Section = "Find";
const AnsiString SectionKey = IniKey + "\\" + Section;

constexpr HKEY Cu = HKEY_CURRENT_USER;
constexpr HKEY Lm = HKEY_LOCAL_MACHINE;

// A value of the section key under a root. A Value that begins with '#' stands for an integer
// value (REG_DWORD) of the number after it; any other for a text value.
struct TStored {
  HKEY Root;
  AnsiString Name;
  // "#7" is written as the integer 7 and Stored shows that integer as "#7" again. A text that
  // itself begins with '#' cannot be given here, because Store passes the rest of it to StrToInt.
  AnsiString Value;
};
using TStoredValues = std::vector<TStored>;

// Name + " " + First to Name + " " + Last, each holding Prefix and its number.
TStoredValues Numbered(HKEY Root, const AnsiString& Name, int First, int Last,
                       const AnsiString& Prefix) {
  // Both ends are included, so Numbered(Cu, "Entry", 1, 3, "old ") gives "Entry 1" = "old 1" to
  // "Entry 3" = "old 3". With First greater than Last the result is empty.
  TStoredValues Result;
  for (int K = First; K <= Last; ++K)
    Result.push_back({Root, Name + " " + IntToStr(K), Prefix + IntToStr(K)});
  return Result;
}

// The parts keep their order and nothing is merged. A braced list can stand for a part, which is
// how the cases add single values such as the index to a numbered run.
TStoredValues Join(std::initializer_list<TStoredValues> Parts) {
  TStoredValues Result;
  for (const TStoredValues& Part : Parts) Result.insert(Result.end(), Part.begin(), Part.end());
  return Result;
}

// "entry 1" to "entry " + Count, a list as the control holds it: "entry 1" is the newest.
TTexts Entries(int Count) {
  // The texts match those of Numbered with the prefix "entry ", so Entries(5) is the list that
  // belongs to the stored values Numbered(Cu, "Entry", 1, 5, "entry ").
  TTexts Result;
  for (int I = 0; I < Count; ++I) Result.push_back("entry " + IntToStr(I + 1));
  return Result;
}

// Count must not be greater than the size of Texts, as the end of the range is computed without a
// check.
TTexts FirstOf(const TTexts& Texts, size_t Count) { return {Texts.begin(), Texts.begin() + Count}; }

// Every root but Cu is shown as HKLM, which is enough for the two roots that Store and Stored go
// through. A third root in a table would be shown under the wrong name.
AnsiString RootName(HKEY Root) { return Root == Cu ? "HKCU" : "HKLM"; }

// Root, name and value become one string, such as "HKCU: Entry 1=a", so that whole sections can be
// sorted, compared and printed as lists of texts. An integer 7 arrives here as "#7" and so differs
// from the text "7".
AnsiString ShownValue(const TStored& S) { return RootName(S.Root) + ": " + S.Name + "=" + S.Value; }

TTexts EntriesOf(const THistoryComboBox& Combo) {
  TTexts Result;
  for (int I = 0; I < Combo.Items()->Count(); ++I) Result.push_back(Combo.Items()->Strings(I));
  return Result;
}

// GoogleTest makes a new fixture object for each test, so each test starts with its own store
// folder. The cases of one table share that folder, and Store clears the section between them.
class HistoryComboBoxState : public ::testing::Test {
 protected:
  void SetUp() override { SetRegistryStoreFolder(FFolder.Path()); }
  // TearDown runs before the fixture's members are destroyed, so the store's folder setting is
  // changed while FFolder still exists.
  void TearDown() override { SetRegistryStoreFolder(""); }

  // Empties the section key under both roots and stores Values in it.
  static void Store(const TStoredValues& Values) {
    // Both roots are cleared even if Values names only one. Otherwise what an earlier case of the
    // same table left under the other root would turn up in Stored. On a first call there is no
    // key to delete, so the result of DeleteKey is not looked at.
    for (HKEY Root : {Cu, Lm}) {
      TRegistry Reg;
      Reg.SetRootKey(Root);
      Reg.DeleteKey(SectionKey);
    }
    for (const TStored& S : Values) {
      TRegistry Reg;
      Reg.SetRootKey(S.Root);
      // A failed ASSERT_TRUE returns from Store only, not from the test that called it, which
      // would go on with part of its values stored. The macro also needs the function to return
      // void.
      ASSERT_TRUE(Reg.OpenKey(SectionKey, true));
      // The test for empty comes first because an empty text is a value the tables do store, and
      // it has no first character to look at. For "#12" the part after the mark, "12", goes to
      // StrToInt and 12 is written as an integer.
      if (!S.Value.empty() && S.Value[0] == '#')
        Reg.WriteInteger(S.Name, StrToInt(S.Value.substr(1)));
      else
        Reg.WriteString(S.Name, S.Value);
    }
  }

  // The values of the section key under both roots, shown as ShownValue does, in order.
  static TTexts Stored() {
    TTexts Result;
    for (HKEY Root : {Cu, Lm}) {
      TRegistry Reg;
      Reg.SetRootKey(Root);
      // The key is opened without creating it, so looking at the store does not change it. A
      // missing key adds nothing to the result, which means that an expected list of {} fits both
      // a missing key and an empty one.
      if (!Reg.OpenKey(SectionKey, false)) continue;
      TStringList Names;
      Reg.GetValueNames(&Names);
      for (int I = 0; I < Names.Count(); ++I) {
        const AnsiString Name = Names.Strings(I);
        // The type is asked for before the value is read, since integers and texts need different
        // calls. The '#' put before an integer is the notation of TStored, so the result can be
        // compared with what a case states.
        const AnsiString Value = Reg.GetDataType(Name) == rdInteger
                                     ? "#" + IntToStr(Reg.ReadInteger(Name))
                                     : Reg.ReadString(Name);
        Result.push_back(ShownValue({Root, Name, Value}));
      }
    }
    // Sorting makes the result independent of the order in which the store lists its names. The
    // order is that of the texts, not of the numbers: "HKCU: Entry 10=j" comes before "HKCU: Entry
    // 2=b".
    std::sort(Result.begin(), Result.end());
    return Result;
  }

  // The expected side of a comparison with Stored: the same notation and the same sorting, so a
  // case may list its values in whatever order reads best. Names are compared with their case, so
  // an old "entry 1" that should now be "Entry 1" is noticed.
  static TTexts Shown(const TStoredValues& Values) {
    TTexts Result;
    for (const TStored& S : Values) Result.push_back(ShownValue(S));
    std::sort(Result.begin(), Result.end());
    return Result;
  }

  test_support::TTemporaryFolder FFolder{"history-store"};
};

TEST_F(HistoryComboBoxState, SaveStateReplacesTheStoredHistoryAndLoadStateGivesItBack) {
  // A case names only the fields that differ from the defaults. Designated initialisers have to
  // follow the order of declaration, so moving a field here means moving it in the cases too.
  struct TCase {
    const char* What;
    TStoredValues Before = {};
    TTexts List = {};  // newest first
    int Selected = -1;
    int HistorySize = 10;
    bool Index = false;  // the flag of both SaveState and LoadState
    HKEY IniRoot = Cu;
    AnsiString Name = "Entry";
    TStoredValues After = {};
    TTexts Loaded = {};
    // What LoadState returns: the stored index itself, even if no loaded entry has that place. It
    // is -1 when the index flag is off, whatever index is stored.
    int Returned = -1;
  };
  const TTexts Twelve = Entries(12);
  // Together the cases fix which names SaveState sweeps: the base name in any case, one space,
  // then a number without sign, leading zero or further characters. So "Entry 0" and "Entry
  // 2147483648" go, while "Entry 01", "Entry +1" and "Entry 1 " stay. "Entry Index" is rewritten
  // only with the index flag and is left as it was without it.
  const TCase Cases[] = {
      {.What = "twelve entries with HistorySize 10 store the ten newest",
       .List = Twelve,
       .Selected = 2,
       .Index = true,
       .After = Join({Numbered(Cu, "Entry", 1, 10, "entry "), {{Cu, "Entry Index", "2"}}}),
       .Loaded = FirstOf(Twelve, 10),
       .Returned = 2},
      {.What = "fewer entries than were stored before",
       .Before = Numbered(Cu, "Entry", 1, 10, "old "),
       .List = {"a", "b", "c"},
       .Selected = 0,
       .Index = true,
       .After = {{Cu, "Entry 1", "a"},
                 {Cu, "Entry 2", "b"},
                 {Cu, "Entry 3", "c"},
                 {Cu, "Entry Index", "0"}},
       .Loaded = {"a", "b", "c"},
       .Returned = 0},
      {.What = "gaps in the stored numbers: every old entry goes",
       .Before = {{Cu, "Entry 1", "old"},
                  {Cu, "Entry 2", "old"},
                  {Cu, "Entry 4", "old"},
                  {Cu, "Entry 7", "old"},
                  {Cu, "Entry 12", "old"}},
       .List = {"a", "b"},
       .After = {{Cu, "Entry 1", "a"}, {Cu, "Entry 2", "b"}},
       .Loaded = {"a", "b"}},
      {.What = "stored numbers beyond HistorySize go too",
       .Before = Numbered(Cu, "Entry", 1, 15, "old "),
       .List = Entries(7),
       .HistorySize = 5,
       .After = Numbered(Cu, "Entry", 1, 5, "entry "),
       .Loaded = Entries(5)},
      {.What = "a number too long for any counter is an entry all the same",
       .Before = {{Cu, "Entry 99999999999999999999999", "old"}, {Cu, "Entry 2147483648", "old"}},
       .List = {"a"},
       .After = {{Cu, "Entry 1", "a"}},
       .Loaded = {"a"}},
      {.What = "the base name in another case is the same name",
       .Before = {{Cu, "entry 1", "old"}, {Cu, "ENTRY 3", "old"}},
       .List = {"a"},
       .After = {{Cu, "Entry 1", "a"}},
       .Loaded = {"a"}},
      {.What = "names that only look like entries stay",
       .Before = {{Cu, "Entry 01", "x"},
                  {Cu, "Entry 1x", "x"},
                  {Cu, "Entry  1", "x"},
                  {Cu, "Entry1", "x"},
                  {Cu, "Entry 1 ", "x"},
                  {Cu, "Entry -1", "x"},
                  {Cu, "Entry +1", "x"},
                  {Cu, "Entry", "x"},
                  {Cu, "Entry ", "x"},
                  {Cu, "Entries 1", "x"},
                  {Cu, "EntryName 1", "x"},
                  {Cu, "Entry Index", "4"},
                  {Cu, "Entry 0", "stale"},
                  {Cu, "Entry 2", "stale"}},
       .List = {"a"},
       .After = {{Cu, "Entry 01", "x"},
                 {Cu, "Entry 1x", "x"},
                 {Cu, "Entry  1", "x"},
                 {Cu, "Entry1", "x"},
                 {Cu, "Entry 1 ", "x"},
                 {Cu, "Entry -1", "x"},
                 {Cu, "Entry +1", "x"},
                 {Cu, "Entry", "x"},
                 {Cu, "Entry ", "x"},
                 {Cu, "Entries 1", "x"},
                 {Cu, "EntryName 1", "x"},
                 {Cu, "Entry Index", "4"},
                 {Cu, "Entry 1", "a"}},
       .Loaded = {"a"}},
      {.What = "another history in the same section is left alone",
       .Before = Join({Numbered(Cu, "Other", 1, 3, "other "),
                       {{Cu, "Other Index", "2"}, {Cu, "Entry 1", "old"}}}),
       .List = {"a"},
       .Selected = 0,
       .Index = true,
       .After = Join({Numbered(Cu, "Other", 1, 3, "other "),
                      {{Cu, "Other Index", "2"}, {Cu, "Entry 1", "a"}, {Cu, "Entry Index", "0"}}}),
       .Loaded = {"a"},
       .Returned = 0},
      {.What = "an empty base name: the names begin with the space",
       .Before = {{Cu, " 1", "old"},
                  {Cu, " 2", "old"},
                  {Cu, " 9", "old"},
                  {Cu, " Index", "5"},
                  {Cu, "  1", "x"},
                  {Cu, "1", "x"},
                  {Cu, "Entry 1", "theirs"}},
       .List = {"a", "b"},
       .Selected = 1,
       .Index = true,
       .Name = "",
       .After = {{Cu, " 1", "a"},
                 {Cu, " 2", "b"},
                 {Cu, " Index", "1"},
                 {Cu, "  1", "x"},
                 {Cu, "1", "x"},
                 {Cu, "Entry 1", "theirs"}},
       .Loaded = {"a", "b"},
       .Returned = 1},
      {.What = "nothing selected stores the index -1",
       .List = {"a", "b"},
       .Index = true,
       .After = {{Cu, "Entry 1", "a"}, {Cu, "Entry 2", "b"}, {Cu, "Entry Index", "-1"}},
       .Loaded = {"a", "b"},
       .Returned = -1},
      {.What = "without the index flag a stored index stays",
       .Before = {{Cu, "Entry Index", "1"}},
       .List = {"a", "b", "c"},
       .Selected = 2,
       .After = {{Cu, "Entry 1", "a"},
                 {Cu, "Entry 2", "b"},
                 {Cu, "Entry 3", "c"},
                 {Cu, "Entry Index", "1"}},
       .Loaded = {"a", "b", "c"}},
      {.What = "HistorySize 0 stores no entry and loads none",
       .Before = Numbered(Cu, "Entry", 1, 3, "old "),
       .List = {"a", "b"},
       .Selected = 1,
       .HistorySize = 0,
       .Index = true,
       .After = {{Cu, "Entry Index", "1"}},
       .Loaded = {},
       .Returned = 1},
      {.What = "a negative HistorySize is as 0",
       .Before = Numbered(Cu, "Entry", 1, 3, "old "),
       .List = {"a", "b"},
       .HistorySize = -4,
       .After = {},
       .Loaded = {}},
      {.What = "an ini on another root sweeps its own root and no other",
       .Before =
           Join({Numbered(Cu, "Entry", 1, 4, "theirs "), Numbered(Lm, "Entry", 1, 4, "old ")}),
       .List = {"a", "b"},
       .Selected = 0,
       .Index = true,
       .IniRoot = Lm,
       .After = Join({Numbered(Cu, "Entry", 1, 4, "theirs "),
                      {{Lm, "Entry 1", "a"}, {Lm, "Entry 2", "b"}, {Lm, "Entry Index", "0"}}}),
       .Loaded = {"a", "b"},
       .Returned = 0},
      // Last: left behind, it would make LoadState raise and end the table.
      {.What = "a stale entry stored as a number goes too",
       .Before = {{Cu, "Entry 1", "old"}, {Cu, "Entry 3", "#7"}},
       .List = {"a"},
       .After = {{Cu, "Entry 1", "a"}},
       .Loaded = {"a"}},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.What);
    Store(C.Before);
    {
      // The block ends the life of the saving control and its ini before the store is examined, so
      // Stored sees what has outlasted them.
      THistoryComboBox Combo(nullptr);
      // Items are added at the end, which keeps the order of C.List, newest first. AddToHistory
      // would put each text in front of the one before it.
      for (const AnsiString& Entry : C.List) Combo.Items()->Add(Entry);
      Combo.SetItemIndex(C.Selected);
      // The limit applies to what is written, not to the list in the control: with twelve entries
      // and a HistorySize of 10, ten are stored, yet the check after SaveState expects all twelve
      // to be in Items still.
      Combo.SetHistorySize(C.HistorySize);
      TRegIniFile Ini(IniKey);
      // SaveState works under the root of the ini it is given. The case with Lm depends on this
      // line, and expects the values of the same names under Cu to be untouched.
      Ini.SetRootKey(C.IniRoot);
      Combo.SaveState(&Ini, Section, C.Name, C.Index);
      EXPECT_EQ(EntriesOf(Combo), C.List) << "the control does not change";
      EXPECT_EQ(Combo.ItemIndex(), C.Selected);
    }
    // The whole section is compared under both roots, so a value that was lost, left behind or
    // written in the wrong place fails the case, not only a wrong entry.
    EXPECT_EQ(Stored(), Shown(C.After));

    // A second, empty control does the loading, so its entries can come only from the store.
    THistoryComboBox Loaded(nullptr);
    Loaded.SetHistorySize(C.HistorySize);
    TRegIniFile Ini(IniKey);
    Ini.SetRootKey(C.IniRoot);
    EXPECT_EQ(Loaded.LoadState(&Ini, Section, C.Name, C.Index), C.Returned);
    EXPECT_EQ(EntriesOf(Loaded), C.Loaded);
    // LoadState may return an index that selects nothing. In the case with HistorySize 0 it
    // returns 1 while no entry is loaded, so ItemIndex has to be -1; with ten entries loaded and 2
    // returned, entry 2 is selected.
    const bool InList = C.Returned >= 0 && C.Returned < static_cast<int>(C.Loaded.size());
    EXPECT_EQ(Loaded.ItemIndex(), InList ? C.Returned : -1);
  }
}

TEST_F(HistoryComboBoxState, EntriesAndTheIndexAreStoredAsText) {
  THistoryComboBox Combo(nullptr);
  Combo.AddToHistory("first", false);
  Combo.AddToHistory("second", true);
  TRegIniFile Ini(IniKey);
  Combo.SaveState(&Ini, Section, "Entry", true);
  // Neither Ini nor Reg is given a root, so both work under the default one, HKEY_CURRENT_USER.
  TRegistry Reg;
  ASSERT_TRUE(Reg.OpenKey(SectionKey, false));
  // A TRegIniFile keeps numbers as text, so the index has the type rdString as well. The tables
  // rely on that when they expect an index of "0" and not "#0".
  for (const char* Name : {"Entry 1", "Entry 2", "Entry Index"})
    EXPECT_EQ(Reg.GetDataType(Name), rdString) << Name;
  EXPECT_EQ(Reg.ReadString("Entry 1"), "second");
  EXPECT_EQ(Reg.ReadString("Entry Index"), "0");
}

TEST_F(HistoryComboBoxState, LoadStateReadsTheStoredNumbersInOrder) {
  struct TCase {
    const char* What;
    TStoredValues Stored = {};
    int HistorySize = 10;
    bool Index = true;
    TTexts Loaded = {};
    int Returned = -1;
    // Kept apart from Returned because the two can differ: a stored index of 5 with two entries
    // loaded is returned as 5 and selects nothing, so Selected stays -1.
    int Selected = -1;
  };
  // HistorySize limits the numbers that are read, not how many entries are found: with 5, the
  // numbers 1 to 5 count and 6 to 8 are ignored. The case with HistorySize 2147483647 would take
  // about two billion lookups if loading tried each number in turn. "Entry 0" is not loaded,
  // although SaveState sweeps it.
  const TCase Cases[] = {
      {.What = "numbers 1 and 3, 2 missing",
       .Stored = {{Cu, "Entry 1", "a"}, {Cu, "Entry 3", "c"}},
       .Loaded = {"a", "c"}},
      {.What = "by number, not by the order they were written",
       .Stored = {{Cu, "Entry 10", "j"},
                  {Cu, "Entry 3", "c"},
                  {Cu, "Entry 1", "a"},
                  {Cu, "Entry 2", "b"}},
       .Loaded = {"a", "b", "c", "j"}},
      {.What = "HistorySize 5 ignores the numbers from 6 on",
       .Stored = Numbered(Cu, "Entry", 1, 8, "entry "),
       .HistorySize = 5,
       .Loaded = Entries(5)},
      {.What = "HistorySize 0 loads none but still the index",
       .Stored = {{Cu, "Entry 1", "a"}, {Cu, "Entry Index", "0"}},
       .HistorySize = 0,
       .Loaded = {},
       .Returned = 0},
      {.What = "a large HistorySize reads what is there",
       .Stored = {{Cu, "Entry 1", "a"}, {Cu, "Entry 2000000000", "z"}},
       .HistorySize = 2147483647,
       .Loaded = {"a", "z"}},
      {.What = "an empty entry is skipped",
       .Stored = {{Cu, "Entry 1", ""}, {Cu, "Entry 2", "b"}},
       .Loaded = {"b"}},
      {.What = "entries come back as stored: not trimmed, duplicates kept",
       .Stored = {{Cu, "Entry 1", " a "}, {Cu, "Entry 2", "A"}, {Cu, "Entry 3", "a"}},
       .Loaded = {" a ", "A", "a"}},
      {.What = "names in another case, and names that are not entries",
       .Stored = {{Cu, "ENTRY 2", "b"},
                  {Cu, "entry 1", "a"},
                  {Cu, "Entry 03", "x"},
                  {Cu, "Entry 0", "x"},
                  {Cu, "Entry 4x", "x"},
                  {Cu, "Entry Index", "1"}},
       .Loaded = {"a", "b"},
       .Returned = 1,
       .Selected = 1},
      {.What = "a stored index beyond the list selects nothing",
       .Stored = {{Cu, "Entry 1", "a"}, {Cu, "Entry 2", "b"}, {Cu, "Entry Index", "5"}},
       .Loaded = {"a", "b"},
       .Returned = 5},
      {.What = "a stored index that is not a number",
       .Stored = {{Cu, "Entry 1", "a"}, {Cu, "Entry Index", "first"}},
       .Loaded = {"a"}},
      {.What = "a stored index -1",
       .Stored = {{Cu, "Entry 1", "a"}, {Cu, "Entry Index", "-1"}},
       .Loaded = {"a"}},
      {.What = "no stored index", .Stored = {{Cu, "Entry 1", "a"}}, .Loaded = {"a"}},
      {.What = "without the index flag the stored index is not read",
       .Stored = {{Cu, "Entry 1", "a"}, {Cu, "Entry Index", "0"}},
       .Index = false,
       .Loaded = {"a"}},
      {.What = "values under another root are not read",
       .Stored = {{Lm, "Entry 1", "a"}, {Lm, "Entry Index", "0"}},
       .Loaded = {}},
      {.What = "nothing stored", .Stored = {}, .Loaded = {}},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.What);
    Store(C.Stored);
    THistoryComboBox Combo(nullptr);
    // The control starts with an entry and a typed text, so each case also checks that LoadState
    // replaces both. Even with nothing stored, the list has to end up empty.
    Combo.AddToHistory("in memory", true);
    Combo.SetText("typed");
    Combo.SetHistorySize(C.HistorySize);
    TRegIniFile Ini(IniKey);
    EXPECT_EQ(Combo.LoadState(&Ini, Section, "Entry", C.Index), C.Returned);
    EXPECT_EQ(EntriesOf(Combo), C.Loaded);
    EXPECT_EQ(Combo.ItemIndex(), C.Selected);
    // The text follows the selection: it is the selected entry, or empty if there is none, so
    // "typed" does not survive a load. The list is indexed only when Selected is at least 0.
    EXPECT_EQ(Combo.Text(), C.Selected >= 0 ? C.Loaded[static_cast<size_t>(C.Selected)] : "");
  }
}

TEST_F(HistoryComboBoxState, AStoredEntryThatIsNotTextIsAnError) {
  // "#12" makes "Entry 2" an integer value, which cannot be read as text. Loading has to raise
  // here, whereas SaveState removes such a value, as the last case of its table shows.
  Store({{Cu, "Entry 1", "a"}, {Cu, "Entry 2", "#12"}});
  THistoryComboBox Combo(nullptr);
  TRegIniFile Ini(IniKey);
  EXPECT_THROW(Combo.LoadState(&Ini, Section, "Entry", false), ERegistryException);
}

// The store refuses the fifth entry of a save: a rule of the file (a trigger) stands for a
// disk that fills up part way.
TEST_F(HistoryComboBoxState, ASaveThatFailsPartWayLeavesTheHistoryStoredBeforeIt) {
  // Eight old entries and an index of 3, against a save of ten entries with index 0, so that each
  // part of the old history can be told from the new one.
  const TStoredValues Before =
      Join({Numbered(Cu, "Entry", 1, 8, "old "), {{Cu, "Entry Index", "3"}}});
  Store(Before);
  const AnsiString File = RegistryStoreFileName();
  // The trigger is added after Store, or it would refuse the old "Entry 5" too. The name is cast
  // because SQLite does not treat a TEXT and a BLOB as equal. RAISE(ABORT) undoes only the
  // statement that failed and keeps earlier changes of the same transaction, so the old history
  // comes back only if the save as a whole is rolled back.
  ASSERT_TRUE(registry_test::ExecFile(File, R"sql(
    CREATE TRIGGER full BEFORE INSERT ON key_values WHEN NEW.name = CAST('Entry 5' AS BLOB)
    BEGIN SELECT RAISE(ABORT, 'disk full'); END;)sql"));
  THistoryComboBox Combo(nullptr);
  for (const AnsiString& Entry : Entries(10)) Combo.Items()->Add(Entry);
  Combo.SetItemIndex(0);
  TRegIniFile Ini(IniKey);
  EXPECT_THROW(Combo.SaveState(&Ini, Section, "Entry", true), ERegistryException);
  EXPECT_EQ(Stored(), Shown(Before));

  THistoryComboBox Loaded(nullptr);
  // The ini whose save has just failed is used again, which checks that it can still read and
  // finds the old index and entries.
  EXPECT_EQ(Loaded.LoadState(&Ini, Section, "Entry", true), 3);
  EXPECT_EQ(EntriesOf(Loaded),
            (TTexts{"old 1", "old 2", "old 3", "old 4", "old 5", "old 6", "old 7", "old 8"}));

  // Once the store takes it, the same save is whole.
  ASSERT_TRUE(registry_test::ExecFile(File, "DROP TRIGGER full"));
  // The same control and the same ini save again, so the failed attempt must not have left either
  // in a state that blocks a later save.
  Combo.SaveState(&Ini, Section, "Entry", true);
  EXPECT_EQ(Stored(),
            Shown(Join({Numbered(Cu, "Entry", 1, 10, "entry "), {{Cu, "Entry Index", "0"}}})));
}

TEST_F(HistoryComboBoxState, AnIniThatMayNotWriteRaisesAndDeletesNothing) {
  const TStoredValues Before = Numbered(Cu, "Entry", 1, 4, "old ");
  Store(Before);
  THistoryComboBox Combo(nullptr);
  Combo.AddToHistory("a", true);
  // This ini has read access only. The control holds one entry against four stored ones, so a save
  // that deleted first and failed on writing would show as missing entries.
  TRegIniFile Ini(IniKey, KEY_READ);
  EXPECT_THROW(Combo.SaveState(&Ini, Section, "Entry", true), ERegistryException);
  EXPECT_EQ(Stored(), Shown(Before));
}

}  // namespace
