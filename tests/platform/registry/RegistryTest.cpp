/*
 * These tests drive TRegistry, and in one place TRegIniFile, through keys and values: spelling of
 * names, value types, paths, deletion, listing, root keys and access rights. A typical test opens
 * or creates a key, which becomes the object's current key, and then reads and writes values
 * relative to it. Several tests use a second object to show that a result is in the shared store
 * and not just in the first object. Others query the store's tables directly to show that no rows
 * are left over. Calls that should raise go through RegistryError, which gives the message as
 * text, or "(no error)".
 */
#include <climits>

#include "RegistryTestSupport.h"

namespace {

using registry_test::ExecFile;
using registry_test::Lines;
using registry_test::QueryFile;
using registry_test::RegistryError;

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class TRegistryTest : public registry_test::TRegistryFixture {};

using Names = std::vector<AnsiString>;

// ---------------------------------------------------------------------------
// Letter case of names

TEST_F(TRegistryTest, ValueNamesIgnoreCaseAndKeepTheFirstSpelling) {
  TRegistry Reg;
  ASSERT_TRUE(Reg.OpenKey("Software\\Test", true));
  Reg.WriteString("Window Colour", "red");
  EXPECT_TRUE(Reg.ValueExists("WINDOW COLOUR"));
  EXPECT_EQ(Reg.ReadString("window colour"), "red");

  Reg.WriteString("WINDOW COLOUR", "blue");  // the same value, spelt otherwise
  TStringList List;
  Reg.GetValueNames(&List);
  // One name in the list shows that the second write found the existing value, and its spelling
  // shows that an overwrite changes the data but not the name.
  EXPECT_EQ(Lines(List), Names{"Window Colour"});
  EXPECT_EQ(Reg.ReadString("Window Colour"), "blue");

  EXPECT_TRUE(Reg.DeleteValue("wINDOW cOLOUR"));
  EXPECT_FALSE(Reg.ValueExists("Window Colour"));
}

TEST_F(TRegistryTest, KeyNamesIgnoreCaseAndKeepTheFirstSpelling) {
  TRegistry Reg;
  ASSERT_TRUE(Reg.CreateKey("Software\\MakerName\\Program"));
  EXPECT_TRUE(Reg.KeyExists("SOFTWARE\\makername\\PROGRAM"));
  // The first two parts match existing keys in another spelling, so only Other is new. A second
  // MakerName would show in the list below.
  EXPECT_TRUE(Reg.CreateKey("software\\MAKERNAME\\Other"));

  ASSERT_TRUE(Reg.OpenKey("SOFTWARE", false));
  EXPECT_EQ(Reg.CurrentPath(), "SOFTWARE");  // as this caller spelt it
  TStringList List;
  Reg.GetKeyNames(&List);
  // The list gives the spelling in the store, whereas CurrentPath above repeats what the caller
  // passed.
  EXPECT_EQ(Lines(List), Names{"MakerName"});
  ASSERT_TRUE(Reg.OpenKey("makername", false));
  Reg.GetKeyNames(&List);
  EXPECT_EQ(Lines(List), (Names{"Other", "Program"}));
}

// The case of ASCII letters is folded; other bytes are compared as they are.
TEST_F(TRegistryTest, OnlyAsciiLettersFoldCase) {
  TRegistry Reg;
  ASSERT_TRUE(Reg.OpenKey("Case", true));
  // The two UTF-8 names differ only in 0x84 against 0xA4. That is the same 0x20 that separates
  // ASCII capitals from small letters, so folding without a check for the ASCII range would merge
  // them.
  Reg.WriteString("\xC3\x84rger", "upper");  // UTF-8 capital A with diaeresis
  Reg.WriteString("\xC3\xA4rger", "lower");
  // A single byte 0xC4 is not valid UTF-8, and the name must still be kept and found as it is.
  Reg.WriteString("\xC4rger", "cp1252");
  Reg.WriteString("Name_1", "one");
  // Only the ASCII part is spelt otherwise here; the first two bytes are those that were written.
  EXPECT_EQ(Reg.ReadString("\xC3\x84RGER"), "upper");
  EXPECT_EQ(Reg.ReadString("\xC3\xA4rgeR"), "lower");
  EXPECT_EQ(Reg.ReadString("\xC4RGER"), "cp1252");
  EXPECT_EQ(Reg.ReadString("NAME_1"), "one");
  TStringList List;
  Reg.GetValueNames(&List);
  // Four writes gave four values, so no two of the names were taken for the same one.
  EXPECT_EQ(List.Count(), 4);
}

// ---------------------------------------------------------------------------
// Typed values

TEST_F(TRegistryTest, EachTypeReadsOnlyAsItself) {
  // The length is given because the second byte is zero, where a plain C string would end.
  const AnsiString Bytes("\x01\x00\xFF", 3);
  // Size is what GetDataSize reports. Strings count a closing zero: "abc" gives 4, the empty
  // string 1, and "%HOME%/x" with its 8 characters 9. Integers and flags take 4, and binary data
  // its exact length, which may be 0.
  struct {
    const char* What;
    std::function<void(TRegistry&)> Write;
    TRegDataType Type;
    int Size;
    bool IsString, IsInteger, IsBinary;
  } const Cases[] = {
      {"string", [](TRegistry& R) { R.WriteString("V", "abc"); }, rdString, 4, true, false, false},
      {"empty string", [](TRegistry& R) { R.WriteString("V", ""); }, rdString, 1, true, false,
       false},
      {"expand string", [](TRegistry& R) { R.WriteExpandString("V", "%HOME%/x"); }, rdExpandString,
       9, true, false, false},
      {"integer", [](TRegistry& R) { R.WriteInteger("V", -5); }, rdInteger, 4, false, true, false},
      {"flag", [](TRegistry& R) { R.WriteBool("V", true); }, rdInteger, 4, false, true, false},
      {"binary", [&](TRegistry& R) { R.WriteBinaryData("V", Bytes.data(), 3); }, rdBinary, 3, false,
       false, true},
      {"empty binary", [](TRegistry& R) { R.WriteBinaryData("V", nullptr, 0); }, rdBinary, 0, false,
       false, true},
  };
  const AnsiString TypeError = "Invalid data type for 'V'";
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.What);
    // All cases write the same value V in the same store, so each one after the first also
    // replaces what the case before it left.
    TRegistry Reg;
    ASSERT_TRUE(Reg.OpenKey("Types", true));
    C.Write(Reg);
    // The lower-case name shows that the type and size queries ignore case as well.
    EXPECT_EQ(Reg.GetDataType("v"), C.Type);
    EXPECT_EQ(Reg.GetDataSize("v"), C.Size);
    TRegDataInfo Info;
    EXPECT_TRUE(Reg.GetDataInfo("V", Info));
    EXPECT_EQ(Info.RegData, C.Type);
    EXPECT_EQ(Info.DataSize, C.Size);

    EXPECT_EQ(RegistryError([&] { Reg.ReadString("V"); }), C.IsString ? "(no error)" : TypeError);
    EXPECT_EQ(RegistryError([&] { Reg.ReadInteger("V"); }), C.IsInteger ? "(no error)" : TypeError);
    // A flag is stored as an integer, so ReadBool accepts the plain integer -5 too.
    EXPECT_EQ(RegistryError([&] { Reg.ReadBool("V"); }), C.IsInteger ? "(no error)" : TypeError);
    // Larger than the longest binary case, 3 bytes, so an error below comes from the type and not
    // from lack of room.
    char Buffer[16];
    EXPECT_EQ(RegistryError([&] { Reg.ReadBinaryData("V", Buffer, sizeof Buffer); }),
              C.IsBinary ? "(no error)" : TypeError);
  }
}

TEST_F(TRegistryTest, ValuesReadBackAsWritten) {
  TRegistry Reg;
  ASSERT_TRUE(Reg.OpenKey("Values", true));
  const char Raw[] = "nul \0 inside, high \xE9\xFF bytes";
  // sizeof counts the closing zero of the literal, hence the - 1. The zero in the middle stays
  // part of the text, so this also checks that strings are not cut there.
  const AnsiString Text(Raw, sizeof Raw - 1);
  Reg.WriteString("Text", Text);
  Reg.WriteExpandString("Path", "%HOME%\\x");
  Reg.WriteInteger("Lowest", INT_MIN);
  Reg.WriteInteger("Highest", INT_MAX);
  Reg.WriteBool("Off", false);
  AnsiString AllBytes;
  // Covers each possible byte once, zero included.
  for (int B = 0; B < 256; ++B) AllBytes.push_back(static_cast<char>(B));
  Reg.WriteBinaryData("Bytes", AllBytes.data(), 256);

  TRegistry Other;  // another connection reads what the first wrote
  ASSERT_TRUE(Other.OpenKey("Values", false));
  EXPECT_EQ(Other.ReadString("Text"), Text);
  EXPECT_EQ(Other.ReadString("Path"), "%HOME%\\x");  // not expanded
  EXPECT_EQ(Other.ReadInteger("Lowest"), INT_MIN);
  EXPECT_EQ(Other.ReadInteger("Highest"), INT_MAX);
  EXPECT_FALSE(Other.ReadBool("Off"));
  char Buffer[300] = {};
  // The buffer has room for 300, and the result is the number of bytes stored, not the size of the
  // buffer.
  EXPECT_EQ(Other.ReadBinaryData("Bytes", Buffer, 300), 256);
  EXPECT_EQ(AnsiString(Buffer, 256), AllBytes);
  // One byte too few raises instead of giving the first 255. The message is the one used for a
  // wrong type.
  EXPECT_EQ(RegistryError([&] { Other.ReadBinaryData("Bytes", Buffer, 255); }),
            "Invalid data type for 'Bytes'");
}

TEST_F(TRegistryTest, MissingValues) {
  TRegistry Reg;
  ASSERT_TRUE(Reg.OpenKey("Empty", true));
  EXPECT_FALSE(Reg.ValueExists("Missing"));
  // A missing string reads as empty, while a missing number or flag raises, as no int or bool
  // could stand for "not there".
  EXPECT_EQ(Reg.ReadString("Missing"), "");
  EXPECT_EQ(RegistryError([&] { Reg.ReadInteger("Missing"); }), "Failed to get data for 'Missing'");
  EXPECT_EQ(RegistryError([&] { Reg.ReadBool("Missing"); }), "Failed to get data for 'Missing'");
  char Buffer[4];
  EXPECT_EQ(Reg.ReadBinaryData("Missing", Buffer, 4), 0);
  EXPECT_EQ(Reg.GetDataType("Missing"), rdUnknown);
  // -1 keeps a missing value apart from empty binary data, whose size is 0.
  EXPECT_EQ(Reg.GetDataSize("Missing"), -1);
  EXPECT_FALSE(Reg.DeleteValue("Missing"));
}

TEST_F(TRegistryTest, AWriteReplacesAValueOfAnotherType) {
  TRegistry Reg;
  ASSERT_TRUE(Reg.OpenKey("Replace", true));
  Reg.WriteInteger("V", 5);
  // The other spelling must find the integer. The list below then holds one value, still named V,
  // instead of one for each type.
  Reg.WriteString("v", "five");
  EXPECT_EQ(Reg.GetDataType("V"), rdString);
  EXPECT_EQ(Reg.ReadString("V"), "five");
  TStringList List;
  Reg.GetValueNames(&List);
  EXPECT_EQ(Lines(List), Names{"V"});
}

TEST_F(TRegistryTest, WithoutAnOpenKeyWritesRaiseAndReadsFindNothing) {
  TRegistry Reg;
  EXPECT_EQ(Reg.CurrentKey(), 0u);
  EXPECT_EQ(RegistryError([&] { Reg.WriteString("V", "x"); }), "Failed to set data for 'V'");
  EXPECT_EQ(RegistryError([&] { Reg.WriteInteger("N", 1); }), "Failed to set data for 'N'");
  EXPECT_FALSE(Reg.ValueExists("V"));
  EXPECT_FALSE(Reg.HasSubKeys());
  TStringList List;
  // Put in first to show that the list is emptied even when there is no key to list.
  List.Add("left over");
  Reg.GetKeyNames(&List);
  EXPECT_EQ(List.Count(), 0);
}

// ---------------------------------------------------------------------------
// Key paths

TEST_F(TRegistryTest, PathsOfManyLevelsRelativeAndAbsolute) {
  TRegistry Reg;
  ASSERT_TRUE(Reg.OpenKey("L1\\L2\\L3\\L4\\L5\\L6", true));
  EXPECT_EQ(Reg.CurrentPath(), "L1\\L2\\L3\\L4\\L5\\L6");
  EXPECT_NE(Reg.CurrentKey(), 0u);
  Reg.WriteInteger("Depth", 6);

  // Relative to the open key.
  ASSERT_TRUE(Reg.OpenKey("L7\\L8", true));
  EXPECT_EQ(Reg.CurrentPath(), "L1\\L2\\L3\\L4\\L5\\L6\\L7\\L8");
  // The path is relative to the open L8, which has no subkey L1, although L1 exists below the
  // root.
  EXPECT_FALSE(Reg.KeyExists("L1"));
  EXPECT_TRUE(Reg.KeyExists("\\L1\\L2\\L3\\L4\\L5\\L6\\L7"));

  // Absolute, from the root, whatever key is open.
  ASSERT_TRUE(Reg.OpenKey("\\L1\\L2\\L3", false));
  EXPECT_EQ(Reg.CurrentPath(), "L1\\L2\\L3");
  ASSERT_TRUE(Reg.OpenKey("L4\\L5\\L6", false));
  EXPECT_EQ(Reg.ReadInteger("Depth"), 6);

  // With no key open, a relative path is taken from the root.
  Reg.CloseKey();
  EXPECT_EQ(Reg.CurrentKey(), 0u);
  EXPECT_EQ(Reg.CurrentPath(), "");
  // Finding Depth again shows that CloseKey let go of the key without removing anything.
  ASSERT_TRUE(Reg.OpenKey("L1\\L2\\L3\\L4\\L5\\L6", false));
  EXPECT_EQ(Reg.ReadInteger("Depth"), 6);
}

TEST_F(TRegistryTest, AFailedOpenKeepsTheOpenKey) {
  TRegistry Reg;
  ASSERT_TRUE(Reg.OpenKey("Kept", true));
  // Neither part of this path exists, and with false as the second argument none is made.
  EXPECT_FALSE(Reg.OpenKey("Missing\\Below", false));
  EXPECT_FALSE(Reg.OpenKeyReadOnly("\\Missing"));
  EXPECT_EQ(Reg.CurrentPath(), "Kept");
  // The failed opens must leave a key that can still be used, not just its path. The second object
  // below confirms that the write went to Kept.
  Reg.WriteString("Still", "here");
  EXPECT_FALSE(Reg.KeyExists("\\Kept\\Missing"));
  TRegistry Other;
  ASSERT_TRUE(Other.OpenKey("Kept", false));
  EXPECT_EQ(Other.ReadString("Still"), "here");
}

TEST_F(TRegistryTest, DoubledAndTrailingBackslashesAreOneSeparator) {
  TRegistry Reg;
  // In the C++ literal this is A, two backslashes, B and one more. An empty part between
  // separators does not count as a key, so two levels are made.
  ASSERT_TRUE(Reg.OpenKey("A\\\\B\\", true));
  EXPECT_EQ(Reg.CurrentPath(), "A\\B");
  EXPECT_TRUE(Reg.KeyExists("\\A\\B"));
  EXPECT_TRUE(Reg.KeyExists("\\A\\"));
  // A\B is open, so A is found only if two leading backslashes mean the root just as one does.
  ASSERT_TRUE(Reg.OpenKey("\\\\A", false));
  EXPECT_EQ(Reg.CurrentPath(), "A");
}

TEST_F(TRegistryTest, CreateKeyLeavesTheOpenKeyAlone) {
  TRegistry Reg;
  ASSERT_TRUE(Reg.OpenKey("Parent", true));
  // Child does not exist yet and is made on the way to Grandchild.
  EXPECT_TRUE(Reg.CreateKey("Child\\Grandchild"));
  EXPECT_TRUE(Reg.CreateKey("Child"));  // already there
  EXPECT_EQ(Reg.CurrentPath(), "Parent");
  EXPECT_TRUE(Reg.KeyExists("\\Parent\\Child\\Grandchild"));
  EXPECT_TRUE(Reg.HasSubKeys());
}

TEST_F(TRegistryTest, TheRootKeyItselfCanBeOpened) {
  TRegistry Reg;
  ASSERT_TRUE(Reg.OpenKey("\\", false));
  // CurrentPath is empty for an open root and also when no key is open; CurrentKey is what tells
  // the two apart.
  EXPECT_NE(Reg.CurrentKey(), 0u);
  EXPECT_EQ(Reg.CurrentPath(), "");
  Reg.WriteString("At the root", "yes");
  ASSERT_TRUE(Reg.OpenKey("Sub", true));
  EXPECT_EQ(Reg.CurrentPath(), "Sub");
  ASSERT_TRUE(Reg.OpenKey("", false));  // the open key again
  EXPECT_EQ(Reg.CurrentPath(), "Sub");
  ASSERT_TRUE(Reg.OpenKey("\\", false));
  EXPECT_EQ(Reg.ReadString("at the root"), "yes");
}

// ---------------------------------------------------------------------------
// Deleting keys

TEST_F(TRegistryTest, DeleteKeyTakesItsSubkeysAndValues) {
  {
    TRegistry Reg;
    // Here holds the key's own path, so that the value left at the end can be told from the
    // deleted ones.
    for (const char* Path : {"Tree", "Tree\\A", "Tree\\A\\B", "Tree\\A\\B\\C", "Tree\\D", "Kept"}) {
      // The key of the previous round is still open, so without the leading backslash the next
      // path would be sought below it.
      ASSERT_TRUE(Reg.OpenKey(AnsiString("\\") + Path, true));
      Reg.WriteString("Here", Path);
    }
  }
  TRegistry Reg;
  // Deletion finds the key in any spelling, as opening does.
  EXPECT_TRUE(Reg.DeleteKey("tree"));
  for (const char* Path : {"Tree", "Tree\\A", "Tree\\A\\B", "Tree\\A\\B\\C", "Tree\\D"})
    EXPECT_FALSE(Reg.KeyExists(Path)) << Path;
  ASSERT_TRUE(Reg.OpenKey("Kept", false));
  EXPECT_EQ(Reg.ReadString("Here"), "Kept");
  // Nothing of the tree is left behind in the file.
  EXPECT_EQ(QueryFile(StoreFile(), "SELECT count(*) FROM key_values"), "1");
  // The root keys have no parent and are left out, so the 1 is Kept.
  EXPECT_EQ(QueryFile(StoreFile(), "SELECT count(*) FROM keys WHERE parent IS NOT NULL"), "1");

  // A second delete finds nothing and says so by its result, without raising.
  EXPECT_FALSE(Reg.DeleteKey("\\Tree"));
  EXPECT_FALSE(Reg.DeleteKey(""));  // never the open key or the root
  EXPECT_FALSE(Reg.DeleteKey("\\"));
  EXPECT_TRUE(Reg.KeyExists("\\Kept"));
}

// K1\K2\...\K<Depth>.
AnsiString DeepPath(int Depth) {
  // DeepPath(3) gives K1\K2\K3. The path has at least one part, so a Depth below 2 gives K1.
  AnsiString Path = "K1";
  for (int I = 2; I <= Depth; ++I) Path += "\\K" + IntToStr(I);
  return Path;
}

// Depth is the level that was asked for, counted from the root key: one below the deepest allowed
// key gives 513.
AnsiString TooDeep(int Depth) {
  return "Cannot create a key " + IntToStr(Depth) +
         " levels below its root key: keys nest at most 512 levels deep.";
}

TEST_F(TRegistryTest, KeysNestAtMost512LevelsBelowTheirRootAndAreDeletedFromAnyLevel) {
  TRegistry Reg;
  // The limit itself is allowed: all 512 keys are made by this one call.
  ASSERT_TRUE(Reg.OpenKey(DeepPath(512), true));
  Reg.WriteString("Deepest", "yes");
  // One level more, from the open key, from the root, through a section.
  EXPECT_EQ(RegistryError([&] { Reg.OpenKey("One more", true); }), TooDeep(513));
  EXPECT_EQ(Reg.CurrentPath(), DeepPath(512));
  EXPECT_EQ(RegistryError([&] { Reg.CreateKey("\\" + DeepPath(513)); }), TooDeep(513));
  // The limit applies to the sum: 500 levels of the object's path and 13 of the section make 513.
  EXPECT_EQ(RegistryError([] { TRegIniFile(DeepPath(500)).WriteString(DeepPath(13), "V", "x"); }),
            TooDeep(513));
  // Other is one level and DeepPath(999) adds the rest, which gives 1000.
  EXPECT_EQ(RegistryError([] { TRegistry().OpenKey("Other\\" + DeepPath(999), true); }),
            TooDeep(1000));
  EXPECT_FALSE(Reg.KeyExists("\\" + DeepPath(513)));
  EXPECT_FALSE(Reg.KeyExists("\\Other"));
  // Still the 512 of the first call. The refused paths, which could have been made in part, left
  // no row behind.
  EXPECT_EQ(QueryFile(StoreFile(), "SELECT count(*) FROM keys WHERE parent IS NOT NULL"), "512");

  TRegistry Other;
  ASSERT_TRUE(Other.OpenKey(DeepPath(256), false));
  // Starts halfway: K257 goes with the 255 keys below it, and K1 to K256 stay for the next delete.
  EXPECT_TRUE(Other.DeleteKey("K257"));
  // Takes away the key that Other itself has open, together with those above it.
  EXPECT_TRUE(Other.DeleteKey("\\K1"));
  EXPECT_EQ(QueryFile(StoreFile(), "SELECT count(*) FROM keys WHERE parent IS NOT NULL"), "0");
  EXPECT_EQ(QueryFile(StoreFile(), "SELECT count(*) FROM key_values"), "0");
}

// A store written before keys were held to 512 levels may hold deeper ones.
TEST_F(TRegistryTest, ATreeDeeperThanKeysMayNestIsDeletedWithTheKeysAboveIt) {
  TRegistry Reg;
  ASSERT_TRUE(Reg.CreateKey("Software\\Maker"));
  ASSERT_TRUE(Reg.CreateKey("Kept"));
  // Written in SQL because the classes refuse such depth. Row i gets the id 1000 + i and the
  // parent 999 + i, which is the row before it; row 1 hangs under Maker. The chain runs from 1001
  // to 4000, and its last key holds a value. With Software and Maker above, it reaches 3002
  // levels.
  ASSERT_TRUE(ExecFile(StoreFile(), R"sql(
    INSERT INTO keys(id, parent, name, folded)
      WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000)
      SELECT 1000 + i,
             CASE i WHEN 1 THEN (SELECT id FROM keys WHERE folded = CAST('maker' AS BLOB))
                    ELSE 999 + i END,
             CAST('Deep' AS BLOB), CAST('deep' AS BLOB)
      FROM n;
    INSERT INTO key_values(key, name, folded, type, data)
      VALUES(4000, CAST('V' AS BLOB), CAST('v' AS BLOB), 1, CAST('deepest' AS BLOB));)sql"));
  // Shows that the inserted rows form a chain the classes can follow; otherwise the delete might
  // pass without having met it.
  ASSERT_TRUE(Reg.OpenKey("Software\\Maker\\Deep\\Deep\\Deep", false));
  EXPECT_TRUE(Reg.DeleteKey("\\Software"));
  EXPECT_FALSE(Reg.KeyExists("\\Software"));
  EXPECT_TRUE(Reg.KeyExists("\\Kept"));
  // Only Kept is left. Rows cut off from the tree would still be counted here, though no path
  // leads to them.
  EXPECT_EQ(QueryFile(StoreFile(), "SELECT count(*) FROM keys WHERE parent IS NOT NULL"), "1");
  EXPECT_EQ(QueryFile(StoreFile(), "SELECT count(*) FROM key_values"), "0");
}

TEST_F(TRegistryTest, DeleteKeyIsRelativeToTheOpenKey) {
  TRegistry Reg;
  ASSERT_TRUE(Reg.CreateKey("Outer\\Inner"));
  // A second key named Inner, at the root, shows which of the two a relative name means.
  ASSERT_TRUE(Reg.CreateKey("Inner"));
  ASSERT_TRUE(Reg.OpenKey("Outer", false));
  EXPECT_TRUE(Reg.DeleteKey("Inner"));
  EXPECT_FALSE(Reg.KeyExists("\\Outer\\Inner"));
  EXPECT_TRUE(Reg.KeyExists("\\Inner"));
}

// A key that another object deletes stays deleted for an object that has it
// open, also when a key of the same path is made again.
TEST_F(TRegistryTest, AnOpenKeyThatIsDeletedTakesNoMoreWrites) {
  TRegistry Holder;
  ASSERT_TRUE(Holder.OpenKey("Doomed\\Key", true));
  Holder.WriteString("V", "before");
  TRegistry Other;
  ASSERT_TRUE(Other.DeleteKey("Doomed"));
  // The path exists again, but as a new key. Holder is tied to the key it opened and not to the
  // path, so it must not pass over to this one.
  ASSERT_TRUE(Other.CreateKey("Doomed\\Key"));

  EXPECT_FALSE(Holder.ValueExists("V"));
  EXPECT_EQ(RegistryError([&] { Holder.WriteString("V", "after"); }), "Failed to set data for 'V'");
  // Even with leave to create, nothing can be made below a deleted key. OpenKey answers false
  // where CreateKey raises.
  EXPECT_FALSE(Holder.OpenKey("Below", true));
  EXPECT_EQ(RegistryError([&] { Holder.CreateKey("Below"); }), "Failed to create key Below");
  ASSERT_TRUE(Other.OpenKey("Doomed\\Key", false));
  TStringList List;
  Other.GetValueNames(&List);
  // The new key is still empty, so neither the old value nor the refused write has reached it.
  EXPECT_EQ(List.Count(), 0);
}

// ---------------------------------------------------------------------------
// Listing

TEST_F(TRegistryTest, NamesOfValuesInCreationOrderAndOfKeysInAlphabeticalOrder) {
  TRegistry Reg;
  ASSERT_TRUE(Reg.OpenKey("List", true));
  // The order written differs from the alphabetical one, so the list below can tell the two apart.
  for (const char* Name : {"Zeta", "alpha", "Mid"}) Reg.WriteString(Name, "x");
  // A key may have the same name as a value beside it, here alpha. In plain byte order Beta would
  // come before alpha; the expected order ignores case.
  for (const char* Name : {"gamma", "Beta", "alpha"}) Reg.CreateKey(Name);
  Reg.WriteString("ZETA", "rewritten");  // keeps its place

  TStringList List;
  // Listing replaces what the list holds. The same list is passed again for the keys, where
  // left-over value names would show.
  List.Add("left over");
  Reg.GetValueNames(&List);
  EXPECT_EQ(Lines(List), (Names{"Zeta", "alpha", "Mid"}));
  Reg.GetKeyNames(&List);
  EXPECT_EQ(Lines(List), (Names{"alpha", "Beta", "gamma"}));
  EXPECT_TRUE(Reg.HasSubKeys());

  ASSERT_TRUE(Reg.OpenKey("alpha", false));
  EXPECT_FALSE(Reg.HasSubKeys());
  Reg.GetValueNames(&List);
  EXPECT_EQ(List.Count(), 0);
}

// ---------------------------------------------------------------------------
// Root keys, access

TEST_F(TRegistryTest, EachRootKeyHasKeysOfItsOwn) {
  const HKEY Roots[] = {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_CLASSES_ROOT, HKEY_USERS,
                        HKEY_CURRENT_CONFIG};
  // All roots are written before the first is read. If two of them shared their keys, the later
  // number would have replaced the earlier one and the second loop would find it.
  for (size_t I = 0; I < std::size(Roots); ++I) {
    TRegistry Reg;
    Reg.SetRootKey(Roots[I]);
    ASSERT_TRUE(Reg.OpenKey("Software\\Shared Path", true));
    Reg.WriteInteger("Root", static_cast<int>(I));
  }
  for (size_t I = 0; I < std::size(Roots); ++I) {
    TRegistry Reg;
    Reg.SetRootKey(Roots[I]);
    ASSERT_TRUE(Reg.OpenKey("Software\\Shared Path", false));
    EXPECT_EQ(Reg.ReadInteger("Root"), static_cast<int>(I));
  }

  TRegistry Reg;
  ASSERT_TRUE(Reg.OpenKey("Only In The User's", true));
  // The object keeps no path from the old root, so the name is now looked for under the new one.
  Reg.SetRootKey(HKEY_LOCAL_MACHINE);
  EXPECT_EQ(Reg.CurrentKey(), 0u);  // changing the root closes the key
  EXPECT_FALSE(Reg.KeyExists("Only In The User's"));
}

TEST_F(TRegistryTest, AHandleThatIsNoRootKeyOpensNothing) {
  TRegistry Reg;
  Reg.SetRootKey(HKEY{12345});
  // Refused although creating is allowed, since there is no root to create under.
  EXPECT_FALSE(Reg.OpenKey("Software", true));
  // For a real root key this call succeeds even without a store.
  EXPECT_FALSE(Reg.OpenKey("", false));
  EXPECT_EQ(RegistryError([&] { Reg.CreateKey("Software"); }), "Failed to create key Software");
  // The handle is turned down before any file is made.
  EXPECT_FALSE(std::filesystem::exists(StoreFile()));
}

TEST_F(TRegistryTest, AKeyOpenedReadOnlyTakesNoWrites) {
  {
    TRegistry Writer;
    ASSERT_TRUE(Writer.OpenKey("Guarded", true));
    Writer.WriteString("V", "kept");
  }
  TRegistry Reg;
  ASSERT_TRUE(Reg.OpenKeyReadOnly("Guarded"));
  // Opening read-only changes the access of the object itself, so it also governs the calls that
  // follow and not just this key.
  EXPECT_EQ(Reg.Access(), KEY_READ);
  EXPECT_EQ(Reg.ReadString("V"), "kept");
  EXPECT_EQ(RegistryError([&] { Reg.WriteString("V", "changed"); }), "Failed to set data for 'V'");
  // A refused delete gives false, the same answer as for a missing value, while a refused write
  // raises.
  EXPECT_FALSE(Reg.DeleteValue("V"));
  EXPECT_FALSE(Reg.OpenKey("Sub", true));  // no subkeys made under it
  EXPECT_EQ(RegistryError([&] { Reg.CreateKey("Sub"); }), "Failed to create key Sub");
  EXPECT_EQ(Reg.ReadString("V"), "kept");

  // Access is held by the object and not by the key: this one may write to the key that Reg has
  // open for reading.
  TRegistry WriteOnly(KEY_WRITE);
  ASSERT_TRUE(WriteOnly.OpenKey("Guarded", false));
  WriteOnly.WriteString("W", "new");
  EXPECT_FALSE(WriteOnly.ValueExists("W"));  // KEY_WRITE does not query
  ASSERT_TRUE(Reg.OpenKey("", false));
  EXPECT_EQ(Reg.ReadString("W"), "new");
}

TEST_F(TRegistryTest, WritesThroughWithLazyWriteOff) {
  TRegistry Reg;
  // The setting is changed while the object is in use. Values written before and after the change
  // must both reach a second object.
  Reg.SetLazyWrite(false);
  ASSERT_TRUE(Reg.OpenKey("Durable", true));
  Reg.WriteString("V", "on disk");
  Reg.SetLazyWrite(true);
  Reg.WriteString("W", "in the cache");
  TRegistry Other;
  ASSERT_TRUE(Other.OpenKey("Durable", false));
  EXPECT_EQ(Other.ReadString("V"), "on disk");
  EXPECT_EQ(Other.ReadString("W"), "in the cache");
}

}  // namespace
