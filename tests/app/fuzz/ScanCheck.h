// Compares the scans of whole buffers, on any number of threads and cut anywhere, with the
// line-by-line conversion of the same text.
#pragma once

#include "app/Conversion.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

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

// The words of several inputs, each scanned on its own one line at a time, merged.
inline std::vector<std::string> Sequential(const std::vector<std::string_view>& inputs,
                                           std::int32_t minimum) {
  std::vector<std::string> all;
  for (std::string_view input : inputs) {
    const Lines lines(input);
    gleaner::WordCollector collector(minimum, {});
    for (std::size_t i = 0; i < lines.LineCount(); ++i) collector.ScanLine(lines.Line(i));
    const std::vector<std::string> words = collector.Finish();
    all.insert(all.end(), words.begin(), words.end());
  }
  std::sort(all.begin(), all.end());
  all.erase(std::unique(all.begin(), all.end()), all.end());
  return all;
}

// The same, each input converted from its lines as the main window converts its pane.
inline std::vector<std::string> Converted(const std::vector<std::string_view>& inputs,
                                          std::int32_t minimum) {
  std::vector<std::string> all;
  for (std::string_view input : inputs) {
    const std::vector<std::string> words = gleaner::ExtractWords(Lines(input), minimum);
    all.insert(all.end(), words.begin(), words.end());
  }
  std::sort(all.begin(), all.end());
  all.erase(std::unique(all.begin(), all.end()), all.end());
  return all;
}

// Returns an empty text when every way of scanning agrees, else what differed.
inline std::string Check(const std::vector<std::string_view>& inputs, std::int32_t minimum,
                         unsigned threads, std::size_t chunkSize, std::size_t blockSize) {
  const std::vector<std::string> expected = Sequential(inputs, minimum);
  if (Converted(inputs, minimum) != expected) return "inputs converted from their lines";

  gleaner::WordCollector whole(minimum, {threads, chunkSize});
  whole.ScanInputs(inputs);
  if (whole.Finish() != expected) return "inputs scanned whole";

  // As a stream is read: blocks of about blockSize, each cut where CutLength allows.
  gleaner::WordCollector blocks(minimum, {threads, chunkSize});
  for (std::string_view input : inputs) {
    blocks.StartInput();
    while (!input.empty()) {
      std::size_t take = input.size();
      if (input.size() > blockSize) {
        std::size_t grown = blockSize;
        while ((take = gleaner::CutLength(input.substr(0, grown))) == 0 && grown < input.size())
          grown = std::min(input.size(), grown * 2);
        if (take == 0) take = input.size();
      }
      blocks.ScanContinued(input.substr(0, take));
      input.remove_prefix(take);
    }
  }
  if (blocks.Finish() != expected) return "inputs scanned in blocks";
  return {};
}

}  // namespace scancheck
