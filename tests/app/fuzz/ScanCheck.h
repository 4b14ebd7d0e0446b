// Compares every way the engine scans text with the reference conversion of the same text:
// whole buffers on any number of threads, cut into chunks of any size; the blocks of a stream,
// cut where CutLength allows or read by ScanStream in reads of any size; files read in parts;
// and the lines of the main window. Each runs on every vector code this machine has. CheckCounts
// compares the words' counts of the same ways of scanning with the reference's.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <unistd.h>

#include "app/Conversion.h"
#include "app/conversion/Classify.h"
#include "reference/ReferenceConversion.h"

namespace scancheck {

class Lines : public gleaner::LineSource {
 public:
  // Lines end at CR LF, LF or CR.
  explicit Lines(std::string_view text) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] != '\n' && text[i] != '\r') continue;
      lines_.emplace_back(text.substr(start, i - start));
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      start = i + 1;
    }
    if (start < text.size()) lines_.emplace_back(text.substr(start));
  }
  std::size_t LineCount() const override { return lines_.size(); }
  std::string_view Line(std::size_t index) const override { return lines_[index]; }

 private:
  std::vector<std::string> lines_;
};

// A stream that gives its text in reads of at most `step` bytes.
class Trickle : public gleaner::ByteSource {
 public:
  Trickle(std::string_view text, std::size_t step)
      : text_(text), step_(std::max<std::size_t>(step, 1)) {}
  std::size_t Read(char* buffer, std::size_t size) override {
    const std::size_t n = std::min({size, step_, text_.size()});
    text_.copy(buffer, n);
    text_.remove_prefix(n);
    return n;
  }

 private:
  std::string_view text_;
  std::size_t step_;
};

// Files holding the inputs, open for reading, removed with the object.
class Files {
 public:
  explicit Files(const std::vector<std::string_view>& inputs) {
    for (std::string_view input : inputs) {
      FILE* file = std::tmpfile();
      if (file == nullptr || std::fwrite(input.data(), 1, input.size(), file) != input.size())
        std::abort();
      std::fflush(file);
      files_.push_back(file);
      inputs_.push_back({::fileno(file), input.size()});
    }
  }
  ~Files() {
    for (FILE* file : files_) std::fclose(file);
  }
  Files(const Files&) = delete;
  Files& operator=(const Files&) = delete;
  const std::vector<gleaner::WordCollector::InputFile>& Inputs() const { return inputs_; }

 private:
  std::vector<FILE*> files_;
  std::vector<gleaner::WordCollector::InputFile> inputs_;
};

inline std::vector<std::string> Merged(std::vector<std::string> all) {
  std::sort(all.begin(), all.end());
  all.erase(std::unique(all.begin(), all.end()), all.end());
  return all;
}

// Each input converted from its lines as the main window converts its pane.
inline std::vector<std::string> Converted(const std::vector<std::string_view>& inputs,
                                          std::int32_t minimum) {
  std::vector<std::string> all;
  for (std::string_view input : inputs) {
    const std::vector<std::string> words = gleaner::ExtractWords(Lines(input), minimum);
    all.insert(all.end(), words.begin(), words.end());
  }
  return Merged(all);
}

// As a caller reads a stream: blocks of about blockSize, each cut where CutLength allows.
inline void ScanInBlocks(const std::vector<std::string_view>& inputs,
                         gleaner::WordCollector& collector, std::size_t blockSize) {
  for (std::string_view input : inputs) {
    collector.StartInput();
    while (!input.empty()) {
      std::size_t take = input.size();
      if (input.size() > blockSize) {
        std::size_t grown = blockSize;
        while ((take = gleaner::CutLength(input.substr(0, grown))) == 0 && grown < input.size())
          grown = std::min(input.size(), grown * 2);
        if (take == 0) take = input.size();
      }
      collector.ScanContinued(input.substr(0, take));
      input.remove_prefix(take);
    }
  }
}

inline std::vector<std::string> InBlocks(const std::vector<std::string_view>& inputs,
                                         gleaner::WordCollector& collector, std::size_t blockSize) {
  ScanInBlocks(inputs, collector, blockSize);
  return collector.Finish();
}

inline std::string CheckPaths(const std::vector<std::string_view>& inputs, std::int32_t minimum,
                              unsigned threads, std::size_t chunkSize, std::size_t blockSize,
                              const std::vector<std::string>& expected) {
  const gleaner::WordCollector::Options options{threads, chunkSize};
  if (Converted(inputs, minimum) != expected) return "inputs converted from their lines";

  gleaner::WordCollector whole(minimum, options);
  whole.ScanInputs(inputs);
  if (whole.Finish() != expected) return "inputs scanned whole";

  gleaner::WordCollector blocks(minimum, options);
  if (InBlocks(inputs, blocks, blockSize) != expected) return "inputs scanned in blocks";

  gleaner::WordCollector streamed(minimum, options);
  for (std::string_view input : inputs) {
    Trickle source(input, blockSize / 3 + 1);
    gleaner::ScanStream(streamed, source, {blockSize});
  }
  if (streamed.Finish() != expected) return "inputs read as streams";

  const Files files(inputs);
  gleaner::WordCollector read(minimum, options);
  read.ScanFiles(files.Inputs());
  if (read.Finish() != expected) return "inputs read from files";
  return {};
}

// Returns an empty text when every way of scanning agrees with the reference, else what differed.
// `codes`: the vector codes to run, every one this machine has when not given.
inline std::string Check(const std::vector<std::string_view>& inputs, std::int32_t minimum,
                         unsigned threads, std::size_t chunkSize, std::size_t blockSize,
                         std::span<const gleaner::conversion::VectorCode> codes =
                             gleaner::conversion::SupportedVectorCodes()) {
  namespace conversion = gleaner::conversion;
  const std::vector<std::string> expected = reference::Convert(inputs, minimum);
  const conversion::VectorCode active = conversion::ActiveVectorCode();
  std::string difference;
  for (conversion::VectorCode code : codes) {
    conversion::UseVectorCode(code);
    difference = CheckPaths(inputs, minimum, threads, chunkSize, blockSize, expected);
    if (!difference.empty()) {
      difference = std::string(conversion::VectorCodeName(code)) + " code, " + difference;
      break;
    }
  }
  conversion::UseVectorCode(active);
  return difference;
}

using Counts = std::map<std::string, std::uint64_t>;

// The words and counts of a counted list, which must be in order.
// A counted list of the words and counts, in the order given.
inline gleaner::WordList CountedList(
    const std::vector<std::pair<std::string, std::uint64_t>>& entries) {
  gleaner::WordList list;
  list.MarkCounted();
  for (const auto& [word, count] : entries) list.Append(word, count);
  return list;
}

inline Counts CountsOf(const gleaner::WordList& list) {
  Counts counts;
  if (!list.Counted()) return {{"(a list without counts)", 0}};
  for (std::size_t i = 0; i < list.Size(); ++i) {
    if (i > 0 && !(list[i - 1] < list[i])) return {{"(a list out of order)", 0}};
    counts.emplace(list[i], list.Count(i));
  }
  return counts;
}

inline std::string CheckCountPaths(const std::vector<std::string_view>& inputs,
                                   std::int32_t minimum, unsigned threads, std::size_t chunkSize,
                                   std::size_t blockSize, const Counts& expected) {
  gleaner::WordCollector::Options options{threads, chunkSize};
  options.counts = true;

  gleaner::WordCollector whole(minimum, options);
  whole.ScanInputs(inputs);
  if (CountsOf(whole.FinishList()) != expected) return "inputs scanned whole";

  gleaner::WordCollector blocks(minimum, options);
  ScanInBlocks(inputs, blocks, blockSize);
  if (CountsOf(blocks.FinishList()) != expected) return "inputs scanned in blocks";

  gleaner::WordCollector streamed(minimum, options);
  for (std::string_view input : inputs) {
    Trickle source(input, blockSize / 3 + 1);
    gleaner::ScanStream(streamed, source, {blockSize});
  }
  if (CountsOf(streamed.FinishList()) != expected) return "inputs read as streams";

  const Files files(inputs);
  gleaner::WordCollector read(minimum, options);
  read.ScanFiles(files.Inputs());
  if (CountsOf(read.FinishList()) != expected) return "inputs read from files";
  return {};
}

// As Check, for the counts of the words.
inline std::string CheckCounts(const std::vector<std::string_view>& inputs, std::int32_t minimum,
                               unsigned threads, std::size_t chunkSize, std::size_t blockSize,
                               std::span<const gleaner::conversion::VectorCode> codes =
                                   gleaner::conversion::SupportedVectorCodes()) {
  namespace conversion = gleaner::conversion;
  const Counts expected = reference::Count(inputs, minimum);
  const conversion::VectorCode active = conversion::ActiveVectorCode();
  std::string difference;
  for (conversion::VectorCode code : codes) {
    conversion::UseVectorCode(code);
    difference = CheckCountPaths(inputs, minimum, threads, chunkSize, blockSize, expected);
    if (!difference.empty()) {
      difference = std::string(conversion::VectorCodeName(code)) + " code, " + difference;
      break;
    }
  }
  conversion::UseVectorCode(active);
  return difference;
}

}  // namespace scancheck
