// Input files dropped on the main window, and compressed input files: a dropped file is loaded
// as the input file's button loads the file chosen in its dialog; a compressed file, browsed or
// dropped, gives the text it holds; damaged data leaves the pane as it was and shows what
// gleaner-cli says of it.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ProgramWindows.h"
#include "app/conversion/FileText.h"
#include "platform/shell/ShellApi.h"
#include "tests/app/fixtures/Archives.h"

namespace {

using fixtures::Filter;
using fixtures::Format;
using platform_detail::ProcessEvents;
using platform_detail::SendFileDrop;
using platform_detail::TDropAnswer;

// The address of a file as a file manager hands it over, every byte beyond plain ones escaped.
AnsiString FileAddress(const std::string& Path) {
  AnsiString Address = "file://";
  for (const char C : Path) {
    // Without the cast a byte such as 0xE9 would be negative where char is signed: isalnum is
    // undefined for it, and the format below would print FFFFFFE9 instead of E9.
    const auto Byte = static_cast<unsigned char>(C);
    if (std::isalnum(Byte) || C == '/' || C == '.' || C == '-' || C == '_') {
      Address += C;
    } else {
      // Holds the percent sign, two hex digits and the closing null.
      char Escape[4];
      std::snprintf(Escape, sizeof Escape, "%%%02X", Byte);
      Address += Escape;
    }
  }
  // The line end closes each address, so Drop can make a list by simply joining the addresses.
  return Address + "\r\n";
}

std::string Compressed(Filter With, const std::string& Text) {
  return fixtures::Make(Format::kRaw, With, {{"text", Text}});
}

// The tests call FillPanes, then Drop or Browse, then ExpectLoaded. A test that does this in a
// loop must also clear Messages each turn, since ExpectLoaded takes a message left from an earlier
// file as a failure.
class DroppedFiles : public ProgramWindows {
 protected:
  // Drops the files at (X, Y) of Under and lets the window handle the drop.
  static void Drop(TControl* Under, const std::vector<std::string>& Files, int X = 5, int Y = 5) {
    AnsiString UriList;
    for (const std::string& File : Files) UriList += FileAddress(File);
    // A failed assertion returns from Drop alone. The calling test goes on and then usually fails
    // at its own checks too.
    ASSERT_EQ(SendFileDrop(Under, X, Y, UriList), TDropAnswer::Copy);
    ProcessEvents();
  }

  // Chooses the file in the input file's dialog.
  static void Browse(const std::string& File) {
    // The handler stays set after Browse returns, so it holds its own copy of File rather than a
    // reference.
    SetFileDialogHandler([File](TOpenDialog& Dialog) {
      Dialog.SetFileName(File);
      return true;
    });
    Click(MainForm1->BrowseButton1);
  }

  // Gives the name, both panes and the focus values that a load has to change, so that a later
  // check can tell a load from no load at all.
  static void FillPanes() {
    MainForm1->Edit1->SetText("before.txt");
    MainForm1->Memo1->SetText("before");
    MainForm1->Memo2->SetText("result");
    MainForm1->Edit2->SetFocus();
  }

  void ExpectLoaded(const std::string& File, const AnsiString& Text) {
    // The text after << is evaluated only when the check fails, that is when there is a message,
    // so Messages[0] is not read from an empty list.
    EXPECT_TRUE(Messages.empty()) << Messages[0].Text;
    EXPECT_EQ(MainForm1->Edit1->Text(), File);
    EXPECT_EQ(MainForm1->Memo1->Text(), Text);
    // The old result came from the former input, so a successful load empties it.
    EXPECT_EQ(MainForm1->Memo2->Text(), "");
    EXPECT_TRUE(MainForm1->Edit1->Focused());
    EXPECT_EQ(MainForm1->Memo1->SelStart(), 0);
    EXPECT_EQ(MainForm1->Memo1->SelLength(), 0);
  }
};

TEST_F(DroppedFiles, TheMainWindowAcceptsFilesAlsoOnceItsWindowIsMadeAgain) {
  // Asks for the handle anew at each call, because a handle kept from before RecreateWnd would
  // name the old window.
  const auto Accepts = [] {
    return (GetWindowLong(MainForm1->Handle(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES) != 0;
  };
  EXPECT_TRUE(Accepts());
  MainForm1->RecreateWnd();
  ProcessEvents();
  EXPECT_TRUE(Accepts());
  // The style bit only says that drops are accepted; a real drop shows that the new window also
  // handles them.
  const std::string File = WriteFile("again.txt", "dropped again");
  Drop(MainForm1->Memo1, {File});
  EXPECT_EQ(MainForm1->Edit1->Text(), File);
  EXPECT_EQ(MainForm1->Memo1->Text(), "dropped again");
}

TEST_F(DroppedFiles, AFileDroppedAnywhereOnTheWindowIsLoadedAsTheInputButtonLoadsIt) {
  const std::string Text = "<p>Dropped\r\ntext</p>\r\n";
  struct Case {
    const char* Name;
    TControl* Under;
    std::string File;
  };
  // The files are all written before the first drop, hence the different names. The last one has
  // no extension and needs escaping in its address, so neither the name nor its bytes may decide
  // whether the file is unpacked.
  const Case Cases[] = {
      {"the input pane", MainForm1->Memo1, WriteFile("page.html", Text)},
      {"the result pane", MainForm1->Memo2, WriteFile("page.gz", Compressed(Filter::kGzip, Text))},
      {"an edit", MainForm1->Edit3, WriteFile("page.xz", Compressed(Filter::kXz, Text))},
      {"a label", MainForm1->Label1, WriteFile("page.bz2", Compressed(Filter::kBzip2, Text))},
      {"a button", MainForm1->ConvertButton,
       WriteFile("page.zst", Compressed(Filter::kZstd, Text))},
      {"the panel", MainForm1->MainPanel,
       WriteFile("caf\xE9 page", Compressed(Filter::kGzip, Text))},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    Messages.clear();
    FillPanes();
    Drop(C.Under, {C.File});
    ExpectLoaded(C.File, Text);
  }
}

TEST_F(DroppedFiles, OfSeveralFilesDroppedTheFirstIsLoaded) {
  const std::string First = WriteFile("first.txt", "first words");
  const std::string Second = WriteFile("second.txt", "second words");
  FillPanes();
  Drop(MainForm1->Memo1, {First, Second});
  ExpectLoaded(First, "first words");
}

TEST_F(DroppedFiles, ACompressedFileChosenInTheDialogLoadsAsItsText) {
  const std::string Text = "compressed words\r\nin two lines\r\n";
  for (const Filter With : {Filter::kGzip, Filter::kBzip2, Filter::kXz, Filter::kZstd}) {
    SCOPED_TRACE(int(With));
    Messages.clear();
    FillPanes();
    // The compressed data goes under a .txt name, so the load has to know it by its content.
    const std::string File = WriteFile("chosen.txt", Compressed(With, Text));
    Browse(File);
    ExpectLoaded(File, Text);
  }
  // A tar archive is no compressed file: it loads as its bytes, as it always did.
  const std::string Tar = fixtures::Make(Format::kTar, Filter::kNone, {{"member.txt", Text}});
  Messages.clear();
  const std::string File = WriteFile("chosen.tar", Tar);
  Browse(File);
  EXPECT_TRUE(Messages.empty());
  // Compares with the whole archive, headers and padding included, not with the text of its
  // member.
  EXPECT_EQ(MainForm1->Memo1->Text(), Tar);
}

#ifdef GLEANER_CLI
// What gleaner-cli says of a file it cannot read, without its name in front.
std::string CliMessage(const std::string& File) {
  // The quotes let File hold spaces, but it must not hold a single quote. The word list goes to
  // /dev/null, and 2>&1 brings the error text into the pipe.
  const std::string Command = std::string(GLEANER_CLI) + " -o /dev/null '" + File + "' 2>&1";
  std::FILE* Pipe = popen(Command.c_str(), "r");
  std::string Said;
  char Block[4096];
  // Reads until fread gives nothing. If popen failed, Pipe is null, the loop is skipped and the
  // function returns an empty string.
  for (std::size_t N; Pipe && (N = std::fread(Block, 1, sizeof Block, Pipe)) > 0;)
    Said.append(Block, N);
  if (Pipe) pclose(Pipe);
  const std::string Prefix = "gleaner-cli: ";
  if (Said.starts_with(Prefix)) Said.erase(0, Prefix.size());
  while (!Said.empty() && Said.back() == '\n') Said.pop_back();
  return Said;
}
#endif

TEST_F(DroppedFiles, DamagedCompressedDataLeavesThePaneAsItWasAndSaysWhatTheCommandLineSays) {
  std::string Text;
  // Scattered numbers (w0, w7919, w5831 and so on) keep the text from shrinking to almost nothing,
  // so that a cut after 400 bytes still falls inside the data. The largest product, about 158
  // million, fits an int.
  for (int I = 0; I < 20000; ++I) Text += "w" + std::to_string(I * 7919 % 10007) + " ";
  const std::string Gzip = Compressed(Filter::kGzip, Text);
  std::string BadCrc = Gzip;
  // A gzip file ends with four bytes of CRC and four of length, so the eighth byte from the end is
  // the first of the CRC. XOR with a nonzero value is sure to change it.
  BadCrc[BadCrc.size() - 8] ^= 0x55;
  const std::string Xz = Compressed(Filter::kXz, Text);
  struct Case {
    const char* Name;
    std::string Bytes;
    bool Dropped;
  };
  const Case Cases[] = {
      {"a gzip whose CRC does not match", BadCrc, true},
      {"a truncated gzip", Gzip.substr(0, Gzip.size() / 2), false},
      {"a truncated xz", Xz.substr(0, Xz.size() - 20), true},
      {"a truncated bzip2", Compressed(Filter::kBzip2, Text).substr(0, 400), false},
      {"a truncated zstd", Compressed(Filter::kZstd, Text).substr(0, 400), true},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    Messages.clear();
    FillPanes();
    // Every case is written as damaged.gz, also xz, bzip2 and zstd data.
    const std::string File = WriteFile("damaged.gz", C.Bytes);
    if (C.Dropped)
      Drop(MainForm1->Memo1, {File});
    else
      Browse(File);
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_TRUE(Messages[0].Text.starts_with("cannot read '" + File + "': ")) << Messages[0].Text;
#ifdef GLEANER_CLI
    EXPECT_EQ(Messages[0].Text, CliMessage(File));
#endif
    // The name of the damaged file is shown although its text is not loaded; both panes and the
    // focus stay as FillPanes left them.
    EXPECT_EQ(MainForm1->Edit1->Text(), File);
    EXPECT_EQ(MainForm1->Memo1->Text(), "before");
    EXPECT_EQ(MainForm1->Memo2->Text(), "result");
    EXPECT_FALSE(MainForm1->Edit1->Focused());
  }
}

TEST_F(DroppedFiles, AFolderOrAFileThatCannotBeReadGivesTheErrorThatChoosingItGives) {
  const std::string Folder = Path("folder");
  ASSERT_EQ(mkdir(Folder.c_str(), 0700), 0);
  const std::string Locked = WriteFile("locked.gz", Compressed(Filter::kGzip, "locked words"));
  ASSERT_EQ(chmod(Locked.c_str(), 0), 0);
  for (const std::string& File : {Folder, Locked}) {
    SCOPED_TRACE(File);
    std::vector<AnsiString> Said;
    // Browsing comes first, so Said[0] is the dialog's message and Said[1] the drop's, which must
    // be the same.
    for (const bool Dropped : {false, true}) {
      test_support::TFilesAsNobody AsNobody;
      // Mode 0 does not stop a privileged user from reading the file, so the locked case needs the
      // guard to be bound. The folder comes first in the list and is checked even where this
      // skips.
      if (File == Locked && !AsNobody.Bound()) GTEST_SKIP() << "every file can be read here";
      Messages.clear();
      FillPanes();
      if (Dropped)
        Drop(MainForm1->Memo1, {File});
      else
        Browse(File);
      ASSERT_EQ(Messages.size(), 1u);
      Said.push_back(Messages[0].Text);
      EXPECT_EQ(MainForm1->Edit1->Text(), File);
      // Unlike damaged compressed data, a file that cannot be opened empties the input pane; only
      // the result pane is kept.
      EXPECT_EQ(MainForm1->Memo1->Text(), "");
      EXPECT_EQ(MainForm1->Memo2->Text(), "result");
    }
    EXPECT_TRUE(Said[0].starts_with("Cannot open file " + File + ": ")) << Said[0];
    EXPECT_EQ(Said[1], Said[0]);
  }
}

// A compressed file is read whole, within a limit, or not at all.
TEST(CompressedText, ATextBeyondTheLimitIsRefusedAndOtherFilesAreLeftToTheCaller) {
  test_support::TTemporaryFolder Folder("gleaner-file-text");
  const std::filesystem::path Dir = Folder.Path();
  const auto Write = [&](const std::string& Name, const std::string& Bytes) {
    const std::string File = (Dir / Name).string();
    // The temporary stream is closed at the end of this statement, so the bytes are in the file
    // before its name is returned.
    std::ofstream(File, std::ios::binary) << Bytes;
    return File;
  };
  // One letter over and over compresses a thousandfold: a small file that would fill the memory.
  const std::string Bomb = Write("bomb.gz", Compressed(Filter::kGzip, std::string(1 << 20, 'a')));
  // The limit itself is still allowed: 1048576 letters pass with a limit of 1048576 and are
  // refused below with 1048575, which the message rounds to 1 MB.
  EXPECT_EQ(gleaner::ReadCompressedText(Bomb, 1 << 20), std::string(1 << 20, 'a'));
  try {
    gleaner::ReadCompressedText(Bomb, (1 << 20) - 1);
    ADD_FAILURE() << "a text beyond the limit was read";
  } catch (const gleaner::FileTextError& Error) {
    EXPECT_EQ(std::string(Error.what()),
              "cannot read '" + Bomb + "': its text is larger than 1 MB, too large to load");
  }

  // The texts of the members of a compressed archive follow one another, each on its lines.
  const std::string TarGz = Write(
      "two.tar.gz",
      fixtures::Make(Format::kTar, Filter::kGzip, {{"one.txt", "first"}, {"two.txt", "second\n"}}));
  // "first" has no line end and is given one; "second\n" has its own and gets no other.
  EXPECT_EQ(gleaner::ReadCompressedText(TarGz, 1000), "first\nsecond\n");
  // Zero blocks and then text are a text, not an empty archive.
  const std::string Zeros = std::string(1024, '\0') + "hidden words\n";
  // 1024 zero bytes are two tar blocks of 512, the mark that ends a tar archive. Taken for one,
  // the file would give no text and the words after the zeros would be lost.
  EXPECT_EQ(gleaner::ReadCompressedText(Write("zeros.gz", Compressed(Filter::kGzip, Zeros)), 2000),
            Zeros);

  // None of these is an error here: the function returns nullopt instead of throwing, even for a
  // folder or a missing file, and leaves the caller to load the file or report it.
  for (const std::string& Other :
       {Write("plain.txt", "plain words"), Write("empty", ""),
        Write("archive.tar", fixtures::Make(Format::kTar, Filter::kNone, {{"a", "words"}})),
        Write("archive.zip", fixtures::Make(Format::kZip, Filter::kNone, {{"a", "words"}})),
        Dir.string(), (Dir / "missing.gz").string(), std::string("/dev/null")})
    EXPECT_EQ(gleaner::ReadCompressedText(Other, 1000), std::nullopt) << Other;
  EXPECT_GT(gleaner::LargestPaneText(), std::uint64_t{1} << 26);
}

}  // namespace
