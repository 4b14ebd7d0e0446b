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
#include "fixtures/Within.h"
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
  for (std::size_t i = 100; i < 120; ++i) corruptBzip2[i] = char(~corruptBzip2[i]);
  std::string truncatedTar =
      Make(Format::kTar, Filter::kNone, {{"a.txt", "alpha"}, {"b.txt", text}});
  truncatedTar.resize(3000);
  std::string damagedZip = Make(Format::kZip, Filter::kNone, {{"a.txt", "alpha"}, {"b.txt", text}});
  for (std::size_t i = 400; i < 420; ++i) damagedZip[i] = char(damagedZip[i] ^ 0x55);
  std::string truncatedTarGz =
      Make(Format::kTar, Filter::kGzip, {{"a.txt", "alpha"}, {"b.txt", text}});
  truncatedTarGz.resize(truncatedTarGz.size() - 40);
  // gzip ends each member with the CRC of its data and the data's length, four bytes each.
  const std::string gzip = Make(Format::kRaw, Filter::kGzip, {{"text", text}});
  const auto changed = [](std::string bytes, std::size_t at) {
    bytes[at] = char(bytes[at] ^ 0x10);
    return bytes;
  };
  const std::string badCrc = changed(gzip, gzip.size() - 8);
  const std::string tarGz = Make(Format::kTar, Filter::kGzip, {{"a.txt", text}});
  // Eight levels of compression are read, nine are too many.
  std::string nested = Make(Format::kRaw, Filter::kGzip, {{"text", "deep words"}});
  for (int level = 1; level < 8; ++level)
    nested = Make(Format::kRaw, Filter::kGzip, {{"text", nested}});
  const struct {
    const char* what;
    std::string bytes;
    const char* member;
    const char* reason = "";  // a part of it, where it matters
  } cases[] = {
      {"a truncated gzip", truncatedGzip, ""},
      {"a corrupt bzip2", corruptBzip2, ""},
      {"a truncated tar", truncatedTar, "b.txt"},
      {"a damaged zip", damagedZip, "b.txt"},
      {"a truncated tar.gz", truncatedTarGz, "b.txt"},
      {"a gzip with a byte changed in its data", changed(gzip, gzip.size() / 2), ""},
      {"a gzip whose CRC does not match", badCrc, ""},
      {"a gzip whose length does not match", changed(gzip, gzip.size() - 4), ""},
      {"a tar.gz whose CRC does not match", changed(tarGz, tarGz.size() - 8), "a.txt"},
      {"a damaged gzip member of a tar",
       Make(Format::kTar, Filter::kNone, {{"a.txt", "alpha"}, {"b.txt.gz", badCrc}}), "b.txt.gz"},
      {"a damaged gzip in a tar.gz in a zip",
       Make(Format::kZip, Filter::kNone,
            {{"inner.tar.gz", Make(Format::kTar, Filter::kGzip, {{"c.gz", badCrc}})}}),
       "inner.tar.gz: c.gz"},
      {"nine levels of gzip", Make(Format::kRaw, Filter::kGzip, {{"text", nested}}), "", "nested"},
      {"a tar of eight levels of gzip", Make(Format::kTar, Filter::kNone, {{"deep.gz", nested}}),
       "deep.gz", "nested"},
  };
  for (const auto& c : cases) {
    for (bool fromFile : {true, false}) {
      SCOPED_TRACE(::testing::Message()
                   << c.what << (fromFile ? " from a file" : " from a stream"));
      const gleaner::ArchiveError error = FailureOf(c.bytes, fromFile);
      EXPECT_EQ(error.Member(), c.member);
      EXPECT_NE(error.Reason(), "");
      EXPECT_NE(error.Reason().find(c.reason), std::string::npos) << error.Reason();
      EXPECT_EQ(std::string(error.what()).find('\n'), std::string::npos);
    }
  }
  EXPECT_EQ(ReadArchive(nested, true).words, (Words{"deep", "words"})) << "eight levels";
}

// A text is read by what it holds, as a file of its own would be: a compressed text that begins
// with zero blocks is text, not an empty tar archive; a compressed member is decompressed, and
// an archive member is read as its members.
TEST(Archive, EachTextIsReadByItsContent) {
  const std::string zeros(1024, '\0');
  const std::string hidden = zeros + "Hidden words <b>after</b> zeros";
  const std::string one = "first text, Alpha";
  const std::string two = "second text <i>beta</i>";
  const std::string three = "third text, gamma &amp; delta";
  const std::string innerTar =
      Make(Format::kTar, Filter::kGzip,
           {{"x.txt", one}, {"y.txt.xz", Make(Format::kRaw, Filter::kXz, {{"text", two}})}});
  const struct {
    const char* what;
    std::string bytes;
    std::vector<std::string> texts;
    Words names;
  } cases[] = {
      {"gzip", Make(Format::kRaw, Filter::kGzip, {{"text", hidden}}), {hidden}, {""}},
      {"bzip2", Make(Format::kRaw, Filter::kBzip2, {{"text", hidden}}), {hidden}, {""}},
      {"xz", Make(Format::kRaw, Filter::kXz, {{"text", hidden}}), {hidden}, {""}},
      {"zstd", Make(Format::kRaw, Filter::kZstd, {{"text", hidden}}), {hidden}, {""}},
      {"a tar member", Make(Format::kTar, Filter::kNone, {{"z.txt", hidden}}), {hidden}, {"z.txt"}},
      {"zero blocks alone, compressed",
       Make(Format::kRaw, Filter::kGzip, {{"text", zeros}}),
       {},
       {}},
      {"a compressed member",
       Make(Format::kTar, Filter::kNone,
            {{"a.txt.gz", Make(Format::kRaw, Filter::kGzip, {{"text", one}})}, {"b.txt", two}}),
       {one, two},
       {"a.txt.gz", "b.txt"}},
      {"an archive member",
       Make(Format::kTar, Filter::kXz, {{"inner.tar.gz", innerTar}, {"z.txt", three}}),
       {one, two, three},
       {"inner.tar.gz: x.txt", "inner.tar.gz: y.txt.xz", "z.txt"}},
      {"a zip in a tar",
       Make(Format::kTar, Filter::kNone,
            {{"in.zip", Make(Format::kZip, Filter::kNone, {{"p.txt", one}, {"q.txt", two}})}}),
       {one, two},
       {"in.zip: p.txt", "in.zip: q.txt"}},
      {"a tar in a zip",
       Make(Format::kZip, Filter::kNone, {{"in.tar.gz", innerTar}}),
       {one, two},
       {"in.tar.gz: x.txt", "in.tar.gz: y.txt.xz"}},
      {"a gzip of a gzip",
       Make(Format::kRaw, Filter::kGzip,
            {{"text", Make(Format::kRaw, Filter::kZstd, {{"text", three}})}}),
       {three},
       {""}},
  };
  for (const auto& c : cases) {
    for (bool fromFile : {true, false}) {
      SCOPED_TRACE(::testing::Message()
                   << c.what << (fromFile ? " from a file" : " from a stream"));
      const Read read = ReadArchive(c.bytes, fromFile);
      EXPECT_EQ(read.words, reference::Convert({c.texts.begin(), c.texts.end()}, 3));
      EXPECT_EQ(read.members, c.names);
    }
  }
}

// The bytes of each text, as many as there are, and the first of them.
struct Bytes {
  std::uint64_t count = 0;
  std::string first;
};
std::vector<Bytes> ReadTexts(const std::string& archive) {
  const TemporaryFile file(archive);
  gleaner::ArchiveReader reader(file.Descriptor());
  std::vector<Bytes> texts;
  std::vector<char> buffer(1 << 20);
  while (reader.NextMember()) {
    Bytes& text = texts.emplace_back();
    for (std::size_t got; (got = reader.Member().Read(buffer.data(), buffer.size())) > 0;) {
      text.count += got;
      if (text.first.size() < 64) text.first.append(buffer.data(), std::min<std::size_t>(got, 64));
    }
  }
  return texts;
}

// A hole of a sparse member holds no word, and is not read: a zero stands for it.
TEST(Archive, HolesOfSparseMembersAreNotRead) {
  for (std::uint64_t hole : {std::uint64_t{1} << 20, std::uint64_t{10} << 40}) {
    SCOPED_TRACE(hole);
    const std::string tar =
        fixtures::SparseTar("sparse.txt", {{0, "hello "}, {hole, "world\n"}}, hole + 6 + 4096);
    const std::vector<Bytes> texts = Within([&] { return ReadTexts(tar); });
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].first, std::string("hello \0world\n", 13));
    EXPECT_EQ(texts[0].count, 13u);
    EXPECT_EQ(ReadArchive(tar, false).words, (Words{"hello", "world"}));
  }
}

// A control character (C0, DEL, C1) or a byte that is no part of UTF-8 cannot reach a terminal
// through a name; letters of other scripts do.
TEST(Archive, NamesAreShownWithoutControlCharacters) {
  const struct {
    std::string name;
    std::string shown;
  } cases[] = {
      {"bad\nname\t.txt", "bad?name?.txt"},
      {"red\x1b[31m.txt", "red?[31m.txt"},
      {"c1\xc2\x9b"
       "2J.txt",
       "c1?2J.txt"},
      {"del\x7f.txt", "del?.txt"},
      {"latin\xe9\xff.txt", "latin??.txt"},
      {"caf\xc3\xa9 \xe2\x82\xac.txt", "caf\xc3\xa9 \xe2\x82\xac.txt"},
  };
  for (const auto& c : cases) {
    const std::string bytes = Make(Format::kTar, Filter::kNone, {{c.name, "some words"}});
    EXPECT_EQ(ReadArchive(bytes, true).members, Words{c.shown});
    EXPECT_EQ(gleaner::ShownName(c.name), c.shown);
  }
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
