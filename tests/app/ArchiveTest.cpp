// Compressed inputs and archives, read through libarchive: each format read from a file and
// from a stream gives the words of its texts, each member an input of its own; damaged data
// ends the reading with an error that names the member. The fixtures are made by libarchive's
// own writer.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "app/Conversion.h"
#include "app/conversion/ArchiveSource.h"
#include "fixtures/Archives.h"
#include "fuzz/ScanCheck.h"
#include "reference/ReferenceConversion.h"

namespace {

using Words = std::vector<std::string>;

using fixtures::Filter;
using fixtures::Format;
using fixtures::Make;
using fixtures::Member;

// A file holding the bytes, open for reading, removed with the object.
class TemporaryFile {
 public:
  // A fixture that cannot be written stops the whole run, since results read from it would mean
  // nothing. The flush is needed because readers go through the descriptor and would not see bytes
  // still in the stdio buffer. Nothing rewinds, so the descriptor's offset is left after the last
  // byte written.
  explicit TemporaryFile(const std::string& bytes) : file_(std::tmpfile()) {
    if (file_ == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size())
      std::abort();
    std::fflush(file_);
  }
  ~TemporaryFile() { std::fclose(file_); }
  // A copy would close the same FILE a second time.
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  // Still owned by this object: valid only while it lives, and not to be closed by the caller.
  int Descriptor() const { return ::fileno(file_); }

 private:
  FILE* file_;
};

struct Read {
  Words words;
  Words members;
};

// Every member scanned as an input of its own, read from a file or from a stream.
Read ReadArchive(const std::string& bytes, bool fromFile) {
  // The 3 must equal the one ExpectedWords gives to reference::Convert, since the two results are
  // compared.
  gleaner::WordCollector collector(3, {2, 256});
  // Both sources are set up whichever is read, and before the reader, so they outlive it.
  const TemporaryFile file(bytes);
  scancheck::Trickle stream(bytes, 777);
  gleaner::ArchiveReader reader =
      fromFile ? gleaner::ArchiveReader(file.Descriptor()) : gleaner::ArchiveReader(stream);
  Read read;
  // NextMember comes first in each round, and MemberName and Member then refer to the member it
  // moved to. An error thrown here skips the checks below and reaches FailureOf.
  while (reader.NextMember()) {
    read.members.push_back(reader.MemberName());
    gleaner::ScanStream(collector, reader.Member(), {1000});
  }
  EXPECT_GT(reader.BytesRead(), 0u);
  // The limit is the size of the packed input, not of the texts taken out of it.
  EXPECT_LE(reader.BytesRead(), bytes.size());
  read.words = collector.Finish();
  return read;
}

// The open tag in one.txt would swallow the start of two.txt, up to "beta>", if scanning state
// carried over. The directory must give neither a name nor a text.
const std::vector<Member> kMembers = {
    {"one.txt", "Alpha <b class=\n"},  // a tag left open at the end
    {"notes/", "", true},
    {"notes/two.txt", "beta> gamma\r\nalpha &amp; delta"},
    {"three.txt", "Epsilon <i>zeta</i>"},
};

// Works from the unpacked texts without any archive, so it gives an independent answer to compare
// with.
Words ExpectedWords(const std::vector<Member>& members) {
  std::vector<std::string_view> texts;
  for (const Member& member : members)
    if (!member.directory) texts.push_back(member.bytes);
  return reference::Convert(texts, 3);
}

TEST(Archive, EachFormatGivesTheWordsOfItsTexts) {
  const std::string text = "The cat sat on the mat\n<p>Hello</p> &amp; world";
  const Words regular = {"notes/two.txt", "one.txt", "three.txt"};
  const struct {
    const char* what;
    Format format;
    Filter filter;
    std::vector<Member> members;
    // The names in archive order, without directories. A merely compressed text has one member
    // with an empty name, and compressed nothing has no member at all.
    Words names;
  } cases[] = {
      {"gzip", Format::kRaw, Filter::kGzip, {{"text", text}}, {""}},
      {"bzip2", Format::kRaw, Filter::kBzip2, {{"text", text}}, {""}},
      {"xz", Format::kRaw, Filter::kXz, {{"text", text}}, {""}},
      {"zstd", Format::kRaw, Filter::kZstd, {{"text", text}}, {""}},
      {"tar", Format::kTar, Filter::kNone, kMembers, {"one.txt", "notes/two.txt", "three.txt"}},
      {"tar.gz", Format::kTar, Filter::kGzip, kMembers, {"one.txt", "notes/two.txt", "three.txt"}},
      {"tar.bz2",
       Format::kTar,
       Filter::kBzip2,
       kMembers,
       {"one.txt", "notes/two.txt", "three.txt"}},
      {"tar.xz", Format::kTar, Filter::kXz, kMembers, {"one.txt", "notes/two.txt", "three.txt"}},
      {"tar.zst", Format::kTar, Filter::kZstd, kMembers, {"one.txt", "notes/two.txt", "three.txt"}},
      {"zip", Format::kZip, Filter::kNone, kMembers, {"one.txt", "notes/two.txt", "three.txt"}},
      {"stored zip",
       Format::kStoredZip,
       Filter::kNone,
       kMembers,
       {"one.txt", "notes/two.txt", "three.txt"}},
      {"empty tar", Format::kTar, Filter::kNone, {}, {}},
      {"empty tar.gz", Format::kTar, Filter::kGzip, {}, {}},
      {"empty zip", Format::kZip, Filter::kNone, {}, {}},
      {"gzip of nothing", Format::kRaw, Filter::kGzip, {{"text", ""}}, {}},
  };
  for (const auto& c : cases) {
    const std::string bytes = Make(c.format, c.filter, c.members);
    // An empty tar is zeros, which no tar header is: a program reads it as the text it is, of
    // no words.
    const bool zeros = bytes.find_first_not_of('\0') == std::string::npos;
    // Only the head is passed, as KnownByTheirFirstBytes does too; substr copes with input shorter
    // than that.
    EXPECT_EQ(gleaner::IsArchive(std::string_view(bytes).substr(0, gleaner::kArchiveHeadSize)),
              !zeros)
        << c.what;
    for (bool fromFile : {true, false}) {
      SCOPED_TRACE(::testing::Message()
                   << c.what << (fromFile ? " from a file" : " from a stream"));
      // Runs for the empty tar as well, although IsArchive refuses it: the reader must then find
      // no members and no words.
      const Read read = ReadArchive(bytes, fromFile);
      EXPECT_EQ(read.words, ExpectedWords(c.members));
      Words names = read.members;
      EXPECT_EQ(names, c.names);
    }
  }
  // Each member starts outside a tag: the tag left open in one.txt hides nothing of the next.
  EXPECT_EQ(ExpectedWords(kMembers), (Words{"alpha", "beta", "delta", "epsilon", "gamma", "zeta"}));
}

// The fixed seed gives the same text in each run. Words have 3 to 10 random letters, which
// compress poorly, so the packed data stays long enough to be damaged in the middle. The text may
// exceed size by up to 10 characters.
std::string Noise(std::size_t size) {
  std::mt19937 random(3);
  std::string text;
  while (text.size() < size) {
    for (int n = 3 + int(random() % 8); n > 0; --n) text += char('a' + random() % 26);
    text += random() % 9 == 0 ? '\n' : ' ';
  }
  return text;
}

// What the reading of damaged data throws.
gleaner::ArchiveError FailureOf(const std::string& bytes, bool fromFile) {
  try {
    ReadArchive(bytes, fromFile);
  } catch (const gleaner::ArchiveError& error) {
    return error;
  }
  // FAIL() cannot be used in a function that returns a value, so the failure is recorded and a
  // blank error is returned.
  ADD_FAILURE() << "no failure";
  return {"", ""};
}

TEST(Archive, DamagedDataIsAnErrorThatNamesTheMember) {
  const std::string text = Noise(200000);
  std::string truncatedGzip = Make(Format::kRaw, Filter::kGzip, {{"text", text}});
  truncatedGzip.resize(truncatedGzip.size() / 2);
  std::string corruptBzip2 = Make(Format::kRaw, Filter::kBzip2, {{"text", text}});
  // Inverting changes every one of these bytes, whatever it held, so the damage cannot turn out to
  // be none.
  for (std::size_t i = 100; i < 120; ++i) corruptBzip2[i] = char(~corruptBzip2[i]);
  std::string truncatedTar =
      Make(Format::kTar, Filter::kNone, {{"a.txt", "alpha"}, {"b.txt", text}});
  // With one 512-byte header block each, a.txt takes 1024 bytes and the data of b.txt starts at
  // 1536, so the cut falls inside b.txt.
  truncatedTar.resize(3000);
  std::string damagedZip = Make(Format::kZip, Filter::kNone, {{"a.txt", "alpha"}, {"b.txt", text}});
  // Lies past the few bytes of a.txt, so the first member reads well and the error has to name the
  // second.
  for (std::size_t i = 400; i < 420; ++i) damagedZip[i] = char(damagedZip[i] ^ 0x55);
  std::string truncatedTarGz =
      Make(Format::kTar, Filter::kGzip, {{"a.txt", "alpha"}, {"b.txt", text}});
  // Takes away the 8-byte gzip trailer and the end of the compressed data, so the failure comes
  // late, after a.txt.
  truncatedTarGz.resize(truncatedTarGz.size() - 40);
  const struct {
    const char* what;
    std::string bytes;
    const char* member;
  } cases[] = {
      {"a truncated gzip", truncatedGzip, ""},         {"a corrupt bzip2", corruptBzip2, ""},
      {"a truncated tar", truncatedTar, "b.txt"},      {"a damaged zip", damagedZip, "b.txt"},
      {"a truncated tar.gz", truncatedTarGz, "b.txt"},
  };
  for (const auto& c : cases) {
    for (bool fromFile : {true, false}) {
      SCOPED_TRACE(::testing::Message()
                   << c.what << (fromFile ? " from a file" : " from a stream"));
      const gleaner::ArchiveError error = FailureOf(c.bytes, fromFile);
      EXPECT_EQ(error.Member(), c.member);
      EXPECT_NE(error.Reason(), "");
      // The message must stay on one line.
      EXPECT_EQ(std::string(error.what()).find('\n'), std::string::npos);
    }
  }
}

TEST(Archive, NamesAreShownWithoutControlCharacters) {
  const std::string bytes = Make(Format::kTar, Filter::kNone, {{"bad\nname\t.txt", "some words"}});
  // The newline and the tab each become one question mark, so the name keeps its length.
  EXPECT_EQ(ReadArchive(bytes, true).members, Words{"bad?name?.txt"});
}

TEST(Archive, KnownByTheirFirstBytes) {
  using namespace std::string_view_literals;
  const std::string tar = Make(Format::kTar, Filter::kNone, {{"a.txt", "words"}});
  std::string brokenTar = tar;
  brokenTar[0] = 'x';  // its checksum no longer holds
  const std::string zeros(512, '\0');
  const struct {
    // The sv suffix keeps the zero bytes inside a literal; without it the view would end at the
    // first of them. The rows built from tar, brokenTar and zeros are views of those strings,
    // which must outlive the table.
    std::string_view head;
    bool archive;
  } cases[] = {
      {"\x1f\x8b\x08\x00"sv, true},
      {"\xfd"
       "7zXZ\0\0"sv,
       true},
      {"\x28\xb5\x2f\xfd\x20"sv, true},
      {"BZh91AY&SY"sv, true},
      {"BZh9\x17\x72\x45\x38\x50\x90"sv, true},
      {"PK\x03\x04\x14\0"sv, true},
      {"PK\x05\x06\0\0"sv, true},
      {tar, true},
      {"BZh is how it begins"sv, false},
      {"PKZIP is a program"sv, false},
      {"\x1f\x8b"sv, false},
      {brokenTar, false},
      {zeros, false},
      {"The cat sat on the mat"sv, false},
      {""sv, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.head.substr(0, 12)));
    // The refused rows show that a familiar beginning is not enough: "BZh" or "PK" followed by
    // ordinary text must still count as text.
    EXPECT_EQ(gleaner::IsArchive(c.head.substr(0, gleaner::kArchiveHeadSize)), c.archive);
  }
}

}  // namespace
