/*
 * Checks TRegIniFile, which presents the keys below a registry key as the sections of an ini file
 * and stores numbers and flags as text. Many tests work from both sides: they write through one of
 * TRegIniFile and TRegistry and look at the result through the other, so an error shared by a read
 * and a write cannot hide. The tests share one key, IniKey, and rely on the fixture to start
 * without it, as the checks for a missing key and a missing store file show.
 */
#include <climits>
#include <optional>

#include "RegistryTestSupport.h"

namespace {

using registry_test::Lines;
using registry_test::RegistryError;

using Names = std::vector<AnsiString>;

const AnsiString IniKey = "Software\\Maker\\Program";

// Adds a way to put values below IniKey that TRegIniFile itself would not write, such as binary
// data.
class TRegIniFileTest : public registry_test::TRegistryFixture {
 protected:
  // Writes a value of the section below IniKey through TRegistry.
  template <class F>
  void WriteRaw(const AnsiString& Section, F Write) {
    TRegistry Reg;
    // The second argument lets OpenKey create the section and IniKey on the way. A failed ASSERT
    // leaves only WriteRaw, and the calling test goes on.
    ASSERT_TRUE(Reg.OpenKey(IniKey + "\\" + Section, true));
    Write(Reg);
  }
};

TEST_F(TRegIniFileTest, ReadIntegerConvertsTheStoredText) {
  struct {
    const char* What;
    std::optional<AnsiString> Stored;
    int Expected;
  } const Cases[] = {
      {"missing value", std::nullopt, 7}, {"number", "42", 42},
      {"negative", "-12", -12},           {"lowest", "-2147483648", INT_MIN},
      {"highest", "2147483647", INT_MAX}, {"too large", "2147483648", 7},
      {"leading blanks", "  42", 42},     {"a trailing blank", "42 ", 7},
      {"blanks around", " 42 ", 7},       {"empty", "", 7},
      {"not a number", "abc", 7},         {"number then text", "12abc", 7},
      {"hexadecimal", "0x1F", 31},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.What);
    {
      TRegistry Reg;
      ASSERT_TRUE(Reg.OpenKey(IniKey + "\\Numbers", true));
      // Removes the value of the case before, so that the case without a stored text really finds
      // none.
      Reg.DeleteValue("Index");
      if (C.Stored) Reg.WriteString("Index", *C.Stored);
    }
    TRegIniFile Ini(IniKey);
    EXPECT_EQ(Ini.ReadInteger("Numbers", "Index", 7), C.Expected);
  }
}

TEST_F(TRegIniFileTest, AMissingSectionOrKeyReadsAsTheDefault) {
  {
    TRegIniFile Ini(IniKey);  // the key does not exist yet
    EXPECT_EQ(Ini.ReadString("Recent", "File 1", "none"), "none");
    EXPECT_EQ(Ini.ReadInteger("Recent", "Index", -1), -1);
    EXPECT_TRUE(Ini.ReadBool("Recent", "Flag", true));
  }
  // Creates the key but not the section Recent, so the reads below meet three cases: a missing
  // section, a missing value in an existing section, and a value that is there.
  WriteRaw("Other", [](TRegistry& R) { R.WriteString("File 1", "elsewhere"); });
  TRegIniFile Ini(IniKey);
  EXPECT_EQ(Ini.ReadString("Recent", "File 1", "none"), "none");
  EXPECT_EQ(Ini.ReadString("Other", "File 2", "none"), "none");
  EXPECT_EQ(Ini.ReadString("Other", "File 1", "none"), "elsewhere");
}

TEST_F(TRegIniFileTest, IntegersAndFlagsAreWrittenAsDecimalText) {
  {
    TRegIniFile Ini(IniKey);
    Ini.WriteInteger("Recent", "Index", -1);
    Ini.WriteInteger("Recent", "Count", 2147483647);
    Ini.WriteBool("Recent", "On", true);
    Ini.WriteBool("Recent", "Off", false);
  }
  TRegistry Reg;
  ASSERT_TRUE(Reg.OpenKey(IniKey + "\\Recent", false));
  for (const char* Name : {"Index", "Count", "On", "Off"})
    EXPECT_EQ(Reg.GetDataType(Name), rdString) << Name;
  EXPECT_EQ(Reg.ReadString("Index"), "-1");
  EXPECT_EQ(Reg.ReadString("Count"), "2147483647");
  EXPECT_EQ(Reg.ReadString("On"), "1");
  EXPECT_EQ(Reg.ReadString("Off"), "0");

  TRegIniFile Ini(IniKey);
  // The defaults passed here differ from the stored values, so a read that fell back to its
  // default would be noticed.
  EXPECT_EQ(Ini.ReadInteger("Recent", "Index", 0), -1);
  EXPECT_TRUE(Ini.ReadBool("Recent", "On", false));
  EXPECT_FALSE(Ini.ReadBool("Recent", "Off", true));
  Ini.WriteString("Recent", "Two", "2");
  Ini.WriteString("Recent", "Word", "yes");
  // Any of the numbers tried here other than 0 counts as true; 2 is read like 1.
  EXPECT_TRUE(Ini.ReadBool("Recent", "Two", false));
  EXPECT_FALSE(Ini.ReadBool("Recent", "Word", false));  // not a number: the default
}

TEST_F(TRegIniFileTest, ValuesThatAreNotTextRaiseOnEveryRead) {
  // The typed values have to come from TRegistry, because WriteInteger of TRegIniFile stores text.
  WriteRaw("Typed", [](TRegistry& R) {
    R.WriteInteger("Number", 3);
    R.WriteBinaryData("Blob", "ab", 2);
  });
  TRegIniFile Ini(IniKey);
  for (const char* Name : {"Number", "Blob"}) {
    SCOPED_TRACE(Name);
    const AnsiString Expected = AnsiString("Invalid data type for '") + Name + "'";
    EXPECT_EQ(RegistryError([&] { Ini.ReadString("Typed", Name, ""); }), Expected);
    // Even ReadInteger refuses the value 3 that was stored as an integer. The default is for
    // missing or unreadable text and not for a value of another type.
    EXPECT_EQ(RegistryError([&] { Ini.ReadInteger("Typed", Name, 0); }), Expected);
    EXPECT_EQ(RegistryError([&] { Ini.ReadBool("Typed", Name, false); }), Expected);
  }
}

TEST_F(TRegIniFileTest, WritesCreateTheKeyAndTheSections) {
  {
    TRegIniFile Ini(IniKey);
    EXPECT_EQ(Ini.FileName(), IniKey);
    EXPECT_FALSE(std::filesystem::exists(StoreFile()));  // creating it wrote nothing
    // A section may be a path of several keys, and the write creates those that are missing.
    Ini.WriteString("Recent\\Files\\Today", "File 1", "report.txt");
    Ini.WriteString("", "At the key", "itself");
  }
  TRegistry Reg;
  ASSERT_TRUE(Reg.OpenKey(IniKey + "\\Recent\\Files\\Today", false));
  EXPECT_EQ(Reg.ReadString("File 1"), "report.txt");
  // Reg is still open at Today. The leading backslash makes the path start at the root key and not
  // at the key that is open.
  ASSERT_TRUE(Reg.OpenKey("\\" + IniKey, false));
  EXPECT_EQ(Reg.ReadString("At the key"), "itself");

  TRegIniFile Ini(IniKey);
  EXPECT_EQ(Ini.CurrentPath(), IniKey);  // an existing key is open from the start
  // Keys and value names are found whatever their case.
  EXPECT_EQ(Ini.ReadString("RECENT\\files\\TODAY", "file 1", ""), "report.txt");
}

// The layout of a history: value names may begin with a space, and are kept
// as they are.
TEST_F(TRegIniFileTest, ValueNamesAreKeptAsGiven) {
  TRegIniFile Ini(IniKey);
  Ini.WriteString("History", " 1", "newest");
  Ini.WriteString("History", " 2", "older");
  Ini.WriteInteger("History", " Index", 0);
  Ini.WriteString("History", "Files 1", "a\\b");
  TStringList List;
  Ini.ReadSection("History", &List);
  EXPECT_EQ(Lines(List), (Names{" 1", " 2", " Index", "Files 1"}));
  // Without the leading space it is a different name, so the read must not find the value " 1".
  EXPECT_EQ(Ini.ReadString("History", "1", "missing"), "missing");
  EXPECT_EQ(Ini.ReadString("History", " 1", "missing"), "newest");
}

TEST_F(TRegIniFileTest, SectionsAreListedErasedAndEmptied) {
  TRegIniFile Ini(IniKey);
  Ini.WriteString("Recent", "File 1", "a");
  Ini.WriteString("Recent", "File 2", "b");
  Ini.WriteString("Recent\\Deeper", "X", "c");
  Ini.WriteString("Options", "Size", "10");

  TStringList List;
  Ini.ReadSections(&List);
  // Only direct subkeys are sections, so Deeper is not listed. Options comes first although it was
  // written last.
  EXPECT_EQ(Lines(List), (Names{"Options", "Recent"}));
  Ini.ReadSectionValues("Recent", &List);
  // The list still held the two section names, so reading into it replaces what was there.
  EXPECT_EQ(Lines(List), (Names{"File 1=a", "File 2=b"}));

  // DeleteKey removes a single value and not a key, and finds it whatever its case. A missing
  // value or section is passed over without an error, as the next two lines show.
  Ini.DeleteKey("Recent", "file 1");
  Ini.DeleteKey("Recent", "Missing");
  Ini.DeleteKey("No Section", "File 2");
  Ini.ReadSection("Recent", &List);
  EXPECT_EQ(Lines(List), Names{"File 2"});

  Ini.EraseSection("recent");
  Ini.EraseSection("No Section");
  Ini.ReadSections(&List);
  EXPECT_EQ(Lines(List), Names{"Options"});
  Ini.ReadSection("Recent", &List);
  // Reading a missing section also clears the list, which held Options before the call.
  EXPECT_EQ(List.Count(), 0);
  TRegistry Reg;
  // Erasing a section takes the keys below it as well.
  EXPECT_FALSE(Reg.KeyExists(IniKey + "\\Recent\\Deeper"));
}

TEST_F(TRegIniFileTest, AnotherRootKeepsItsOwnSections) {
  TRegIniFile User(IniKey);
  User.WriteString("Recent", "File 1", "user's");

  TRegIniFile Machine(IniKey);
  // The root changes while the path is kept, so the same IniKey now means a key under the other
  // root, which does not exist yet.
  Machine.SetRootKey(HKEY_LOCAL_MACHINE);
  EXPECT_EQ(Machine.RootKey(), HKEY_LOCAL_MACHINE);
  EXPECT_EQ(Machine.ReadString("Recent", "File 1", "none"), "none");
  Machine.WriteString("Recent", "File 1", "machine's");
  // The first write under the new root creates the key and leaves the object at the same path.
  EXPECT_EQ(Machine.CurrentPath(), IniKey);

  EXPECT_EQ(User.ReadString("Recent", "File 1", ""), "user's");
  TRegistry Reg;
  Reg.SetRootKey(HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(Reg.OpenKey(IniKey + "\\Recent", false));
  EXPECT_EQ(Reg.ReadString("File 1"), "machine's");

  // Back to the user's root: the same object reads the user's values again.
  Machine.SetRootKey(HKEY_CURRENT_USER);
  EXPECT_EQ(Machine.ReadString("Recent", "File 1", ""), "user's");
}

TEST_F(TRegIniFileTest, AnAbsoluteSectionIsTakenFromTheRoot) {
  TRegIniFile Ini(IniKey);
  Ini.WriteString("\\Elsewhere", "V", "root");
  TRegistry Reg;
  // The section starts with a backslash, so it lies directly below the root and not below IniKey.
  ASSERT_TRUE(Reg.OpenKey("Elsewhere", false));
  EXPECT_EQ(Reg.ReadString("V"), "root");
  EXPECT_EQ(Ini.ReadString("\\Elsewhere", "V", ""), "root");
  EXPECT_FALSE(Reg.KeyExists(IniKey));  // an absolute section made no key of its own
}

TEST_F(TRegIniFileTest, AReadOnlyIniFileRaisesOnWrites) {
  TRegIniFile Writer(IniKey);
  Writer.WriteString("S", "V", "kept");
  // KEY_READ limits only this object; Writer keeps its full access to the same key.
  TRegIniFile Ini(IniKey, KEY_READ);
  EXPECT_EQ(Ini.ReadString("S", "V", ""), "kept");
  EXPECT_EQ(RegistryError([&] { Ini.WriteString("S", "V", "changed"); }),
            "Failed to set data for 'V'");
  // A section that would have to be created gives the same message as an existing one, so the text
  // names the value and not the missing key.
  EXPECT_EQ(RegistryError([&] { Ini.WriteString("New", "V", "x"); }), "Failed to set data for 'V'");
  // Unlike a write, a refused delete does not raise. The read through Writer proves that the value
  // is still there.
  Ini.DeleteKey("S", "V");
  EXPECT_EQ(Writer.ReadString("S", "V", ""), "kept");
}

}  // namespace
