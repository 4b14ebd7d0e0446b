/*
 * Pins down the behaviour of the pointer list and the string list: order, search, sorting,
 * duplicates, splitting text into lines, change notices and the exact wording of errors. The
 * string list is then taken through real files in a scratch folder that the fixture makes before a
 * test and removes after it. Two small helpers fill a list and copy it out, so that whole contents
 * can be compared in one expectation. The file tests also cover input that must be refused without
 * reading it in: pipes, devices, folders and files larger than the memory.
 */
#include "platform/classes/Lists.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

std::vector<AnsiString> Lines(const TStrings& S) {
  std::vector<AnsiString> R;
  for (int I = 0; I < S.Count(); ++I) R.push_back(S.Strings(I));
  return R;
}

// The items go through Add, so a sorted list puts them in their places instead of keeping the
// order given here.
void Fill(TStrings& S, std::initializer_list<const char*> Items) {
  for (const char* Item : Items) S.Add(Item);
}

// After the inserts the list is A, B, C, A. Removing the first A leaves B, C, A, which is why the
// next search finds A at 2.
TEST(TListTest, AddInsertRemoveKeepOrder) {
  int A = 0, B = 0, C = 0;
  TList L;
  EXPECT_EQ(L.Add(&A), 0);
  EXPECT_EQ(L.Add(&C), 1);
  L.Insert(1, &B);
  L.Insert(3, &A);  // at the end
  EXPECT_EQ(L.Count(), 4);
  EXPECT_EQ(L.Items(1), &B);
  EXPECT_EQ(L.Last(), &A);
  EXPECT_EQ(L.Remove(&A), 0);  // the first one
  EXPECT_EQ(L.IndexOf(&A), 2);
  EXPECT_EQ(L.First(), &B);
  // A pointer that was never added gives -1 and no error.
  EXPECT_EQ(L.Remove(&L), -1);
}

// With two items, reading, setting and deleting take the indexes 0 to 1, while Insert also takes
// 2, the place after the last item; hence its bad index here is 3.
TEST(TListTest, ABadIndexRaisesListError) {
  int A = 0;
  TList L;
  L.Add(&A);
  L.Add(&A);
  struct {
    const char* What;
    std::function<void()> Call;
    const char* Message;
  } const Cases[] = {
      {"Items(2)", [&] { L.Items(2); }, "List index out of bounds (2)"},
      {"Items(-1)", [&] { L.Items(-1); }, "List index out of bounds (-1)"},
      {"Delete(5)", [&] { L.Delete(5); }, "List index out of bounds (5)"},
      {"Insert(3)", [&] { L.Insert(3, &A); }, "List index out of bounds (3)"},
      {"SetItem(2)", [&] { L.SetItem(2, &A); }, "List index out of bounds (2)"},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.What);
    // The exception is caught by hand because its message is compared too; a call that returns
    // normally reaches ADD_FAILURE.
    try {
      C.Call();
      ADD_FAILURE() << "no error";
    } catch (const EListError& E) {
      EXPECT_STREQ(E.what(), C.Message);
    }
  }
  TList Empty;
  EXPECT_THROW(Empty.First(), EListError);
  // None of the refused calls changed the list.
  EXPECT_EQ(L.Count(), 2);
}

// Two lines equal "aPPLE" when case is ignored, and the first one's index is given. "apple p" is
// merely the beginning of a line and so is not found.
TEST(TStringListTest, IndexOfIgnoresCaseAndMatchesWholeLines) {
  TStringList S;
  Fill(S, {"Apple", "pear", "apple pie", "APPLE"});
  EXPECT_EQ(S.IndexOf("aPPLE"), 0);
  EXPECT_EQ(S.IndexOf("PEAR"), 1);
  EXPECT_EQ(S.IndexOf("apple p"), -1);
  EXPECT_EQ(S.IndexOf(""), -1);
}

// Compared by bytes, the capitals would come first; ignoring case, "Card" comes before "CARE"
// because d precedes e.
TEST(TStringListTest, SortOrdersIgnoringCase) {
  TStringList S;
  Fill(S, {"pear", "Card", "car", "CARE", "apple"});
  S.Sort();
  EXPECT_EQ(Lines(S), (std::vector<AnsiString>{"apple", "car", "Card", "CARE", "pear"}));
}

TEST(TStringListTest, SortedListPlacesLinesAndHandlesDuplicates) {
  TStringList S;
  S.SetSorted(true);
  Fill(S, {"m", "b", "x"});
  EXPECT_EQ(S.Add("B"), 0);  // dupIgnore gives the line already there
  EXPECT_EQ(Lines(S), (std::vector<AnsiString>{"b", "m", "x"}));
  int Index = -1;
  // When the text is missing, Find still sets Index to the place where it would go: "n" belongs
  // between "m" at 1 and "x" at 2.
  EXPECT_FALSE(S.Find("n", Index));
  EXPECT_EQ(Index, 2);
  // A sorted list chooses the places itself, so inserting at a given index is an error even where
  // the order would fit.
  EXPECT_THROW(S.Insert(0, "a"), EStringListError);
  S.SetDuplicates(dupError);
  EXPECT_THROW(S.Add("M"), EStringListError);
  S.SetDuplicates(dupAccept);
  S.Add("M");
  EXPECT_EQ(S.Count(), 4);
}

TEST(TStringListTest, TextEndsEveryLineWithCrLfAndSplitsAtAnyBreak) {
  TStringList S;
  Fill(S, {"a", "", "b"});
  // The last line gets its line break as well, and an empty line is a bare CR LF.
  EXPECT_EQ(S.Text(), "a\r\n\r\nb\r\n");

  // CR LF counts as one break, but LF followed by CR as two, so "a\n\r b" has an empty line in the
  // middle. A break at the very end adds no further line.
  struct {
    AnsiString Text;
    std::vector<AnsiString> Lines;
  } const Cases[] = {
      {"", {}},
      {"x", {"x"}},
      {"x\r\n", {"x"}},
      {"x\r\ny\nz\rw", {"x", "y", "z", "w"}},
      {"a\r\n\r\nb", {"a", "", "b"}},
      {"\n\n", {"", ""}},
      {"a\n\r b", {"a", "", " b"}},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(testing::PrintToString(C.Text));
    S.SetText(C.Text);
    EXPECT_EQ(Lines(S), C.Lines);
  }
}

TEST(TStringListTest, ChangesInsideAnUpdateAreAnnouncedOnce) {
  TStringList S;
  int Changes = 0;
  S.OnChange = [&](TObject* Sender) {
    EXPECT_EQ(Sender, &S);
    ++Changes;
  };
  S.Add("one");
  EXPECT_EQ(Changes, 1);
  // Three changes follow, yet the count stays at 1 until EndUpdate raises it to 2.
  S.BeginUpdate();
  S.Add("two");
  S.Delete(0);
  S.SetText("a\nb");
  EXPECT_EQ(Changes, 1);
  S.EndUpdate();
  EXPECT_EQ(Changes, 2);
}

TEST(TStringListTest, AssignCopiesLinesAndRefusesOtherClasses) {
  TStringList A, B;
  Fill(A, {"x", "y"});
  Fill(B, {"old"});
  B.Assign(&A);
  // Changing the source afterwards shows that the lines were copied, not shared.
  A.SetString(0, "changed");
  EXPECT_EQ(Lines(B), (std::vector<AnsiString>{"x", "y"}));

  TComponent C(nullptr);
  try {
    B.Assign(&C);
    ADD_FAILURE() << "no error";
  } catch (const EConvertError& E) {
    EXPECT_EQ(E.Message(), "Cannot assign a TComponent to a TStringList");
  }
  // The refused Assign comes before this; index 2 is just past the two lines copied earlier.
  EXPECT_THROW(B.Strings(2), EStringListError);
}

class TStringsFileTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id in the name keeps test programs that run at the same time out of each other's
    // folder.
    Dir = std::filesystem::temp_directory_path() / ("rtl-lists-" + std::to_string(::getpid()));
    std::filesystem::create_directories(Dir);
  }
  void TearDown() override { std::filesystem::remove_all(Dir); }

  std::string ReadBytes(const std::filesystem::path& P) {
    std::ifstream In(P, std::ios::binary);
    return {std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
  }

  std::filesystem::path Dir;
};

TEST_F(TStringsFileTest, SaveToFileWritesCrLfLinesAndNothingElse) {
  TStringList S;
  // The byte E9 is not valid UTF-8 on its own; it must reach the file and come back unchanged.
  Fill(S, {"abc", "", "d\xE9"});
  const auto File = Dir / "out.txt";
  S.SaveToFile(File.string());
  EXPECT_EQ(ReadBytes(File), "abc\r\n\r\nd\xE9\r\n");

  TStringList Back;
  Back.LoadFromFile(File.string());
  EXPECT_EQ(Lines(Back), Lines(S));

  S.Clear();
  S.SaveToFile(File.string());  // replaces the old content
  EXPECT_EQ(std::filesystem::file_size(File), 0u);
}

TEST_F(TStringsFileTest, FileErrorsNameTheFile) {
  TStringList S;
  // The folder "no" does not exist, so creating the file fails as well as opening it.
  const AnsiString Missing = (Dir / "no" / "such.txt").string();
  try {
    S.SaveToFile(Missing);
    ADD_FAILURE() << "no error";
  } catch (const EFCreateError& E) {
    EXPECT_EQ(E.Message(), "Cannot create file " + Missing);
  }
  try {
    S.LoadFromFile(Missing);
    ADD_FAILURE() << "no error";
  } catch (const EFOpenError& E) {
    EXPECT_EQ(E.Message(), "Cannot open file " + Missing + ": " + std::strerror(ENOENT));
  }
  EXPECT_THROW(S.SaveToFile(""), EFCreateError);
}

TEST_F(TStringsFileTest, LoadingRefusesWhatIsNotARegularFileAndKeepsTheLines) {
  // A pipe would block the read until a writer came; /dev/zero would never end.
  const AnsiString Pipe = (Dir / "pipe").string();
  ASSERT_EQ(::mkfifo(Pipe.c_str(), 0600), 0);
  for (const AnsiString& Name :
       {Pipe, AnsiString("/dev/zero"), AnsiString("/dev/null"), AnsiString(Dir.string())}) {
    SCOPED_TRACE(Name);
    TStringList S;
    Fill(S, {"kept"});
    try {
      S.LoadFromFile(Name);
      ADD_FAILURE() << "no error";
    } catch (const EFOpenError& E) {
      EXPECT_EQ(E.Message(), "Cannot open file " + Name + ": not a regular file");
    }
    // The old line is still there, so a refusal must come before the list is cleared.
    EXPECT_EQ(Lines(S), std::vector<AnsiString>{"kept"});
  }
}

TEST_F(TStringsFileTest, AFileWhoseSizeTheSystemDoesNotKnowIsReadToItsEnd) {
  TStringList S;
  // The size reported here cannot be used as the number of bytes to read: taken at its word, it
  // would give an empty list.
  S.LoadFromFile("/proc/self/status");  // a regular file of size 0
  ASSERT_GT(S.Count(), 1);
  EXPECT_EQ(S.Strings(0).rfind("Name:", 0), 0u) << S.Strings(0);
}

TEST_F(TStringsFileTest, AFileLargerThanTheMemoryIsRefusedByName) {
  const auto Memory = static_cast<std::uint64_t>(::sysconf(_SC_PHYS_PAGES)) *
                      static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
  const AnsiString Huge = (Dir / "huge.txt").string();
  {
    // A sparse file: it takes no room on the disk.
    const int Fd = ::open(Huge.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(Fd, 0);
    // The file is 1 MiB longer than the physical memory, so its size alone is reason enough to
    // refuse it.
    const bool Sized = ::ftruncate(Fd, static_cast<off_t>(Memory + (std::uint64_t{1} << 20))) == 0;
    ::close(Fd);
    // The descriptor is closed before this point because GTEST_SKIP returns from the test.
    if (!Sized) GTEST_SKIP() << "the file system takes no file of " << Memory << " bytes";
  }
  TStringList S;
  try {
    S.LoadFromFile(Huge);
    ADD_FAILURE() << "no error";
  } catch (const EFOpenError& E) {
    EXPECT_EQ(E.Message(),
              "Cannot open file " + Huge + ": the file is too large to load into memory");
  }
  EXPECT_EQ(S.Count(), 0);
}

}  // namespace
