// Batches: the writes through one registry object, from the batch's construction to its
// Commit, are one transaction of the store.
#include "RegistryTestSupport.h"
#include "platform/registry/RegistryStore.h"

namespace {

using registry_test::ExecFile;
using registry_test::QueryFile;
using registry_test::RegistryError;

class TRegistryBatchTest : public registry_test::TRegistryFixture {
 protected:
  void SetUp() override {
    TRegistryFixture::SetUp();
    TRegIniFile Ini("Software\\Maker");
    Ini.WriteString("Recent", "File 1", "old 1");
    Ini.WriteString("Recent", "File 2", "old 2");
  }

  // The section as SetUp stores it, shown as Stored shows it.
  const AnsiString Before = "File 1=old 1;File 2=old 2;";

  // The values of the section as another program reads them.
  static AnsiString Stored() {
    TRegIniFile Ini("Software\\Maker");
    TStringList Values;
    Ini.ReadSectionValues("Recent", &Values);
    AnsiString Text;
    for (const AnsiString& Line : registry_test::Lines(Values)) Text += Line + ";";
    TRegistry Reg;
    if (Reg.KeyExists("Software\\Maker\\New")) Text += " and the key New";
    return Text;
  }

  // Replaces the section's values through Ini: what a save of a history does.
  static void Replace(TRegIniFile& Ini) {
    Ini.DeleteKey("Recent", "File 1");
    Ini.DeleteKey("Recent", "File 2");
    Ini.WriteString("Recent", "File 1", "new 1");
    Ini.WriteString("New", "Made", "yes");
  }
};

TEST_F(TRegistryBatchTest, OthersSeeTheWritesOfABatchOnlyOnceItIsCommitted) {
  TRegIniFile Ini("Software\\Maker");
  TRegistryBatch Batch(Ini);
  Replace(Ini);
  EXPECT_EQ(Ini.ReadString("Recent", "File 1", ""), "new 1");
  EXPECT_EQ(Ini.ReadString("Recent", "File 2", "gone"), "gone");
  EXPECT_EQ(Stored(), Before);
  Batch.Commit();
  EXPECT_EQ(Stored(), "File 1=new 1; and the key New");
}

TEST_F(TRegistryBatchTest, ABatchEndedWithoutCommitLeavesTheStoreAsItWas) {
  TRegIniFile Ini("Software\\Maker");
  {
    TRegistryBatch Batch(Ini);
    Replace(Ini);
  }
  EXPECT_EQ(Stored(), Before);
  EXPECT_EQ(Ini.ReadString("Recent", "File 1", ""), "old 1");
  // The object writes on as before, each write a transaction of its own.
  Ini.WriteString("Recent", "File 3", "after");
  EXPECT_EQ(Stored(), Before + "File 3=after;");
}

// A write that another program's rule of the file refuses (a trigger here) raises; in a
// batch it is undone alone, with the keys it made, and the batch goes on.
TEST_F(TRegistryBatchTest, AWriteThatRaisesIsUndoneAloneAndTheBatchGoesOn) {
  ASSERT_TRUE(ExecFile(StoreFile(), R"sql(
    CREATE TRIGGER refuse BEFORE INSERT ON key_values WHEN NEW.name = CAST('Refused' AS BLOB)
    BEGIN SELECT RAISE(ABORT, 'refused'); END;)sql"));
  TRegIniFile Ini("Software\\Maker");
  TRegistryBatch Batch(Ini);
  Ini.WriteString("Recent", "File 3", "kept");
  const AnsiString Message = RegistryError([&] { Ini.WriteString("New", "Refused", "x"); });
  EXPECT_NE(Message.find("refused"), AnsiString::npos) << Message;
  Ini.WriteString("Recent", "File 4", "kept too");
  Batch.Commit();
  EXPECT_EQ(Stored(), Before + "File 3=kept;File 4=kept too;");
}

TEST_F(TRegistryBatchTest, ABatchInsideAnotherJoinsIt) {
  TRegIniFile Ini("Software\\Maker");
  {
    TRegistryBatch Outer(Ini);
    {
      TRegistryBatch Inner(Ini);
      Replace(Ini);
      Inner.Commit();
    }
    EXPECT_EQ(Stored(), Before);
    Outer.Commit();
  }
  EXPECT_EQ(Stored(), "File 1=new 1; and the key New");

  // An inner batch that ends without Commit undoes the outer one's writes too.
  TRegistryBatch Outer(Ini);
  Ini.WriteString("Recent", "File 2", "outer");
  { TRegistryBatch Inner(Ini); }
  EXPECT_NE(RegistryError([&] { Ini.WriteString("Recent", "File 3", "x"); }).find("were undone"),
            AnsiString::npos);
  const AnsiString Message = RegistryError([&] { Outer.Commit(); });
  EXPECT_EQ(Message, "The writes of a batch to the settings store " + StoreFile() +
                         " were undone after a failure; the store is as it was before the batch.");
  EXPECT_EQ(Stored(), "File 1=new 1; and the key New");
}

TEST_F(TRegistryBatchTest, ABatchIsOneTransactionAndOneWithoutWritesIsNone) {
  TRegIniFile Ini("Software\\Maker");
  const std::uint64_t Before = registry_detail::StoreCounts().Commits;
  {
    TRegistryBatch Batch(Ini);
    for (int I = 1; I <= 20; ++I) Ini.WriteString("Recent", "File " + IntToStr(I), "x");
    Batch.Commit();
  }
  EXPECT_EQ(registry_detail::StoreCounts().Commits - Before, 1u);
  {
    TRegistryBatch Batch(Ini);
    EXPECT_EQ(Ini.ReadString("Recent", "File 20", ""), "x");
    Batch.Commit();
  }
  EXPECT_EQ(registry_detail::StoreCounts().Commits - Before, 1u);
}

TEST_F(TRegistryBatchTest, ABatchWithoutWritesMakesNoStore) {
  SetRegistryStoreFolder(FRoot + "/elsewhere");
  TRegIniFile Ini("Software\\Maker");
  TRegistryBatch Batch(Ini);
  EXPECT_EQ(Ini.ReadString("Recent", "File 1", "none"), "none");
  Batch.Commit();
  EXPECT_FALSE(std::filesystem::exists(FRoot + "/elsewhere"));
}

}  // namespace
