// Fuzz target: compressed inputs and archives, read as gleaner-cli reads them: known by their
// first bytes, then member by member through an ArchiveReader, each member scanned as a stream.
// Damaged data may only raise ArchiveError. A file is read both as a regular file (by position)
// and as a stream that comes in small reads; but for bytes that hold a zip directory, which a
// stream cannot reach first, both give the same members and words, or both fail. The first byte
// chooses the size of the stream's reads.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "ScanCheck.h"
#include "app/conversion/ArchiveSource.h"
#include "app/conversion/Streams.h"

namespace {

// The members' names and the words of them all, or the error that ended the reading.
struct Outcome {
  std::vector<std::string> members;
  std::vector<std::string> words;
  std::string error;
  bool operator==(const Outcome&) const = default;
};

// Opening the reader may raise too: it reads the first bytes.
template <class Source>
Outcome ReadAll(Source& source) {
  Outcome outcome;
  gleaner::WordCollector collector(1, {});
  try {
    gleaner::ArchiveReader reader(source);
    while (reader.NextMember()) {
      outcome.members.push_back(reader.MemberName());
      gleaner::ScanStream(collector, reader.Member(), {4096});
    }
  } catch (const gleaner::ArchiveError& error) {
    outcome.error = error.what();
  }
  outcome.words = collector.Finish();
  if (!outcome.error.empty()) outcome.words.clear();
  return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::size_t step = 1 + data[0] % 64;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  if (!gleaner::IsArchive(bytes.substr(0, gleaner::kArchiveHeadSize))) return 0;

  const scancheck::Files files({bytes});
  int fd = files.Inputs().front().fd;
  const Outcome asFile = ReadAll(fd);
  scancheck::Trickle stream(bytes, step);
  const Outcome asStream = ReadAll(stream);

  // A regular file's reader finds a zip directory wherever it lies, a stream's cannot.
  const bool zip = bytes.starts_with("PK") || bytes.find("PK\x05\x06") != std::string_view::npos;
  if (!zip && (asFile.error.empty() != asStream.error.empty() ||
               (asFile.error.empty() && !(asFile == asStream)))) {
    std::fprintf(stderr,
                 "differs: as a file %zu members, %zu words, error '%s'; as a stream %zu "
                 "members, %zu words, error '%s'\n",
                 asFile.members.size(), asFile.words.size(), asFile.error.c_str(),
                 asStream.members.size(), asStream.words.size(), asStream.error.c_str());
    std::abort();
  }
  return 0;
}
